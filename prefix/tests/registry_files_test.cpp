// The prefix's registry files read a block at a time for every key wanted
// from them, and read again when the file is not the one read.
#include "prefix/registry_files.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "prefix/code_page.h"
#include "prefix/drive_mapping.h"
#include "scratch_folder.h"

namespace tavlek::prefix {
namespace {

std::string Filler(int sections) {
  std::string text;
  for (int i = 0; i < sections; ++i) {
    text +=
        "[Software\\\\Filler\\\\Key" + std::to_string(i) + "] 1700000000\n\"Value\"=\"" + std::string(40, 'v') + "\"\n";
  }
  return text;
}

void Write(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

std::optional<std::string> Text(const std::string& path, std::u16string_view key, std::u16string_view name) {
  const auto values = registry::KeyValues(path, key);
  if (!values) return std::nullopt;
  for (const auto& value : *values) {
    if (value.name == name) return Utf16ToUtf8(value.text);
  }
  return "(no such value)";
}

TEST(RegistryFilesTest, KeysAcrossBlocksAndLinesLongerThanABlockAreRead) {
  tavlek::testing::ScratchFolder scratch;
  const std::string path = WinePrefix() + "/user.reg";
  registry::GatherKeys("user.reg", {u"Software\\Wanted", u"Software\\Also"});
  const std::string long_value(100000, 'x');  // longer than a block
  // The wanted key's section line falls across the first block's end, its
  // values in the blocks after.
  Write(path, "WINE REGISTRY Version 2\r\n\r\n" + Filler(1190) + "[Software\\\\wanted] 1700000000\r\n\"Long\"=\"" +
                  long_value + "\"\r\n" + Filler(10) + "[Software\\\\Wanted] 1700000001\r\n\"Short\"=\"s\"\r\n" +
                  "[Software\\\\Also] 1\r\n@=\"default\"");  // no line end at the end
  ASSERT_GT(Filler(1190).size(), std::size_t{1} << 16);
  EXPECT_EQ(Text(path, u"Software\\Wanted", u"Long"), long_value);
  EXPECT_EQ(Text(path, u"SOFTWARE\\WANTED", u"Short"), "s");  // both sections of the key, in any letter case
  EXPECT_EQ(Text(path, u"Software\\Also", u""), "default");
  EXPECT_EQ(registry::KeyValues(path, u"Software\\Missing"), std::nullopt);
  EXPECT_EQ(Text(path, u"Software\\Filler\\Key7", u"Value"), std::string(40, 'v'));  // a key not gathered before
  bool has_text = false;
  registry::KeysValues(path, {u"Software\\Also"}, &has_text);
  EXPECT_TRUE(has_text);

  // Rewritten in place, as long as before, within the file system's clock tick: still seen.
  Write(path, "[Software\\\\Also] 1\n@=\"changed\"\n");
  EXPECT_EQ(Text(path, u"Software\\Also", u""), "changed");
  Write(path, "[Software\\\\Also] 1\n@=\"again!\"\n");
  EXPECT_EQ(Text(path, u"Software\\Also", u""), "again!");
  Write(path, "");
  registry::KeysValues(path, {u"Software\\Also"}, &has_text);
  EXPECT_FALSE(has_text);
  EXPECT_EQ(registry::KeyValues(path, u"Software\\Also"), std::nullopt);
}

}  // namespace
}  // namespace tavlek::prefix
