// The store's rules of ownership, in a scratch menu: what it may overwrite,
// and what a removal takes with it.
#include "menu/menu_store.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <map>

#include "child_process.h"
#include "menu/file_calls.h"
#include "menu/files.h"

namespace tavlek::menu {
namespace {

// Each test gets a fresh folder under /tmp with its own data and config halves, so the user's real
// menu is out of reach and a test may count every file below root_ as the result of its own
// writes.
class MenuStore : public ::testing::Test {
 protected:
  MenuStore() {
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array and
    // not a pointer to a literal.
    char pattern[] = "/tmp/tavlek-menu-XXXXXX";
    root_ = ::mkdtemp(pattern);
    place_ = {root_ + "/data", root_ + "/config"};
  }
  ~MenuStore() override { std::system(("rm -rf '" + root_ + "'").c_str()); }

  // The prefix reaches only the WINEPREFIX argument, while path and link depend on the item alone.
  // Two calls with the same item and different prefixes therefore compete for one entry file,
  // which the ownership test relies on. No icon is set, so no icon file counts among the results.
  ShortcutFiles Shortcut(const std::string& item, const std::string& prefix = "/p") const {
    ShortcutFiles files;
    files.path = {{"Acme"}, item};
    const std::string link = "C:\\Programs\\Acme\\" + item + ".lnk";
    files.entry = {item, {"env", "WINEPREFIX=" + prefix, "wine", link}, "", "", "", "", link};
    return files;
  }
  // The assertion needs a function returning void. When it fails it leaves only this helper: the
  // test is marked failed, but its body runs on.
  void Put(const std::string& path, const std::string& text) {
    std::string why;
    ASSERT_TRUE(WriteFileAtomically(path, text, &why)) << why;
  }

