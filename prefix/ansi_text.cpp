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
  const std::string l = UpperCased(left);
  const std::string r = UpperCased(right);
  for (std::size_t at = 0;; ++at) {
    const int a = static_cast<unsigned char>(l[at]);
    const int b = static_cast<unsigned char>(r[at]);
    if (a != b || a == 0) return a - b;
  }
}

}  // namespace tavlek::prefix
