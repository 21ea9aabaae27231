// The C library's converters (iconv), for the conversions that have no small
// table of our own: Shift-JIS, and UTF-8 to and from UTF-16.
#pragma once

#include <iconv.h>

#include <optional>
#include <string>
#include <string_view>

namespace tavlek::prefix {

class IconvConverter {
 public:
  // Encodings by their iconv names; "UTF-16LE" for the wide side.
  IconvConverter(const char* to, const char* from);
  ~IconvConverter();
  IconvConverter(const IconvConverter&) = delete;
  IconvConverter& operator=(const IconvConverter&) = delete;

  // The whole of `input` converted; nullopt when any part of it does not
  // convert (or the converter is missing).
  std::optional<std::string> Convert(std::string_view input);
  // One character to one UTF-16 unit, and one unit back to bytes.
  std::optional<char16_t> ToUnit(std::string_view character);
  std::optional<std::string> FromUnit(char16_t unit);

  // Why the C library has no converter from `from` to `to` (its reason);
  // "" when it has one.
  static std::string WhyMissing(const char* to, const char* from);

  // Whole texts; what does not convert becomes U+FFFD.
  static std::u16string Utf8ToUtf16(std::string_view utf8);
  static std::string Utf16ToUtf8(std::u16string_view text);

 private:
  // Converts as far as it can; false at the first unit that does not convert,
  // with `input` then pointing at it.
  bool ConvertPrefix(std::string_view& input, std::string& output);

  iconv_t converter_;
};

}  // namespace tavlek::prefix
