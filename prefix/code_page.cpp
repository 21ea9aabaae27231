#include "prefix/code_page.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "prefix/iconv_converter.h"

namespace tavlek::prefix {
namespace {

// Only the exact text "932" selects Shift-JIS; an unset variable or other text gives 1252.
CodePage ReadCodePageSetting() {
  const char* setting = std::getenv("TAVLEK_CODEPAGE");
  if (setting != nullptr && std::strcmp(setting, "932") == 0) return CodePage::kShiftJis932;
  return CodePage::kWestern1252;
}

// Returned by reference so that SetActiveCodePage can overwrite it; the local static is
// initialized once, even when several threads ask first.
CodePage& ActivePage() {
  static CodePage page = ReadCodePageSetting();
  return page;
}

// 0x80-0x9F of code page 1252; the five bytes it leaves undefined map to the
// control characters of the same value, as the system's converter does.
constexpr char16_t kHigh1252[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Outside the table a byte is its own code point: 0xE9 gives U+00E9, while 0x80 gives U+20AC.
char16_t Decode1252(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHigh1252[byte - 0x80];
  return byte;
}

int Encode1252(char16_t unit) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return unit;
  // The table read backwards: U+0178 stands at index 31, so it gives 0x9F.
  for (int i = 0; i < 32; ++i) {
    if (kHigh1252[i] == unit) return 0x80 + i;
  }
  return -1;
}

// What code page 932 says and the system's converter shows: U+30FB for what
// names no character; single bytes that the C library's table lacks map to
// U+0080 and the private-use characters U+F8F0-U+F8F3.
constexpr char16_t kUnknown932 = 0x30FB;

// 0 means the byte has no special mapping and goes to the converter; 0xFE gives U+F8F2.
char16_t SingleByte932(unsigned char byte) {
  if (byte == 0x80) return 0x0080;
  if (byte == 0xA0) return 0xF8F0;
  if (byte >= 0xFD) return static_cast<char16_t>(0xF8F1 + (byte - 0xFD));
  return 0;
}

std::u16string Decode932(std::string_view ansi) {
  // Built once per thread and reused by later calls there.
  thread_local IconvConverter converter("UTF-16LE", "CP932");
  std::u16string text;
  text.reserve(ansi.size());
  for (std::size_t at = 0; at < ansi.size();) {
    const auto byte = static_cast<unsigned char>(ansi[at]);
    if (byte < 0x80) {
      text.push_back(byte);
      ++at;
    } else if (IsLeadByte(byte)) {
      const bool paired = at + 1 < ansi.size() && ansi[at + 1] != '\0';
      text.push_back(paired ? converter.ToUnit(ansi.substr(at, 2)).value_or(kUnknown932) : kUnknown932);
      // An unpaired lead byte uses up one byte, so a NUL after it is still converted as its own
      // character.
      at += paired ? 2 : 1;
    } else {
      const char16_t special = SingleByte932(byte);
      text.push_back(special != 0 ? special : converter.ToUnit(ansi.substr(at, 1)).value_or(kUnknown932));
      ++at;
    }
  }
  return text;
}

bool IsSurrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDFFF;
}

std::string Encode932(std::u16string_view text) {
  thread_local IconvConverter converter("CP932", "UTF-16LE");
  std::string ansi;
  ansi.reserve(text.size());
  for (std::size_t at = 0; at < text.size(); ++at) {
    const char16_t unit = text[at];
    if (unit < 0x80) {
      ansi.push_back(static_cast<char>(unit));
    } else if (unit == 0x0080 || unit == 0xF8F0 || (unit >= 0xF8F1 && unit <= 0xF8F3)) {
      // Undoes SingleByte932: U+F8F2 becomes 0xFD + 1 = 0xFE.
      ansi.push_back(static_cast<char>(unit == 0x0080 ? 0x80 : unit == 0xF8F0 ? 0xA0 : 0xFD + (unit - 0xF8F1)));
    } else if (IsSurrogate(unit)) {
      // A character outside the BMP: one '?' for the pair, as for any other lack.
      if (unit <= 0xDBFF && at + 1 < text.size() && text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF) ++at;
      ansi.push_back('?');
    } else {
      ansi += converter.FromUnit(unit).value_or("?");
    }
  }
  return ansi;
}

}  // namespace

