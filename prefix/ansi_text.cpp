#include "prefix/ansi_text.h"

#include <string>

#include "prefix/code_page.h"

namespace tavlek::prefix {
namespace {

std::string UpperCased(const char* text) {
  std::string copy = text;
  UpperCaseAnsi(copy.data());
  return copy;
}

}  // namespace

int CompareIgnoringCase(const char* left, const char* right) {
  // Text without a byte past ASCII has no double-byte characters and only
  // a-z to upper-case, in every code page: compared where it stands.
  for (std::size_t at = 0;; ++at) {
    const auto a = static_cast<unsigned char>(left[at]);
    const auto b = static_cast<unsigned char>(right[at]);
    if (a >= 0x80 || b >= 0x80) break;
    const int upper_a = a >= 'a' && a <= 'z' ? a - 0x20 : a;
    const int upper_b = b >= 'a' && b <= 'z' ? b - 0x20 : b;
    if (upper_a != upper_b || a == 0) return upper_a - upper_b;
  }
  const std::string l = UpperCased(left);
  const std::string r = UpperCased(right);
  for (std::size_t at = 0;; ++at) {
    const int a = static_cast<unsigned char>(l[at]);
    const int b = static_cast<unsigned char>(r[at]);
    if (a != b || a == 0) return a - b;
  }
}

}  // namespace tavlek::prefix
