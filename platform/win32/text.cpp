// The system's own text services, unchanged.
#include "platform/text.h"

#include <windows.h>

namespace tavlek::platform {

char* CopyText(char* destination, const char* source) {
  return lstrcpyA(destination, source);
}
char* AppendText(char* destination, const char* source) {
  return lstrcatA(destination, source);
}
int TextLength(const char* text) {
  return lstrlenA(text);
}
// The sign of a nonzero result follows the locale's word sort, not byte order.
int CompareTextIgnoringCase(const char* left, const char* right) {
  return lstrcmpiA(left, right);
}
char* NextChar(const char* position) {
  return CharNextA(position);
}
void UpperCaseInPlace(char* text) {
  CharUpperA(text);
}
// On a US layout 'A' gives 0x0141: key 0x41 with the shift bit in the high byte.
int16_t KeyForCharacter(char character) {
  return VkKeyScanA(character);
}

// Length -1 converts up to and including the NUL, so "abc" returns 4.
int AnsiToWide(const char* text, WideChar* out, int capacity) {
  return MultiByteToWideChar(CP_ACP, /*dwFlags=*/0, text, /*cbMultiByte=*/-1, reinterpret_cast<wchar_t*>(out),
                             capacity);
}

}  // namespace tavlek::platform
