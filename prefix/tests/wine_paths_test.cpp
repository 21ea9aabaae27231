// Windows paths seen the way a Wine prefix sees them: drives, letter case,
// code pages.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "prefix/code_page.h"
#include "prefix/drive_mapping.h"
#include "scratch_prefix.h"

namespace tavlek::testing {
namespace {

using prefix::CodePage;
using prefix::ToHostPath;
using prefix::testing::SetActiveCodePage;
using prefix::testing::ToWindowsPath;

class WinePathsTest : public ::testing::Test {
 protected:
  // The active code page outlives a test, so it goes back to 1252 here, even after a failed
  // assertion; otherwise a test that sets 932 would change how later ones read bytes.
  ~WinePathsTest() override { SetActiveCodePage(CodePage::kWestern1252); }
  // Makes one level only, so a parent has to be made before its child.
  void Make(const std::string& relative) { ::mkdir((prefix_ + "/" + relative).c_str(), 0755); }

  static PrefixLayout WithDosDevices() {
    PrefixLayout layout;
    layout.dosdevices = true;
    return layout;
  }

  ScratchPrefix scratch_{"paths", WithDosDevices()};
  // Declared after scratch_ because members are initialized in that order and this one reads from
  // it.
  const std::string prefix_ = scratch_.prefix();
};

TEST_F(WinePathsTest, DrivesMapThroughDosdevicesAndCFallsBackToDriveC) {
  Make("elsewhere");
  ASSERT_EQ(::symlink((prefix_ + "/elsewhere").c_str(), (prefix_ + "/dosdevices/d:").c_str()), 0);
  EXPECT_EQ(ToHostPath("C:\\Apps\\Run.exe"), prefix_ + "/drive_c/Apps/Run.exe");
  EXPECT_EQ(ToHostPath("c:/apps"), prefix_ + "/drive_c/apps");
  EXPECT_EQ(ToHostPath("\\Apps"), prefix_ + "/drive_c/Apps") << "a rooted path is on drive C:";
  // The result goes through the drive's link; it is not resolved to the folder "elsewhere".
  EXPECT_EQ(ToHostPath("D:\\x"), prefix_ + "/dosdevices/d:/x");
  EXPECT_EQ(ToHostPath("E:\\x"), std::nullopt) << "no such drive";
  EXPECT_EQ(ToHostPath("\\\\server\\share"), std::nullopt);
  EXPECT_EQ(ToHostPath("relative\\path"), std::nullopt);
  // The first ".." takes away "a", the second finds nothing left to take, and "." adds nothing,
  // which leaves b/c.
  EXPECT_EQ(ToHostPath("C:\\a\\..\\..\\b\\.\\c"), prefix_ + "/drive_c/b/c") << "never above the root";
}

TEST_F(WinePathsTest, ExistingNamesAreFoundWhateverTheirLetterCase) {
  Make("drive_c/Program Files");
  Make("drive_c/Program Files/\xC3\x84rger");  // "Ärger" in UTF-8
  // The existing folder takes its spelling on disk, while "new" does not exist and stays as
  // written.
  EXPECT_EQ(ToHostPath("C:\\PROGRAM FILES\\new"), prefix_ + "/drive_c/Program Files/new");
  // The same name in code page 1252, in lower case: 0xE4 is a-umlaut.
  EXPECT_EQ(ToHostPath("C:\\program files\\\xE4rger"), prefix_ + "/drive_c/Program Files/\xC3\x84rger");
  EXPECT_EQ(ToWindowsPath(prefix_ + "/drive_c/Program Files/\xC3\x84rger"), "C:\\Program Files\\\xC4rger");
}

TEST_F(WinePathsTest, ADoubleByteCharacterWhoseSecondByteIsABackslashStaysOneName) {
  // Has to come before the mapping, which reads the path's bytes by the active code page.
  SetActiveCodePage(CodePage::kShiftJis932);
  // 0x95 0x5C is one character (U+8868); the backslash byte in it separates nothing.
  const auto path = ToHostPath("C:\\\x95\x5C\\x");
  // E8 A1 A8 is U+8868 in UTF-8.
  EXPECT_EQ(path, prefix_ + "/drive_c/\xE8\xA1\xA8/x");
}

}  // namespace
}  // namespace tavlek::testing
