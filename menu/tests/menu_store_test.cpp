// The store's rules of ownership, in a scratch menu: what it may overwrite,
// and what a removal takes with it.
#include "menu/menu_store.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "child_process.h"
#include "menu/files.h"

namespace tavlek::menu {
namespace {

// Each test gets its own object and so its own scratch folder. The data and config folders are
// only named here, not made, so a test starts with nothing below the root.
class MenuStore : public ::testing::Test {
 protected:
  MenuStore() {
    // An array and not a pointer to the literal, because mkdtemp writes the real name over the
    // X's.
    char pattern[] = "/tmp/tavlek-menu-XXXXXX";
    root_ = ::mkdtemp(pattern);
    place_ = {root_ + "/data", root_ + "/config"};
  }
  ~MenuStore() override { std::system(("rm -rf '" + root_ + "'").c_str()); }

  // The path comes from the item alone, so the same item under two prefixes claims the same place.
  // The command has the form that OwnerOfEntry reads: env, the prefix setting, and the link as the
  // last argument.
  ShortcutFiles Shortcut(const std::string& item, const std::string& prefix = "/p") const {
    ShortcutFiles files;
    files.path = {{"Acme"}, item};
    const std::string link = "C:\\Programs\\Acme\\" + item + ".lnk";
    files.entry = {item, {"env", "WINEPREFIX=" + prefix, "wine", link}, "", "", "", "", link};
    return files;
  }
  void Put(const std::string& path, const std::string& text) {
    std::string why;
    ASSERT_TRUE(WriteFileAtomically(path, text, &why)) << why;
  }

  std::string root_;
  Place place_;
};

TEST_F(MenuStore, AnotherPrefixsEntryInOurPlaceIsNeitherOverwrittenNorTaken) {
  // Both shortcuts share path and link and differ only in the prefix, so the prefix alone must
  // decide.
  ASSERT_EQ(WriteShortcut(place_, Shortcut("Draw", "/other"), "/other", false).kind, Change::Kind::kCreated);
  const std::string entry = EntryFile(place_, Shortcut("Draw").path);
  const auto before = ReadRegularFile(entry);
  const Change change = WriteShortcut(place_, Shortcut("Draw"), "/p", false);
  EXPECT_EQ(change.kind, Change::Kind::kFailed);
  EXPECT_NE(change.detail.find("not this prefix's entry"), std::string::npos) << change.detail;
  EXPECT_EQ(ReadRegularFile(entry), before);
  // symlink fails on a name that exists, so the entry has to go first.
  ASSERT_EQ(::unlink(entry.c_str()), 0);
  ASSERT_EQ(::symlink("/etc/passwd", entry.c_str()), 0);
  EXPECT_EQ(WriteShortcut(place_, Shortcut("Draw"), "/p", false).kind, Change::Kind::kFailed) << "never followed";
}

TEST_F(MenuStore, ANameNoFileCanCarryIsRefusedAndNothingWritten) {
  // A line break, a slash, the parent folder's name, a control character, and a lone 0xE9, which
  // is not valid UTF-8.
  for (const char* item : {"Two\nlines", "a/b", "..", "bad \x01", "latin1 caf\xE9"}) {
    const Change change = WriteShortcut(place_, Shortcut(item), "/p", false);
    EXPECT_EQ(change.kind, Change::Kind::kFailed) << item;
    EXPECT_NE(change.detail.find("item name"), std::string::npos) << change.detail;
  }
  // Looks below the whole scratch root, so a menu or folder file left by a refused write would
  // show too.
  EXPECT_TRUE(FilesBelow(root_, "").empty());
}

TEST_F(MenuStore, WritingTwiceChangesNothingAndAChangedFieldIsRewritten) {
  ASSERT_EQ(WriteShortcut(place_, Shortcut("Draw"), "/p", false).kind, Change::Kind::kCreated);
  EXPECT_EQ(WriteShortcut(place_, Shortcut("Draw"), "/p", false).kind, Change::Kind::kNone);
  ShortcutFiles changed = Shortcut("Draw");
  changed.entry.comment = "now with a comment";
  EXPECT_EQ(WriteShortcut(place_, changed, "/p", /*dry_run=*/true).kind, Change::Kind::kUpdated);
  // Still kUpdated after the dry run, which shows that the dry run left the old entry on disk.
  EXPECT_EQ(WriteShortcut(place_, changed, "/p", false).kind, Change::Kind::kUpdated);
  EXPECT_EQ(WriteShortcut(place_, changed, "/p", false).kind, Change::Kind::kNone);
}

TEST_F(MenuStore, AMenuFileThatNamesMoreThanTheRemovedEntryStays) {
  ASSERT_EQ(WriteShortcut(place_, Shortcut("Draw"), "/p", false).kind, Change::Kind::kCreated);
  const std::string menu_file = MenuFile(place_, Shortcut("Draw").path);
  const std::string shared =
      "<Menu><Name>Applications</Name><Directory>wine-wine.directory</Directory>"
      "<Include><Filename>wine-Programs-Acme-Draw.desktop</Filename>"
      "<Filename>someone-else.desktop</Filename></Include></Menu>\n";
  // Replaces the menu file that WriteShortcut made with one that also includes another entry.
  Put(menu_file, shared);
  std::vector<std::string> removed;
  std::vector<std::string> failures;
  // The scan must come after the write, as it supplies the entries to remove; here that is the one
  // just created.
  RemoveEntries(place_, ScanEntries(place_), false, &removed, &failures);
  EXPECT_TRUE(failures.empty());
  EXPECT_FALSE(ReadRegularFile(EntryFile(place_, Shortcut("Draw").path)));
  // Compared byte for byte: even the line naming the removed entry stays.
  EXPECT_EQ(ReadRegularFile(menu_file), shared);
  EXPECT_TRUE(ReadRegularFile(DirectoriesFolder(place_) + "/wine-wine.directory")) << "the shared menu names it";
}

// A FIFO or device where a menu file or an icon belongs is no file to read:
// it gives nothing, and never blocks. In a child with a time limit, so that a
// reader that blocks fails instead of hanging the suite.
TEST_F(MenuStore, AFifoOrDeviceWhereAFileBelongsIsNotReadAndNeverBlocks) {
  const std::string fifo = root_ + "/entry.desktop";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Opening a FIFO for reading normally waits for a writer, and none ever comes; /dev/zero never
  // ends. Either would hold up a plain reader for good.
  const auto outcome = tavlek::testing::RunInChildWithin(
      [&] { return !ReadRegularFile(fifo) && !ReadRegularFile("/dev/zero"); }, std::chrono::seconds(20));
  // Checked apart from success, so that a reader that blocks is told from one that returned data.
  ASSERT_NE(outcome, tavlek::testing::ChildOutcome::kTimedOut) << "reading a FIFO blocked";
  EXPECT_EQ(outcome, tavlek::testing::ChildOutcome::kSucceeded);
}

}  // namespace
}  // namespace tavlek::menu
