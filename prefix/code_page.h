// The ANSI code page of the posix backend, and the one rule for file names.
//
// Windows gives every process an ANSI code page; Wine takes it from the locale.
// Here it comes from the environment variable TAVLEK_CODEPAGE: 1252 (Western,
// the default) or 932 (Japanese Shift-JIS, double-byte). As under Wine, file
// names on the Linux side are UTF-8: a Windows path in the ANSI code page is
// converted to UTF-8 before it meets the Linux file system, and back.
//
// The conversions give what the system's converters give under Wine, with one
// exception: characters that a code page lacks become '?' here, where Windows
// may pick a look-alike ("best fit", such as a for U+00E4 under 932).
#pragma once

#include <atomic>
#include <string>
#include <string_view>

namespace tavlek::prefix {

enum class CodePage { kWestern1252 = 1252, kShiftJis932 = 932 };

// The code page in force, read from the environment once per process.
CodePage ActiveCodePage();
namespace testing {
// Tests switch code pages without a new process.
void SetActiveCodePage(CodePage page);
}  // namespace testing

// 0x81-0x9F and 0xE0-0xFC under 932; none under 1252. Asked of every byte
// that text is walked by, so inline: one load and a compare under 1252.
namespace detail {
// 0 until the setting is read, then 1 for a single-byte page, 2 for 932.
extern std::atomic<int> page_width;
int ReadPageWidth();
}  // namespace detail
// Whether the code page has double-byte characters at all: a walk over text
// that knows it has none needs no test per byte.
inline bool HasLeadBytes() {
  int width = detail::page_width.load(std::memory_order_relaxed);
  if (width == 0) width = detail::ReadPageWidth();
  return width == 2;
}
inline bool IsLeadByte(unsigned char byte) {
  return HasLeadBytes() && ((byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC));
}

// Conversions, total: under 932 a byte pair or byte that names no character
// becomes U+30FB on the way in (as the system's converter does), and a
// character the code page lacks becomes '?' on the way out. A lead byte at the
// end of the text, or before a NUL, stands alone.
std::u16string AnsiToUtf16(std::string_view ansi);
std::string Utf16ToAnsi(std::u16string_view text);
std::string AnsiToUtf8(std::string_view ansi);
std::string Utf8ToAnsi(std::string_view utf8);
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view text);

// Why the converters that the code page in force needs cannot be had (one the
// C library lacks); "" when they can. Without them every conversion would
// give replacement characters.
std::string WhyConvertersAreMissing();

// ASCII is the same in every ANSI code page, UTF-8 and UTF-16: text that is
// ASCII needs no conversion and always converts back.
bool IsAscii(std::string_view text);
bool IsAscii(std::u16string_view text);

// True when the code page holds every character of `text`, so that the ANSI
// form converts back to the same UTF-16.
bool FitsCodePage(std::u16string_view text);

// CharUpperA: upper-cases zero-terminated ANSI text in place by the code
// page's rules. Under 932 this includes the double-byte letters (full-width
// Latin, Greek, Cyrillic, small Roman numerals), each staying two bytes.
void UpperCaseAnsi(char* text);

}  // namespace tavlek::prefix
