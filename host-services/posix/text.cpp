// Text rules of a Wine prefix: its code page and keyboard (prefix/).
#include "host-services/system.h"
#include "prefix/ansi_text.h"
#include "prefix/code_page.h"
#include "prefix/keyboard_layout.h"

namespace tavlek::cli::sys {

const char* NextCharacter(const char* at) {
  return prefix::NextCharacter(at);
}

bool EqualIgnoringCase(const std::string& left, const std::string& right) {
  return prefix::CompareIgnoringCase(left.c_str(), right.c_str()) == 0;
}

void UpperCase(std::string& text) {
  prefix::UpperCaseAnsi(text.data());
}

std::string WhyTextCannotBeConverted() {
  return prefix::WhyConvertersAreMissing();
}

std::int16_t KeyForCharacter(char character) {
  return prefix::KeyForCharacter(character);
}

}  // namespace tavlek::cli::sys
