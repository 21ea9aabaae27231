// A symbolic link as the last component of a link path is an entry of its
// own: a save replaces the link itself, a delete removes it, a renaming
// replace moves the entry; what it leads to stays as it was. Folders on the
// way are followed, as Wine follows them (a prefix's user folders lead into
// the Linux home).
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "items_fixture.h"
#include "link_object.h"
#include "platform/files.h"

namespace tavlek::testing {
namespace {

namespace fs = std::filesystem;

std::string Text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class SymbolicLinkTest : public ItemsTest {
 protected:
  SymbolicLinkTest() : outside_(fs::temp_directory_path() / ("tavlek-outside-" + std::to_string(::getpid()))) {
    fs::create_directories(outside_ / "folder");
    std::ofstream(outside_ / "notes.txt") << "precious notes";
    CreateGroupFolder();
  }
  ~SymbolicLinkTest() override { fs::remove_all(outside_); }

  // Plants Notepad.lnk in the group as a symbolic link to `to`.
  void Plant(const fs::path& to) const { fs::create_symlink(to, HostPath(LinkPath("Notepad.lnk"))); }
  fs::path Planted() const { return HostPath(LinkPath("Notepad.lnk")); }

  fs::path outside_;
};

const char* const kLeadsTo[] = {"notes.txt", "folder", "missing.txt"};

TEST_F(SymbolicLinkTest, AnAddReplacesThePlantedLinkAndNotWhatItLeadsTo) {
  for (const char* to : kLeadsTo) {
    SCOPED_TRACE(to);
    Plant(outside_ / to);
    ASSERT_EQ(Add("Notepad", {}), 1);
    EXPECT_FALSE(fs::is_symlink(Planted()));
    EXPECT_TRUE(fs::is_regular_file(Planted()));
    EXPECT_EQ(Text(outside_ / "notes.txt"), "precious notes");
    EXPECT_TRUE(fs::is_directory(outside_ / "folder"));
    EXPECT_FALSE(fs::exists(outside_ / "missing.txt"));
    fs::remove(Planted());
  }
}

TEST_F(SymbolicLinkTest, ADeleteRemovesThePlantedLinkAndNotWhatItLeadsTo) {
  for (const char* to : kLeadsTo) {
    SCOPED_TRACE(to);
    Plant(outside_ / to);
    EXPECT_EQ(platform::RemoveFile(LinkPath("Notepad.lnk").c_str()), 1);
    EXPECT_FALSE(fs::exists(fs::symlink_status(Planted())));
    EXPECT_EQ(Text(outside_ / "notes.txt"), "precious notes");
    EXPECT_TRUE(fs::is_directory(outside_ / "folder"));
  }
}

TEST_F(SymbolicLinkTest, ARenamingReplaceMovesTheEntryAndLeavesWhatItLedTo) {
  // A planted link to a genuine link outside: it loads, and the rename makes
  // a file of the new name in the group.
  ASSERT_EQ(Add("Real", {}), 1);
  fs::copy_file(HostPath(LinkPath("Real.lnk")), outside_ / "real.lnk");
  const std::string before = Text(outside_ / "real.lnk");
  Plant(outside_ / "real.lnk");
  ItemArguments changed;
  changed.command_line = "C:\\APP\\OTHER.EXE";
  ASSERT_EQ(Replace("Notepad", "Wordpad", changed), 1);
  EXPECT_FALSE(fs::exists(fs::symlink_status(Planted())));
  EXPECT_TRUE(fs::is_regular_file(HostPath(LinkPath("Wordpad.lnk"))));
  EXPECT_EQ(Text(outside_ / "real.lnk"), before);
  SavedLink saved;
  ASSERT_TRUE(ReadBackLink(LinkPath("Wordpad.lnk"), &saved));
  EXPECT_EQ(saved.path, "C:\\APP\\OTHER.EXE");
}

TEST_F(SymbolicLinkTest, FoldersOnTheWayAreFollowed) {
  const fs::path folder = HostPath(group());
  fs::remove(folder);
  fs::create_symlink(outside_ / "folder", folder);
  ASSERT_EQ(Add("Notepad", {}), 1);
  EXPECT_TRUE(fs::is_regular_file(outside_ / "folder" / "Notepad.lnk"));
  EXPECT_EQ(platform::RemoveFile(LinkPath("Notepad.lnk").c_str()), 1);
  EXPECT_FALSE(fs::exists(outside_ / "folder" / "Notepad.lnk"));
  EXPECT_TRUE(fs::is_symlink(folder));
}

}  // namespace
}  // namespace tavlek::testing
