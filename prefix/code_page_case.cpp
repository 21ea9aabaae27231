// CharUpperA by the rules of the code page in force. Under 1252 a byte table
// (the same mapping the system shows: a-z, the accented small letters, s and
// z caron, oe, y diaeresis; sharp s and micro sign have no capital in the code
// page and stay). Under 932 ASCII letters, and the double-byte characters
// whose capital the code page also holds, each replaced by that capital.
#include <optional>
#include <string>

#include "prefix/code_page.h"
#include "prefix/iconv_converter.h"

namespace tavlek::prefix {
namespace {

unsigned char UpperCase1252(unsigned char byte) {
  if (byte >= 'a' && byte <= 'z') return byte - 0x20;
  if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7) return byte - 0x20;
  switch (byte) {
    case 0x9A: return 0x8A;  // s caron
    case 0x9C: return 0x8C;  // oe
    case 0x9E: return 0x8E;  // z caron
    case 0xFF: return 0x9F;  // y diaeresis
    default: return byte;
  }
}

// The cased small letters that code page 932 holds, and their capitals.
char16_t UpperCaseUnit(char16_t unit) {
  if (unit >= 0x03B1 && unit <= 0x03C9 && unit != 0x03C2) return unit - 0x20;  // Greek
  if (unit >= 0x0430 && unit <= 0x044F) return unit - 0x20;                    // Cyrillic
  if (unit >= 0x0450 && unit <= 0x045F) return unit - 0x50;                    // Cyrillic io and others
  if (unit >= 0x2170 && unit <= 0x217F) return unit - 0x10;                    // small Roman numerals
  if (unit >= 0xFF41 && unit <= 0xFF5A) return unit - 0x20;                    // full-width Latin
  return unit;
}

class DoubleByteCase {
 public:
  // The capital of a two-byte character, when it has one of two bytes.
  std::optional<std::string> Capital(const char* pair) {
    const auto unit = decoder_.ToUnit(std::string_view(pair, 2));
    if (!unit) return std::nullopt;
    const char16_t capital = UpperCaseUnit(*unit);
    if (capital == *unit) return std::nullopt;
    auto bytes = encoder_.FromUnit(capital);
    if (!bytes || bytes->size() != 2) return std::nullopt;
    return bytes;
  }

 private:
  IconvConverter decoder_{"UTF-16LE", "CP932"};
  IconvConverter encoder_{"CP932", "UTF-16LE"};
};

void UpperCase932(char* text) {
  DoubleByteCase cases;
  for (char* at = text; *at != '\0';) {
    const auto byte = static_cast<unsigned char>(*at);
    if (IsLeadByte(byte) && at[1] != '\0') {
      if (const auto capital = cases.Capital(at)) {
        at[0] = (*capital)[0];
        at[1] = (*capital)[1];
      }
      at += 2;
      continue;
    }
    if (byte >= 'a' && byte <= 'z') *at = static_cast<char>(byte - 0x20);
    ++at;
  }
}

}  // namespace

void UpperCaseAnsi(char* text) {
  if (ActiveCodePage() == CodePage::kShiftJis932) {
    UpperCase932(text);
    return;
  }
  for (char* at = text; *at != '\0'; ++at) {
    *at = static_cast<char>(UpperCase1252(static_cast<unsigned char>(*at)));
  }
}

}  // namespace tavlek::prefix
