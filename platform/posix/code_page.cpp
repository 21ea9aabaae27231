/*
 * Converts text between the ANSI code page in force, UTF-16 and UTF-8. Code page 1252 goes through
 * a small table, one byte to one unit; 932 and the UTF-8 conversions go through iconv, which works
 * on raw bytes, so AsBytes and FromBytes recast UTF-16 around it. ANSI and UTF-8 meet by way of
 * UTF-16. The page is state shared by the whole process, so a change affects later ANSI
 * conversions and IsLeadByte everywhere.
 */
#include "platform/posix/code_page.h"

#include <iconv.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace tavlek::platform::posix {
namespace {

CodePage ReadCodePageSetting() {
  const char* setting = std::getenv("TAVLEK_CODEPAGE");
  if (setting != nullptr && std::strcmp(setting, "932") == 0) return CodePage::kShiftJis932;
  return CodePage::kWestern1252;
}

CodePage& ActivePage() {
  // Set on the first call, so the environment is read once, even when that call comes from
  // SetActiveCodePage and the value is overwritten at once.
  static CodePage page = ReadCodePageSetting();
  return page;
}

// 0x80-0x9F of code page 1252; the five bytes it leaves undefined map to the
// control characters of the same value, as the system's converter does.
constexpr char16_t kHigh1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char16_t Decode1252(unsigned char byte) {
  if (byte >= 0x80 && byte <= 0x9F) return kHigh1252[byte - 0x80];
  return byte;
}

int Encode1252(char16_t unit) {
  // Outside 0x80-0x9F the byte and the code point are the same number. The euro sign U+20AC is
  // found at index 0 and becomes 0x80.
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return unit;
  for (int i = 0; i < 32; ++i) {
    if (kHigh1252[i] == unit) return 0x80 + i;
  }
  return -1;
}

// iconv over whole strings; an invalid sequence becomes `replacement` and the
// conversion goes on one input unit further.
std::string Iconv(const char* to, const char* from, std::string_view input, std::string_view replacement,
                  std::size_t unit) {
  iconv_t converter = iconv_open(to, from);
  if (converter == reinterpret_cast<iconv_t>(-1)) return std::string();
  std::string output;
  char buffer[256];
  char* in = const_cast<char*>(input.data());
  std::size_t in_left = input.size();
  while (in_left > 0) {
    char* out = buffer;
    std::size_t out_left = sizeof buffer;
    const std::size_t done = iconv(converter, &in, &in_left, &out, &out_left);
    output.append(buffer, static_cast<std::size_t>(out - buffer));
    // E2BIG only means the buffer is full, so the loop goes on with an empty one. Any other error,
    // a sequence cut off at the end included, gives one replacement and a skip, which keeps the
    // loop moving.
    if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
      output.append(replacement);
      // UTF-16 input skips two bytes, so that the next read still starts on a whole unit.
      const std::size_t skip = in_left < unit ? in_left : unit;
      in += skip;
      in_left -= skip;
    }
  }
  iconv_close(converter);
  return output;
}

std::string_view AsBytes(std::u16string_view text) {
  return {reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t)};
}

std::u16string FromBytes(const std::string& bytes) {
  std::u16string text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * 2);
  return text;
}

// U+FFFD in little-endian order: Iconv appends a replacement as it is, so it must already be in
// the target encoding.
const std::string_view kReplacementUtf16{"\xFD\xFF", 2};

}  // namespace

CodePage ActiveCodePage() { return ActivePage(); }
void SetActiveCodePage(CodePage page) { ActivePage() = page; }

bool IsLeadByte(unsigned char byte) {
  if (ActivePage() != CodePage::kShiftJis932) return false;
  // Bytes 0xA0-0xDF between the two ranges stand alone: 0x83 starts a pair, 0xB1 does not.
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}

std::u16string AnsiToUtf16(std::string_view ansi) {
  if (ActivePage() == CodePage::kWestern1252) {
    std::u16string text;
    text.reserve(ansi.size());
    for (unsigned char byte : ansi) text.push_back(Decode1252(byte));
    return text;
  }
  return FromBytes(Iconv("UTF-16LE", "CP932", ansi, kReplacementUtf16, 1));
}

std::string Utf16ToAnsi(std::u16string_view text) {
  if (ActivePage() == CodePage::kWestern1252) {
    std::string ansi;
    ansi.reserve(text.size());
    for (char16_t unit : text) {
      const int byte = Encode1252(unit);
      // A surrogate pair is two units, so it becomes two question marks.
      ansi.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
    return ansi;
  }
  return Iconv("CP932", "UTF-16LE", AsBytes(text), "?", 2);
}

std::u16string Utf8ToUtf16(std::string_view utf8) {
  return FromBytes(Iconv("UTF-16LE", "UTF-8", utf8, kReplacementUtf16, 1));
}

std::string Utf16ToUtf8(std::u16string_view text) {
  return Iconv("UTF-8", "UTF-16LE", AsBytes(text), "\xEF\xBF\xBD", 2);
}

std::string AnsiToUtf8(std::string_view ansi) { return Utf16ToUtf8(AnsiToUtf16(ansi)); }
std::string Utf8ToAnsi(std::string_view utf8) { return Utf16ToAnsi(Utf8ToUtf16(utf8)); }

}  // namespace tavlek::platform::posix
