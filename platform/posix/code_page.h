// The ANSI code page of the posix backend, and the one rule for file names.
//
// Windows gives every process an ANSI code page; Wine takes it from the locale.
// Here it comes from the environment variable TAVLEK_CODEPAGE: 1252 (Western,
// the default) or 932 (Japanese Shift-JIS, double-byte). As under Wine, file
// names on the Linux side are UTF-8: a Windows path in the ANSI code page is
// converted to UTF-8 before it meets the Linux file system, and back.
#pragma once

#include <string>
#include <string_view>

namespace tavlek::platform::posix {

enum class CodePage { kWestern1252 = 1252, kShiftJis932 = 932 };

// The code page in force, read from the environment once per process.
CodePage ActiveCodePage();
// Tests switch code pages without a new process.
void SetActiveCodePage(CodePage page);

bool IsLeadByte(unsigned char byte);

// Conversions; nullopt-free: an unconvertible character becomes U+FFFD on the
// way in and '?' on the way out, as the system's converters do.
std::u16string AnsiToUtf16(std::string_view ansi);
std::string Utf16ToAnsi(std::u16string_view text);
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace tavlek::platform::posix
