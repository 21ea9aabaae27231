#include "script/script_text.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "host-services/system.h"

namespace tavlek::cli {
namespace {

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// The length of the ASCII other than NUL at the start of `text`, eight
// bytes at a time: most script text is ASCII.
std::size_t PlainAsciiRun(std::string_view text) {
  constexpr std::uint64_t kOnes = 0x0101010101010101u;
  constexpr std::uint64_t kHighBits = 0x8080808080808080u;
  std::size_t at = 0;
  // Bytes 0x01 to 0x7F stay below 0x80 after the subtraction, while 0x00 borrows and becomes 0xFF.
  // A break only says that one of these eight bytes ends the run; the loop below finds which, and
  // also handles a tail shorter than eight.
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, text.data() + at, sizeof bytes);
    // A byte of 0x80 or more sets its high bit in `bytes`; a NUL (the
    // lowest one, if any) sets it in `bytes - kOnes`.
    if (((bytes - kOnes) | bytes) & kHighBits) break;
  }
  for (; at < text.size(); ++at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte >= 0x80 || byte == 0) break;
  }
  return at;
}

}  // namespace

// The byte count of the character at the start of `text`, or 0 when it is empty, cut short or
// malformed. A NUL counts as one byte, so callers that refuse it must look for it themselves. For
// E2 82 AC the code grows from 0x2 to 0x82 to 0x20AC, and the length is 3.
std::size_t Utf8CharacterLength(std::string_view text) {
  if (text.empty()) return 0;
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  char32_t code = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (!IsContinuation(byte)) return 0;
    code = (code << 6) | (byte & 0x3F);
  }
  // The lead byte alone does not rule these out: E0 80 80 would decode to 0, ED A0 80 to the
  // surrogate 0xD800, and F4 90 80 80 to 0x110000.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
  return overlong || surrogate || code > 0x10FFFF ? 0 : length;
}

// Counts characters from 1, while `at` is a byte offset: in "é=x" the x is at byte 3 but in column
// 3, as é takes two bytes.
std::size_t ColumnOf(std::string_view line, std::size_t at) {
  std::size_t column = 1;
  for (std::size_t i = 0; i < at && i < line.size(); ++i) {
    if (!IsContinuation(static_cast<unsigned char>(line[i]))) ++column;
  }
  return column;
}

std::optional<TextFault> EncodingProblem(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    at += PlainAsciiRun(text.substr(at));
    if (at == text.size()) break;
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte != 0 && byte < 0x80) {  // ASCII other than NUL: always one whole character
      ++at;
      continue;
    }
    if (byte == 0) return TextFault{ColumnOf(text, at), "a NUL character"};
    const std::size_t length = Utf8CharacterLength(text.substr(at));
    if (length == 0) {
      char byte[8];
      std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(text[at]));
      return TextFault{ColumnOf(text, at), std::string("the byte ") + byte + " is not UTF-8 (the text must be UTF-8)"};
    }
    at += length;
  }
  return std::nullopt;
}

std::optional<TextFault> UnfitCharacter(std::string_view line, std::size_t at, const CharacterFits& fits) {
  const std::size_t length = Utf8CharacterLength(line.substr(at));
  if (length <= 1 || !fits) return std::nullopt;  // ASCII fits every code page
  const std::string_view character = line.substr(at, length);
  if (fits(character)) return std::nullopt;
  char32_t code = static_cast<unsigned char>(character[0]) & (0x3F >> (length - 1));
  for (std::size_t i = 1; i < length; ++i) code = (code << 6) | (static_cast<unsigned char>(character[i]) & 0x3F);
  char name[16];
  std::snprintf(name, sizeof name, "U+%04X", static_cast<unsigned>(code));
  // Named by its number: the message itself goes out in the code page.
  return TextFault{ColumnOf(line, at), std::string("the character ") + name + " has no place in the ANSI code page " +
                                           std::to_string(sys::AnsiCodePage()) +
                                           ", so the library would get another one"};
}

std::optional<TextFault> TextProblem(std::string_view text, const CharacterFits& fits) {
  if (auto problem = EncodingProblem(text)) return problem;
  for (std::size_t at = 0; at < text.size(); at += Utf8CharacterLength(text.substr(at))) {
    if (auto problem = UnfitCharacter(text, at, fits)) return problem;
  }
  return std::nullopt;
}

}  // namespace tavlek::cli