  std::string root_;
  Place place_;
};

TEST_F(MenuStore, AnotherPrefixsEntryInOurPlaceIsNeitherOverwrittenNorTaken) {
  ASSERT_EQ(WriteShortcut(place_, Shortcut("Draw", "/other"), "/other", false).kind, Change::Kind::kCreated);
  const std::string entry = EntryFile(place_, Shortcut("Draw").path);
  const auto before = ReadRegularFile(entry);
  const Change change = WriteShortcut(place_, Shortcut("Draw"), "/p", false);
  EXPECT_EQ(change.kind, Change::Kind::kFailed);
  EXPECT_NE(change.detail.find("not this prefix's entry"), std::string::npos) << change.detail;
  EXPECT_EQ(ReadRegularFile(entry), before);
  // symlink fails where a name already exists, so the other prefix's entry has to go first.
  ASSERT_EQ(::unlink(entry.c_str()), 0);
  ASSERT_EQ(::symlink("/etc/passwd", entry.c_str()), 0);
  // The link's target is a readable regular file, so a writer that looked through the link would
  // find text there instead of an error.
  EXPECT_EQ(WriteShortcut(place_, Shortcut("Draw"), "/p", false).kind, Change::Kind::kFailed) << "never followed";
}

TEST_F(MenuStore, ANameNoFileCanCarryIsRefusedAndNothingWritten) {
  // One case for each reason: a line break, a path separator, the parent folder's name, a control
  // byte, and a byte that opens a UTF-8 sequence nothing completes.
  for (const char* item : {"Two\nlines", "a/b", "..", "bad \x01", "latin1 caf\xE9"}) {
    const Change change = WriteShortcut(place_, Shortcut(item), "/p", false);
    EXPECT_EQ(change.kind, Change::Kind::kFailed) << item;
    EXPECT_NE(change.detail.find("item name"), std::string::npos) << change.detail;
  }
  // Looked at once after all the names, so a file left behind by any one of the refusals shows
  // here.
  EXPECT_TRUE(FilesBelow(root_, "").empty());
}

// A file where nothing was is written unnamed and then named; on a file
// system without unnamed files, or without /proc to name them by, through a
// temporary instead: the same files either way, whole, none left over. One
// that comes to be between the look and the naming is looked at again.
TEST_F(MenuStore, ANewFileIsNamedOnlyWhereNothingIsAndElseGoesThroughATemporary) {
  enum class Trouble { kNone, kNoUnnamedFiles, kNoProc, kAppears };
  // The replacement calls below capture nothing, so whatever they read (the trouble to play, the
  // user's text, the real calls) must have static storage.
  static Trouble trouble = Trouble::kNone;
  static std::string users_menu = "<Menu><Name>Applications</Name></Menu>\n";
  FileCalls calls = Calls();
  const FileCalls real = calls;
  static FileCalls passed_on;
  passed_on = real;
  calls.open = [](const char* path, int flags, mode_t mode) {
    // O_TMPFILE shares a bit with O_DIRECTORY on Linux, so all its bits are compared; testing for
    // a nonzero result would also refuse the opening of a plain folder.
    if (trouble == Trouble::kNoUnnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) return errno = EOPNOTSUPP, -1;
    return passed_on.open(path, flags, mode);
  };
  calls.linkat = [](int from_folder, const char* from, int to_folder, const char* to, int flags) {
    if (trouble == Trouble::kNoProc) return errno = ENOENT, -1;
    const std::string name = to;
    // Only the name ending in ".menu" meets the race; the entry and the folder files are named
    // undisturbed. The user's file is put there just before the real linkat, which does not
    // replace an existing name and fails with EEXIST.
    if (trouble == Trouble::kAppears && name.size() > 5 && name.compare(name.size() - 5, 5, ".menu") == 0) {
      std::ofstream(name) << users_menu;
    }
    return passed_on.linkat(from_folder, from, to_folder, to, flags);
  };
  // Runs one write from an empty root_ under the given trouble and returns the change with a map
  // from each file's path to its text, so comparing two maps compares names and bytes at once. The
  // real calls are put back before the results are read, and the replacements never outlive the
  // write.
  const auto written = [&](Trouble kind) {
    trouble = kind;
    // The star stands outside the quotes so that the shell expands it; root_ itself stays.
    std::system(("rm -rf '" + root_ + "'/*").c_str());
    UseFileCalls(calls);
    const Change change = WriteShortcut(place_, Shortcut("Draw"), "/p", false);
    UseFileCalls(real);
    EXPECT_NE(change.kind, Change::Kind::kFailed) << change.detail;
    std::map<std::string, std::string> files;
    for (const std::string& file : FilesBelow(root_, "")) {
      EXPECT_FALSE(IsTemporaryName(FileNameOf(file))) << file;
      files[file] = *ReadRegularFile(file);
    }
    return std::make_pair(change, files);
  };
  const auto [plain, expected] = written(Trouble::kNone);
  EXPECT_EQ(plain.kind, Change::Kind::kCreated);
  // The folder files are those of wine-wine, wine-Programs and wine-Programs-Acme, one for each
  // level above the item.
  EXPECT_EQ(expected.size(), 5u) << "the entry, its menu file and three folder files";
  EXPECT_EQ(written(Trouble::kNoUnnamedFiles).second, expected);
  EXPECT_EQ(written(Trouble::kNoProc).second, expected);
  const auto [raced, files] = written(Trouble::kAppears);
  const std::string menu_file = MenuFile(place_, Shortcut("Draw").path);
  // Losing the race for the menu file does not fail the write: the rest is written, and the one
  // file held back is reported.
  ASSERT_EQ(raced.held.size(), 1u);
  EXPECT_NE(raced.held[0].find(menu_file + " is another tool's file"), std::string::npos) << raced.held[0];
  EXPECT_EQ(files.at(menu_file), users_menu) << "not written over";
}

TEST_F(MenuStore, WritingTwiceChangesNothingAndAChangedFieldIsRewritten) {
  ASSERT_EQ(WriteShortcut(place_, Shortcut("Draw"), "/p", false).kind, Change::Kind::kCreated);
  EXPECT_EQ(WriteShortcut(place_, Shortcut("Draw"), "/p", false).kind, Change::Kind::kNone);
  ShortcutFiles changed = Shortcut("Draw");
  changed.entry.comment = "now with a comment";
  // The dry run must report the update without making it: had it written the comment, the real
  // call after it would find nothing to do and answer kNone.
  EXPECT_EQ(WriteShortcut(place_, changed, "/p", /*dry_run=*/true).kind, Change::Kind::kUpdated);
  EXPECT_EQ(WriteShortcut(place_, changed, "/p", false).kind, Change::Kind::kUpdated);
  EXPECT_EQ(WriteShortcut(place_, changed, "/p", false).kind, Change::Kind::kNone);
}

TEST_F(MenuStore, AMenuFileThatNamesMoreThanTheRemovedEntryStays) {
  ASSERT_EQ(WriteShortcut(place_, Shortcut("Draw"), "/p", false).kind, Change::Kind::kCreated);
  const std::string menu_file = MenuFile(place_, Shortcut("Draw").path);
  // Names our entry and a second one. After the removal someone-else.desktop is still included, so
  // the file must stay byte for byte, and so must the folder file it refers to.
  const std::string shared =
      "<Menu><Name>Applications</Name><Directory>wine-wine.directory</Directory>"
      "<Include><Filename>wine-Programs-Acme-Draw.desktop</Filename>"
      "<Filename>someone-else.desktop</Filename></Include></Menu>\n";
  Put(menu_file, shared);
  std::vector<std::string> removed;
  std::vector<std::string> failures;
  RemoveEntries(place_, ScanEntries(place_), false, &removed, &failures);
  EXPECT_TRUE(failures.empty());
  EXPECT_FALSE(ReadRegularFile(EntryFile(place_, Shortcut("Draw").path)));
  EXPECT_EQ(ReadRegularFile(menu_file), shared);
  EXPECT_TRUE(ReadRegularFile(DirectoriesFolder(place_) + "/wine-wine.directory")) << "the shared menu names it";
}

// A FIFO or device where a menu file or an icon belongs is no file to read:
// it gives nothing, and never blocks. In a child with a time limit, so that a
// reader that blocks fails instead of hanging the suite.
TEST_F(MenuStore, AFifoOrDeviceWhereAFileBelongsIsNotReadAndNeverBlocks) {
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here; /dev/zero
  // opens at once but has no end. The two cover a reader stuck in open and one stuck in read.
  const std::string fifo = root_ + "/entry.desktop";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto outcome = tavlek::testing::RunInChildWithin(
      [&] { return !ReadRegularFile(fifo) && !ReadRegularFile("/dev/zero"); }, std::chrono::seconds(20));
  // Checked apart from the outcome below, so that a reader that hangs is told from one that
  // returned something.
  ASSERT_NE(outcome, tavlek::testing::ChildOutcome::kTimedOut) << "reading a FIFO blocked";
  EXPECT_EQ(outcome, tavlek::testing::ChildOutcome::kSucceeded);
}

}  // namespace
}  // namespace tavlek::menu