namespace detail {
std::atomic<int> page_width{0};
// Threads that arrive here together store the same value, so relaxed order is enough.
int ReadPageWidth() {
  const int width = ActivePage() == CodePage::kShiftJis932 ? 2 : 1;
  page_width.store(width, std::memory_order_relaxed);
  return width;
}
}  // namespace detail

CodePage ActiveCodePage() {
  return ActivePage();
}
namespace testing {
void SetActiveCodePage(CodePage page) {
  ActivePage() = page;
  detail::page_width.store(page == CodePage::kShiftJis932 ? 2 : 1, std::memory_order_relaxed);
}
}  // namespace testing

std::u16string AnsiToUtf16(std::string_view ansi) {
  if (ActivePage() == CodePage::kShiftJis932) return Decode932(ansi);
  // Under 1252 one byte is one unit, so the size is known beforehand.
  std::u16string text(ansi.size(), u'\0');
  for (std::size_t i = 0; i < ansi.size(); ++i) text[i] = Decode1252(static_cast<unsigned char>(ansi[i]));
  return text;
}

std::string Utf16ToAnsi(std::u16string_view text) {
  if (ActivePage() == CodePage::kShiftJis932) return Encode932(text);
  std::string ansi(text.size(), '\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    const int byte = unit < 0x80 ? unit : Encode1252(unit);
    ansi[i] = byte < 0 ? '?' : static_cast<char>(byte);
  }
  return ansi;
}

bool IsAscii(std::string_view text) {
  // Eight bytes at a time: every path and name of a link is asked this.
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t word;
    // memcpy because the text need not be aligned for a 64-bit load.
    std::memcpy(&word, text.data() + at, sizeof word);
    // The mask picks the top bit of each of the eight bytes, whatever the byte order.
    if ((word & 0x8080808080808080ULL) != 0) return false;
  }
  for (; at < text.size(); ++at) {
    if (static_cast<unsigned char>(text[at]) >= 0x80) return false;
  }
  return true;
}
bool IsAscii(std::u16string_view text) {
  for (const char16_t unit : text) {
    if (unit >= 0x80) return false;
  }
  return true;
}
// For ASCII only: where char is signed, byte 0xE9 would widen to U+FFE9.
std::u16string Widened(std::string_view ascii) {
  return std::u16string(ascii.begin(), ascii.end());
}
// For ASCII only: a larger unit would lose its high byte.
std::string Narrowed(std::u16string_view ascii) {
  std::string text(ascii.size(), '\0');
  for (std::size_t i = 0; i < ascii.size(); ++i) text[i] = static_cast<char>(ascii[i]);
  return text;
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  if (IsAscii(utf8)) return Widened(utf8);
  return IconvConverter::Utf8ToUtf16(utf8);
}
std::string Utf16ToUtf8(std::u16string_view text) {
  if (IsAscii(text)) return Narrowed(text);
  return IconvConverter::Utf16ToUtf8(text);
}
std::string AnsiToUtf8(std::string_view ansi) {
  if (IsAscii(ansi)) return std::string(ansi);
  return Utf16ToUtf8(AnsiToUtf16(ansi));
}
std::string Utf8ToAnsi(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  return Utf16ToAnsi(Utf8ToUtf16(utf8));
}

// A round trip decides it: a lacking character comes back as '?' and differs from the original,
// while a real '?' survives.
bool FitsCodePage(std::u16string_view text) {
  if (IsAscii(text)) return true;
  return AnsiToUtf16(Utf16ToAnsi(text)) == text;
}

std::string WhyConvertersAreMissing() {
  const char* const pairs[][2] = {
      {"UTF-16LE", "UTF-8"}, {"UTF-8", "UTF-16LE"}, {"UTF-16LE", "CP932"}, {"CP932", "UTF-16LE"}};
  const std::size_t needed = ActiveCodePage() == CodePage::kShiftJis932 ? 4 : 2;
  for (std::size_t i = 0; i < needed; ++i) {
    std::string why = IconvConverter::WhyMissing(pairs[i][0], pairs[i][1]);
    if (!why.empty()) return why;
  }
  return "";
}

}  // namespace tavlek::prefix
