// Text services for the posix backend, by the rules of the ANSI code page in
// force and the keyboard of a Wine prefix (prefix/).
#include "platform/text.h"

#include <cstring>
#include <string>

#include "prefix/ansi_text.h"
#include "prefix/code_page.h"
#include "prefix/keyboard_layout.h"

namespace tavlek::platform {

char* CopyText(char* destination, const char* source) {
  return std::strcpy(destination, source);
}
char* AppendText(char* destination, const char* source) {
  return std::strcat(destination, source);
}
int TextLength(const char* text) {
  return static_cast<int>(std::strlen(text));
}

int CompareTextIgnoringCase(const char* left, const char* right) {
  return prefix::CompareIgnoringCase(left, right);
}

char* NextChar(const char* position) {
  return const_cast<char*>(prefix::NextCharacter(position));
}

void UpperCaseInPlace(char* text) {
  prefix::UpperCaseAnsi(text);
}

int16_t KeyForCharacter(char character) {
  return prefix::KeyForCharacter(character);
}

int AnsiToWide(const char* text, WideChar* out, int capacity) {
  const std::u16string wide = prefix::AnsiToUtf16(text);
  const int needed = static_cast<int>(wide.size()) + 1;
  if (needed > capacity) return 0;
  std::memcpy(out, wide.c_str(), sizeof(WideChar) * static_cast<std::size_t>(needed));
  return needed;
}

}  // namespace tavlek::platform
