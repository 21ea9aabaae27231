// Any bytes as a prefix's user.reg: the reader never reads out of bounds, and
// its readings agree: a value that ReadString finds is among the key's
// values, and a plain one is the same text; several keys read in one pass
// agree with each read alone, and with the reader fed a block at a time; a key line matches exactly when its key,
// written out unescaped, is the key asked for. The key and value asked for come from the
// input's first line, so the fuzzer can find them.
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
  const auto values = tavlek::prefix::hive::ReadStringValues(hive, key);
  const auto text = tavlek::prefix::hive::ReadString(hive, key, name);
  if (!values.empty()) Require(has_key);
  const tavlek::prefix::hive::HiveValue* named = nullptr;
  for (const auto& value : values) {
    if (named == nullptr && tavlek::prefix::hive::SameName(value.name, name)) named = &value;
  }
  if (text) Require(named != nullptr);
  if (named != nullptr && !named->expandable) Require(text && *text == named->text);

  // Several keys read in one pass give what each key read alone gives (the
  // value's name stands in as a second key).
  const auto both = tavlek::prefix::hive::ReadStringValuesOfKeys(hive, {key, name});
  const auto second = tavlek::prefix::hive::ReadStringValues(hive, name);
  Require(both.size() == 2 && both[0].size() == values.size() && both[1].size() == second.size());
  for (std::size_t i = 0; i < values.size(); ++i) {
    Require(both[0][i].name == values[i].name && both[0][i].text == values[i].text &&
            both[0][i].expandable == values[i].expandable);
  }
  for (std::size_t i = 0; i < second.size(); ++i) {
    Require(both[1][i].name == second[i].name && both[1][i].text == second[i].text &&
            both[1][i].expandable == second[i].expandable);
  }

  // Fed a block at a time, cut after some line end (where the input's last
  // byte says), the streamed reader gives the same, and names the keys HasKey finds.
  tavlek::prefix::hive::KeyValuesReader reader({key, name});
  const std::size_t cut =
      hive.empty() ? std::string_view::npos : hive.rfind('\n', static_cast<unsigned char>(input.back()) % hive.size());
  const std::size_t first_block = cut == std::string_view::npos ? 0 : cut + 1;
  reader.Feed(hive.substr(0, first_block));
  reader.Feed(hive.substr(first_block));
  Require(reader.named()[0] == static_cast<char>(has_key));
  for (std::size_t k = 0; k < 2; ++k) {
    Require(reader.values()[k].size() == both[k].size());
    for (std::size_t i = 0; i < both[k].size(); ++i) {
      Require(reader.values()[k][i].name == both[k][i].name && reader.values()[k][i].text == both[k][i].text);
    }
  }

  for (std::string_view rest = hive; !rest.empty();) {
    const auto end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const auto section = tavlek::prefix::hive::SectionKeyOf(line);
    Require(tavlek::prefix::hive::HasKey(line, key) ==
            (section.has_value() && tavlek::prefix::hive::SameName(*section, key)));
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 1);
  }
  return 0;
}
