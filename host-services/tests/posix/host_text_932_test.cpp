// The text slots under code page 932, where the second byte of a double-byte
// character may be 0x5C, the byte of a backslash: such a character is never
// taken for one.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host-services/host_table.h"
#include "host-services/windows_path.h"
#include "prefix/code_page.h"

namespace tavlek::cli {
namespace {

constexpr char kTable[] = "\x95\x5C";  // one character whose second byte is a backslash's

// The active code page is state shared by the whole process, so the destructor puts 1252 back for
// the tests that run after these. `table_` is built before the switch to 932, so the slots have to
// look at the page when they are called.
class HostText932 : public ::testing::Test {
 protected:
  HostText932() : table_(MakeHostTable()) { prefix::testing::SetActiveCodePage(prefix::CodePage::kShiftJis932); }
  ~HostText932() override { prefix::testing::SetActiveCodePage(prefix::CodePage::kWestern1252); }
  TavlekHostServices table_;
};

TEST_F(HostText932, ADoubleByteCharacterEndingInTheBackslashByteIsNoBackslash) {
  char path[TAVLEK_PATH_BUFFER];
  std::snprintf(path, sizeof path, "C:\\Acme\\%s", kTable);
  // A check of the last byte alone would see 0x5C, take the path as already ended and add nothing.
  table_.SetTrailingBackslash(path, 1);
  EXPECT_EQ(std::string(path), std::string("C:\\Acme\\") + kTable + "\\");
  table_.RemoveTrailingBackslash(path);
  // The second removal must change nothing: the path then ends in 0x95 0x5C, and cutting its last
  // byte would leave half a character.
  table_.RemoveTrailingBackslash(path);
  EXPECT_EQ(std::string(path), std::string("C:\\Acme\\") + kTable) << "only the real backslash goes";

  char out[TAVLEK_PATH_BUFFER];
  table_.LastPathComponent(path, out);
  EXPECT_EQ(std::string(out), kTable);
  std::snprintf(path, sizeof path, "C:\\%s.d\\Acme", kTable);
  table_.FileExtension(path, out);
  EXPECT_STREQ(out, "") << "the dot lies in a folder's name";

  char link[TAVLEK_PATH_BUFFER];
  std::snprintf(path, sizeof path, "C:\\%s", kTable);
  table_.JoinPath(link, path, "Draw");
  EXPECT_EQ(std::string(link), std::string("C:\\") + kTable + "\\Draw");
}

TEST_F(HostText932, PathsStepOverADoubleByteCharacterWhole) {
  const std::string table = kTable;
  // The last path ends in a lone 0x95, a first byte with no second, so a step of two bytes there
  // would pass the terminating NUL.
  const std::string paths[] = {"C:\\" + table, "C:\\" + table + "\\", "C:\\Acme\\" + table + "\\Draw",
                               "C:\\" + table + table, "C:\\\x95"};
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const auto split = paths::Split(path);
    // IsJoinedForm has to agree with the long way round through Split and Join. With a final
    // backslash after the character, Split yields one component and Join leaves the backslash off,
    // so both sides are false.
    EXPECT_EQ(paths::IsJoinedForm(path), split && paths::Join(*split) == path);
  }
  EXPECT_TRUE(paths::IsJoinedForm("C:\\" + table));
  EXPECT_FALSE(paths::EndsWithBackslash("C:\\" + table));
  EXPECT_TRUE(paths::EndsWithBackslash("C:\\" + table + "\\"));
  EXPECT_EQ(paths::WithoutTrailingBackslash("C:\\" + table), "C:\\" + table);
}

}  // namespace
}  // namespace tavlek::cli
