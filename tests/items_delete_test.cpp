// Deleting a shortcut: the link file goes, the group folder stays, nothing is
// reported.
#include <string>
#include <vector>

#include "fake_shell_link.h"
#include "items_fixture.h"

namespace tavlek::testing {
namespace {

using Names = std::vector<std::string>;

// Starts with two link files, one with a lower-case and one with an upper-case extension, so both
// ways of naming an item can be tried.
class DeleteItemTest : public ItemsTest {
 protected:
  DeleteItemTest() {
    CreateGroupFolder();
    FakeShellLinks::WriteLinkFile(LinkPath("Notepad.lnk"), FakeLinkContent{});
    FakeShellLinks::WriteLinkFile(LinkPath("Readme.LNK"), FakeLinkContent{});
  }
  std::int32_t Delete(const std::string& item) { return TavlekDeleteItem(0x51, group().c_str(), item.c_str(), 0); }

  FakeShellLinks links;
};

TEST_F(DeleteItemTest, TheLinkFileGoesAndTheEmptiedGroupFolderStays) {
  EXPECT_NE(Delete("Notepad"), 0);
  EXPECT_EQ(EntryNames(group()), Names{"Readme.LNK"});
  // The lower-case name finds "Readme.LNK", so the name needs neither a second extension nor the
  // same case.
  EXPECT_NE(Delete("readme.lnk"), 0) << "a name ending in .lnk is the file's own name";
  EXPECT_TRUE(IsFolder(group()));
  EXPECT_EQ(EntryNames(group()), Names{});
  EXPECT_TRUE(host.events.empty());
  // Deleting works on the file alone and creates no link object.
  EXPECT_EQ(links.objects_created(), 0);
}

TEST_F(DeleteItemTest, WhatCannotBeDeletedGivesZero) {
  const std::string too_long(300, 'i');
  // A folder that bears a link file's name must not be removed as if it were one.
  CreateFolderTree(LinkPath("Folder.lnk"));
  for (const std::string& item : {std::string("Missing"), std::string("Folder"), too_long}) {
    // Cuts the name of 300 characters short in the failure message.
    SCOPED_TRACE(item.substr(0, 20));
    EXPECT_EQ(Delete(item), 0);
  }
  EXPECT_EQ(EntryNames(group()), (Names{"Folder.lnk", "Notepad.lnk", "Readme.LNK"}));
  EXPECT_TRUE(host.events.empty());
}

}  // namespace
}  // namespace tavlek::testing
