// A renaming replace on a file system whose renames all fail and that has no
// unnamed files: the save cannot land, and the old link must still be there,
// byte for byte, through the system's link object and the recording one.
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "fake_shell_link.h"
#include "items_fixture.h"
#include "platform/posix/link_file.h"

namespace tavlek::testing {
namespace {

using Names = std::vector<std::string>;

// Stands in for the call that opens an unnamed file. EOPNOTSUPP reads as a file system without
// such files, so a new link also has to go through a temporary and a rename.
int NoUnnamedFiles(int, const char*, mode_t) {
  errno = EOPNOTSUPP;
  return -1;
}

// With this in place as well, neither way of saving can finish: the temporary can be written but
// not moved to its name.
int NoRenames(int, const char*, int, const char*) {
  errno = EIO;
  return -1;
}

class ReplaceWithoutRenamesTest : public ItemsTest {
 protected:
  // The real calls are copied and the group folder is made before a test swaps anything.
  ReplaceWithoutRenamesTest() : saved_calls_(platform::posix::save_system_calls) { CreateGroupFolder(); }
  // The table of calls is shared by the whole process, so later tests would inherit the failing
  // ones without this.
  ~ReplaceWithoutRenamesTest() override { platform::posix::save_system_calls = saved_calls_; }

  static void FailEveryRename() {
    platform::posix::save_system_calls.open_unnamed = &NoUnnamedFiles;
    platform::posix::save_system_calls.rename = &NoRenames;
  }

 private:
  platform::posix::SaveSystemCalls saved_calls_;
};

TEST_F(ReplaceWithoutRenamesTest, TheSystemObjectsFailedSaveLeavesTheOldLinkInPlace) {
  SavedLink old;
  old.path = "C:\\OLD\\OLD.EXE";
  old.description = "Old description";
  ASSERT_TRUE(WriteSystemLink(LinkPath("Notepad.lnk"), old));
  const std::vector<unsigned char> notepad = FileBytes(LinkPath("Notepad.lnk"));
  // Comes after the old link is written and its bytes are read, because a save from here on cannot
  // land.
  FailEveryRename();
  EXPECT_EQ(Replace("Notepad", "Editor", ItemArguments{}), 0);
  EXPECT_EQ(EntryNames(group()), (Names{"Notepad.lnk"}));
  EXPECT_EQ(FileBytes(LinkPath("Notepad.lnk")), notepad);
  EXPECT_TRUE(host.events.empty());
}

// The new name already belongs to another item, so the replace puts two links at risk: the one
// being replaced and the one whose name it takes.
TEST_F(ReplaceWithoutRenamesTest, TakingOverAnotherItemsNameLeavesBothLinksAsTheyWere) {
  FakeShellLinks links;
  FakeLinkContent notepad_link;
  notepad_link.path = "C:\\NOTEPAD.EXE";
  FakeLinkContent wordpad_link;
  wordpad_link.path = "C:\\WORDPAD.EXE";
  ASSERT_TRUE(FakeShellLinks::WriteLinkFile(LinkPath("Notepad.lnk"), notepad_link));
  ASSERT_TRUE(FakeShellLinks::WriteLinkFile(LinkPath("Wordpad.lnk"), wordpad_link));
  const std::vector<unsigned char> notepad = FileBytes(LinkPath("Notepad.lnk"));
  const std::vector<unsigned char> wordpad = FileBytes(LinkPath("Wordpad.lnk"));
  FailEveryRename();
  EXPECT_EQ(Replace("Notepad", "Wordpad", ItemArguments{}), 0);
  // One attempt only: the failed save is not tried again.
  EXPECT_EQ(links.CallsStartingWith("Save").size(), 1u);
  EXPECT_EQ(EntryNames(group()), (Names{"Notepad.lnk", "Wordpad.lnk"}));
  EXPECT_EQ(FileBytes(LinkPath("Notepad.lnk")), notepad) << "written back in place";
  EXPECT_EQ(FileBytes(LinkPath("Wordpad.lnk")), wordpad);
}

}  // namespace
}  // namespace tavlek::testing
