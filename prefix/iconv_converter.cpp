/*
 * Wraps one iconv descriptor per object and converts text through it, a fixed buffer at a time.
 * Every conversion goes through ConvertPrefix, which moves the caller's view past what it
 * converted. Convert and the single-unit calls built on it give up at the first failure, while the
 * whole-text functions put in a replacement character, skip a little input and resume.
 */
#include "prefix/iconv_converter.h"

#include <cerrno>
#include <cstring>

namespace tavlek::prefix {
namespace {
const iconv_t kNoConverter = reinterpret_cast<iconv_t>(-1);
}  // namespace

IconvConverter::IconvConverter(const char* to, const char* from) : converter_(iconv_open(to, from)) {}

IconvConverter::~IconvConverter() {
  if (converter_ != kNoConverter) iconv_close(converter_);
}

bool IconvConverter::ConvertPrefix(std::string_view& input, std::string& output) {
  if (converter_ == kNoConverter) return false;
  iconv(converter_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
  char buffer[256];
  // iconv never writes through its input pointer; the interface just lacks const.
  char* in = const_cast<char*>(input.data());
  std::size_t in_left = input.size();
  bool complete = true;
  while (in_left > 0) {
    char* out = buffer;
    std::size_t out_left = sizeof buffer;
    const std::size_t done = iconv(converter_, &in, &in_left, &out, &out_left);
    output.append(buffer, static_cast<std::size_t>(out - buffer));
    // E2BIG only means the buffer filled, so the loop goes on from where iconv stopped: 300 ASCII
    // bytes to UTF-16LE take three passes, of 128, 128 and 44 characters.
    if (done == static_cast<std::size_t>(-1) && errno != E2BIG) {
      complete = false;
      break;
    }
  }
  input.remove_prefix(input.size() - in_left);
  return complete;
}

std::optional<std::string> IconvConverter::Convert(std::string_view input) {
  std::string output;
  if (!ConvertPrefix(input, output)) return std::nullopt;
  return output;
}

std::optional<char16_t> IconvConverter::ToUnit(std::string_view character) {
  const auto bytes = Convert(character);
  // Empty input gives no bytes and a surrogate pair gives four; neither is one unit.
  if (!bytes || bytes->size() != 2) return std::nullopt;
  // Low byte first, so 0x42 0x30 gives 0x3042; the unsigned casts keep bytes above 0x7F from
  // sign-extending.
  return static_cast<char16_t>(static_cast<unsigned char>((*bytes)[0]) | static_cast<unsigned char>((*bytes)[1]) << 8);
}

std::optional<std::string> IconvConverter::FromUnit(char16_t unit) {
  const char bytes[2] = {static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
  return Convert(std::string_view(bytes, 2));
}

std::string IconvConverter::WhyMissing(const char* to, const char* from) {
  const iconv_t converter = iconv_open(to, from);
  if (converter != kNoConverter) {
    iconv_close(converter);
    return "";
  }
  return std::string("the C library has no converter from ") + from + " to " + to + " (" + std::strerror(errno) + ")";
}

// Opening a converter costs more than most conversions: each thread keeps its
// own (ConvertPrefix starts every conversion from the initial state).
std::u16string IconvConverter::Utf8ToUtf16(std::string_view utf8) {
  thread_local IconvConverter converter("UTF-16LE", "UTF-8");
  std::string bytes;
  // The empty test ends the loop when the converter is missing, as ConvertPrefix then fails even
  // on empty input.
  while (!converter.ConvertPrefix(utf8, bytes) && !utf8.empty()) {
    bytes.append("\xFD\xFF", 2);
    utf8.remove_prefix(1);
  }
  std::u16string text(bytes.size() / 2, u'\0');
  std::memcpy(text.data(), bytes.data(), text.size() * 2);
  return text;
}

std::string IconvConverter::Utf16ToUtf8(std::u16string_view text) {
  thread_local IconvConverter converter("UTF-8", "UTF-16LE");
  std::string_view bytes(reinterpret_cast<const char*>(text.data()), text.size() * sizeof(char16_t));
  std::string utf8;
  while (!converter.ConvertPrefix(bytes, utf8) && !bytes.empty()) {
    utf8.append("\xEF\xBF\xBD");
    // Dropping one whole unit keeps the rest aligned: a lone 0xD800 before 'A' gives U+FFFD, then
    // 'A'.
    bytes.remove_prefix(bytes.size() >= 2 ? 2 : bytes.size());
  }
  return utf8;
}

}  // namespace tavlek::prefix
