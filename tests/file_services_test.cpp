// DeleteFileA and FindFirstFileA as the library uses them: natively our own
// services over the Wine prefix, under Wine the system's.
#include <gtest/gtest.h>

#include "platform/files.h"
#include "scratch_folder.h"

namespace tavlek::testing {
namespace {

// GoogleTest builds a new fixture for each test, so a file removed by one test is there again for
// the next.
class FileServicesTest : public ::testing::Test {
 protected:
  FileServicesTest() {
    scratch.MakeFolder("GROUP");
    scratch.MakeFolder("EMPTY");
    scratch.WriteFile("GROUP\\Notepad.lnk", "link");
    scratch.WriteFile("GROUP\\readme.txt", "text");
  }
  ScratchFolder scratch;
};

TEST_F(FileServicesTest, RemoveFileDeletesOneFileAndNothingElse) {
  EXPECT_EQ(platform::RemoveFile(scratch.Path("GROUP\\NOTEPAD.LNK").c_str()), 1);  // letter case ignored
  EXPECT_FALSE(scratch.Exists("GROUP\\Notepad.lnk"));
  EXPECT_EQ(platform::RemoveFile(scratch.Path("GROUP\\Notepad.lnk").c_str()), 0);  // gone already
  EXPECT_EQ(platform::RemoveFile(scratch.Path("MISSING\\Notepad.lnk").c_str()), 0);
  // A folder is refused even when it is empty, and the check below makes sure it is still there.
  EXPECT_EQ(platform::RemoveFile(scratch.Path("EMPTY").c_str()), 0);
  EXPECT_TRUE(scratch.Exists("EMPTY"));
  // The pattern would match readme.txt, so a 0 together with the file's survival shows that
  // wildcards are not expanded for removal.
  EXPECT_EQ(platform::RemoveFile(scratch.Path("GROUP\\*.txt").c_str()), 0);
  EXPECT_EQ(platform::RemoveFile(scratch.Path("GROUP\\readme.txt\\").c_str()), 0);
  EXPECT_TRUE(scratch.Exists("GROUP\\readme.txt"));
  // An assertion that stops the test, because the refusals below mean nothing unless the file
  // really is read-only.
  ASSERT_TRUE(scratch.MakeReadOnly("GROUP\\readme.txt"));
  EXPECT_EQ(platform::RemoveFile(scratch.Path("GROUP\\readme.txt").c_str()), 0);
  EXPECT_TRUE(scratch.Exists("GROUP\\readme.txt"));
  EXPECT_EQ(platform::RemoveFile(scratch.Path("GROUP\\readme.txt.").c_str()), 0);  // the same file
}

// Each row gives a path below the scratch folder and whether something matches it. A folder counts
// as a match by its own name, but not with a trailing backslash, and a name without its extension
// does not match the full one.
TEST_F(FileServicesTest, AnyFileMatchesNamesAndPatternsWithoutRegardToLetterCase) {
  const struct {
    const char* path;
    bool matches;
  } cases[] = {
      {"GROUP\\Notepad.lnk", true},
      {"GROUP\\NOTEPAD.LNK", true},
      {"group\\notepad.lnk", true},
      {"GROUP\\Wordpad.lnk", false},
      {"GROUP", true},
      {"GROUP\\*.lnk", true},
      {"GROUP\\*.LNK", true},
      {"GROUP\\*.ini", false},
      {"GROUP\\?otepad.lnk", true},
      {"GROUP\\N*d.lnk", true},
      {"GROUP\\*.*", true},
      {"MISSING\\*.lnk", false},
      {"MISSING\\Notepad.lnk", false},
      {"EMPTY\\*.lnk", false},
      {"EMPTY\\*", true},  // the folder's "." entry
      {"GROUP\\", false},
      {"GROUP\\Notepad.lnk\\", false},
      {"GROUP\\Notepad", false},
      {"GROUP\\Notepad.lnk.", true},
      {"GROUP\\Notepad.*", true},
  };
  for (const auto& c : cases) {
    // Puts the row's path into a failure message, since the loop runs one expectation for all
    // rows.
    SCOPED_TRACE(c.path);
    EXPECT_EQ(platform::AnyFileMatches(scratch.Path(c.path).c_str()), c.matches);
  }
}

}  // namespace
}  // namespace tavlek::testing
