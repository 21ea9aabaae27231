// Any bytes as a prefix's user.reg: the reader never reads out of bounds, and
// its two readings agree: a plain value is the string, an expandable one is
// the string only when there is nothing to expand. The key and value asked
// for come from the input's first line, so the fuzzer can find them.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "prefix/code_page.h"
#include "prefix/registry_hive.h"

using tavlek::fuzzing::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const auto first_end = input.find('\n');
  const std::string_view first = input.substr(0, first_end);
  const std::string_view hive = first_end == std::string_view::npos ? std::string_view() : input.substr(first_end + 1);
  const auto tab = first.find('\t');
  const std::u16string key = tavlek::prefix::Utf8ToUtf16(first.substr(0, tab));
  const std::u16string name =
      tavlek::prefix::Utf8ToUtf16(tab == std::string_view::npos ? std::string_view() : first.substr(tab + 1));

  const bool has_key = tavlek::prefix::hive::HasKey(hive, key);
  const auto value = tavlek::prefix::hive::ReadValue(hive, key, name);
  const auto text = tavlek::prefix::hive::ReadString(hive, key, name);
  if (value) Require(has_key);
  if (text) Require(value && value->text == *text);
  if (value && !value->expandable) Require(text.has_value());
  if (value && value->expandable) Require(text.has_value() == (value->text.find(u'%') == std::u16string::npos));
  return 0;
}
