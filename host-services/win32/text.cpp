// Text rules of the system: its ANSI code page and keyboard layout.
#include <windows.h>

#include "host-services/system.h"

namespace tavlek::cli::sys {

const char* NextCharacter(const char* at) {
  return CharNextA(at);
}

bool EqualIgnoringCase(const std::string& left, const std::string& right) {
  return lstrcmpiA(left.c_str(), right.c_str()) == 0;
}

void UpperCase(std::string& text) {
  CharUpperA(text.data());
}

std::int16_t KeyForCharacter(char character) {
  return VkKeyScanA(character);
}

std::string WhyTextCannotBeConverted() {
  return "";  // the system converts
}

}  // namespace tavlek::cli::sys
