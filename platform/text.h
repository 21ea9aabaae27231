// Text services of the ANSI code page, as the library expects them of the system.
// On Windows these are the kernel and user services of the same meaning; the posix
// backend follows the code page set by TAVLEK_CODEPAGE (1252 unless told otherwise).
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavlek::platform {

// Plain zero-terminated copy and append; the caller guarantees the room.
char* CopyText(char* destination, const char* source);
char* AppendText(char* destination, const char* source);
// Length in bytes, without the terminator.
int TextLength(const char* text);
// 0 when equal apart from letter case, by the code page's rules.
int CompareTextIgnoringCase(const char* left, const char* right);

// The next character of the code page: a double-byte character counts as one.
// At the terminating NUL it does not move.
char* NextChar(const char* position);
// Upper-cases the whole text in place by the code page's rules.
void UpperCaseInPlace(char* text);
// Virtual-key code (low byte) and shift state (high byte) of the key that types
// the character in the keyboard layout in force; -1 when no key types it.
int16_t KeyForCharacter(char character);

using WideChar = char16_t;
// Converts zero-terminated ANSI text to zero-terminated UTF-16 in at most
// `capacity` units. Returns the units written, terminator included; 0 when the
// text does not fit (then the output is not terminated and must not be used).
int AnsiToWide(const char* text, WideChar* out, int capacity);

}  // namespace tavlek::platform
