// Walking and comparing ANSI text by the rules of the code page in force
// (prefix/code_page.h), as CharNextA and lstrcmpiA do under Wine.
#pragma once

#include "prefix/code_page.h"

namespace tavlek::prefix {

// The next character: a double-byte character counts as one. At the
// terminating NUL it does not move. Inline: text is walked by it a character
// at a time.
inline const char* NextCharacter(const char* position) {
  if (*position == '\0') return position;
  if (IsLeadByte(static_cast<unsigned char>(*position)) && position[1] != '\0') return position + 2;
  return position + 1;
}

// 0 exactly when the texts are equal apart from letter case; the order of
// unequal texts is byte order, not the system's word sort.
int CompareIgnoringCase(const char* left, const char* right);

}  // namespace tavlek::prefix
