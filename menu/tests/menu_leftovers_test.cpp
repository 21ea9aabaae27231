// What is ours in the desktop menu, in a scratch menu: files another tool or
// the user put where ours go are never removed nor written over, but said;
// what we left with no entry to lead to it is found by what we wrote and
// removed; a scan goes as deep as a write.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "icon_builder.h"
#include "menu/files.h"
#include "menu/icon_store.h"
#include "menu/leftovers.h"
#include "menu/menu_file.h"
#include "menu/menu_store.h"

namespace tavlek::menu {
namespace {

class MenuLeftovers : public ::testing::Test {
 protected:
  MenuLeftovers() {
    char pattern[] = "/tmp/tavlek-leftovers-XXXXXX";
    root_ = ::mkdtemp(pattern);
    place_ = {root_ + "/data", root_ + "/config"};
    char sources[] = "/tmp/tavlek-leftovers-icons-XXXXXX";  // apart: the menu's files are counted below root_
    sources_ = ::mkdtemp(sources);
  }
  ~MenuLeftovers() override { std::system(("rm -rf '" + root_ + "' '" + sources_ + "'").c_str()); }

  // Its icon is one of 32 pixels from `icon_file` (in sources_), made when missing.
  ShortcutFiles Shortcut(std::vector<std::string> groups, const std::string& item,
                         const std::string& icon_file = "app.ico") {
    ShortcutFiles files;
    files.path = {std::move(groups), item};
    const std::string link = "C:\\Programs\\" + item + ".lnk";
    files.entry = {item, {"env", "WINEPREFIX=/p", "wine", link}, "", "", "", "", link};
    files.icon = IconSource{sources_ + "/" + icon_file, 0};
    if (!ReadRegularFile(files.icon->file))
      Put(files.icon->file, testing::IcoFile({{32, 32, testing::PatternDib(32, 32)}}));
    return files;
  }
  // The name its icon gets (from the source's identity).
  std::string IconName(const ShortcutFiles& files) const { return IconStore(place_).IconOf(*files.icon, "").name; }
  void Put(const std::string& path, const std::string& text) {
    std::string why;
    ASSERT_TRUE(WriteFileAtomically(path, text, &why)) << why;
  }
  std::vector<std::string> Leftovers(bool dry_run) {
    std::vector<std::string> removed;
    std::vector<std::string> failures;
    RemoveLeftovers(place_, dry_run, &removed, &failures);
    EXPECT_EQ(failures, std::vector<std::string>{});
    return removed;
  }
  std::vector<std::string> Remove(const std::vector<FoundEntry>& entries) {
    std::vector<std::string> removed;
    std::vector<std::string> failures;
    RemoveEntries(place_, entries, false, &removed, &failures);
    EXPECT_EQ(failures, std::vector<std::string>{});
    return removed;
  }

  std::string root_;
  std::string sources_;
  Place place_;
};

TEST_F(MenuLeftovers, TheUsersFilesWhereOursGoAreKeptAndSaid) {
  const ShortcutFiles draw = Shortcut({"Acme"}, "Draw");
  const std::string menu_file = MenuFile(place_, draw.path);
  const std::string folder_file = DirectoriesFolder(place_) + "/wine-Programs-Acme.directory";
  const std::string users_menu = "<Menu><Name>Applications</Name></Menu>\n";  // our name, no entry
  const std::string users_folder = "[Desktop Entry]\nType=Directory\nName=My Acme\n";
  Put(menu_file, users_menu);
  Put(folder_file, users_folder);
  Change change = WriteShortcut(place_, draw, "/p", false);
  EXPECT_EQ(change.kind, Change::Kind::kCreated);
  ASSERT_EQ(change.held.size(), 1u);
  EXPECT_NE(change.held[0].find(menu_file + " is another tool's file"), std::string::npos) << change.held[0];
  EXPECT_EQ(ReadRegularFile(menu_file), users_menu);
  EXPECT_EQ(ReadRegularFile(folder_file), users_folder) << "a folder file there already serves";

  Remove(ScanEntries(place_));
  Leftovers(false);
  EXPECT_EQ(ReadRegularFile(menu_file), users_menu) << "it includes no entry: the user's";
  EXPECT_EQ(ReadRegularFile(folder_file), users_folder) << "it was there before ours";
  EXPECT_FALSE(ReadRegularFile(DirectoriesFolder(place_) + "/wine-Programs.directory")) << "ours goes";

  // Our mark alone does not make a file ours; a link is never written through.
  const std::string marked = std::string(kMenuFileMark) + users_menu;
  Put(menu_file, marked);
  ASSERT_EQ(::unlink(folder_file.c_str()), 0);
  ASSERT_EQ(::symlink("/etc/hostname", folder_file.c_str()), 0);
  const std::string icon = IconFile(place_, 32, IconName(draw));
  ::mkdir(ParentOf(icon).c_str(), 0755);  // there already, unless a removal took it
  ASSERT_EQ(::symlink(root_.c_str(), icon.c_str()), 0);
  change = WriteShortcut(place_, draw, "/p", false);
  // In the order the files are written: icons, the entry, folder files, the menu file.
  ASSERT_EQ(change.held.size(), 3u);
  EXPECT_NE(change.held[0].find(icon + " is a symbolic link"), std::string::npos) << change.held[0];
  EXPECT_NE(change.held[1].find(folder_file + " is a symbolic link"), std::string::npos) << change.held[1];
  EXPECT_NE(change.held[2].find(menu_file + " is another tool's file"), std::string::npos) << change.held[2];
  EXPECT_EQ(ReadRegularFile(menu_file), marked);
  Remove(ScanEntries(place_));
  Leftovers(false);
  EXPECT_EQ(ReadRegularFile(menu_file), marked);
  char target[64] = {};
  EXPECT_EQ(::readlink(folder_file.c_str(), target, sizeof target), 13) << "the link stays";
}

TEST_F(MenuLeftovers, WhatNoEntryUsesIsFoundByWhatWeWroteAndRemoved) {
  const ShortcutFiles kept = Shortcut({"Acme"}, "Kept");
  ASSERT_EQ(WriteShortcut(place_, kept, "/p", false).kind, Change::Kind::kCreated);
  // What a killed run left: a shortcut's files but its entry, and temporaries.
  const ShortcutFiles orphan = Shortcut({"Gone", "Deeper"}, "Orphan", "orphan.ico");
  ASSERT_EQ(WriteShortcut(place_, orphan, "/p", false).kind, Change::Kind::kCreated);
  ASSERT_EQ(::unlink(EntryFile(place_, orphan.path).c_str()), 0);
  const std::string dead = MenuFilesFolder(place_) + "/.wine-Programs-X.menu.tavlek-AbC123";
  const std::string live = DirectoriesFolder(place_) + "/.wine-Programs-Y.directory.tavlek-dEf456";
  const std::string dead_entry = EntriesRoot(place_) + "/Half/.Way.desktop.tavlek-GhI789";
  Put(dead, "half");
  Put(dead_entry, "half");
  Put(live, "being written");
  const int writer = ::open(live.c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_EQ(::flock(writer, LOCK_EX), 0);
  // Not ours: another's icon and menu file of no entry, and Wine's folder file.
  const std::string their_icon = IconFile(place_, 32, "1A2B_other.0");
  const std::string their_menu = MenuFilesFolder(place_) + "/wine-Programs-Theirs.menu";
  const std::string their_folder = DirectoriesFolder(place_) + "/wine-Programs-Theirs.directory";
  Put(their_icon, "png");
  Put(their_menu, "<Menu><Include><Filename>wine-Programs-Theirs.desktop</Filename></Include></Menu>\n");
  Put(their_folder, "[Desktop Entry]\nType=Directory\nName=Theirs\n");

  const std::vector<std::string> expected = {
      dead_entry,
      dead,
      IconFile(place_, 32, IconName(orphan)),
      MenuFile(place_, orphan.path),
      DirectoriesFolder(place_) + "/wine-Programs-Gone-Deeper.directory",
      DirectoriesFolder(place_) + "/wine-Programs-Gone.directory",
  };
  const auto before = FilesBelow(root_, "");
  EXPECT_EQ(Leftovers(true), expected);
  EXPECT_EQ(FilesBelow(root_, ""), before) << "a dry run removes nothing";
  EXPECT_EQ(Leftovers(false), expected);
  for (const std::string& file : expected) EXPECT_FALSE(ReadRegularFile(file)) << file;
  for (const std::string& file : {live, their_icon, their_menu, their_folder, EntryFile(place_, kept.path),
                                  IconFile(place_, 32, IconName(kept)), MenuFile(place_, kept.path)}) {
    EXPECT_TRUE(ReadRegularFile(file)) << file;
  }
  EXPECT_NE(::access((EntriesRoot(place_) + "/Half").c_str(), F_OK), 0) << "and the folder it left";
  EXPECT_EQ(Leftovers(false), std::vector<std::string>{});
  ::close(writer);
  EXPECT_EQ(Leftovers(false), std::vector<std::string>{live}) << "its writer is gone now";
}

// What a run read of a file serves the sweep to remove a file only while the
// file is the settled version it read: a record of the run that differs from
// the file shows which was believed (here, an entry that names no icon and a
// menu file that is not ours, while the files name the icon and are ours).
TEST_F(MenuLeftovers, WhatTheRunReadServesOnlyWhileTheFileIsTheSettledVersionRead) {
  const ShortcutFiles draw = Shortcut({"Acme"}, "Draw");
  ASSERT_EQ(WriteShortcut(place_, draw, "/p", false).kind, Change::Kind::kCreated);
  const std::string entry = EntryFile(place_, draw.path);
  const std::string menu_file = MenuFile(place_, draw.path);
  const std::string icon = IconFile(place_, 32, IconName(draw));
  const auto as_now = [](const std::string& file, bool settled) {
    struct stat status {};
    EXPECT_EQ(::lstat(file.c_str(), &status), 0);
    return FileVersion{status.st_dev, status.st_ino, status.st_size, status.st_mtim, status.st_ctim, settled};
  };
  const auto sweep = [&](MenuRun& run) {
    std::vector<std::string> removed;
    std::vector<std::string> failures;
    RemoveLeftovers(place_, false, &removed, &failures, &run);
    EXPECT_EQ(failures, std::vector<std::string>{});
    return removed;
  };
  MenuRun run(place_);
  run.read_files[entry] = {as_now(entry, false), std::nullopt, false, {}};
  EXPECT_EQ(sweep(run), std::vector<std::string>{}) << "changed within the clock's tick: read again";
  run.read_files[entry].version.settled = true;
  Put(entry, *ReadRegularFile(entry));  // the same bytes, another file
  EXPECT_EQ(sweep(run), std::vector<std::string>{}) << "changed since: read again";
  run.read_files[entry].version = as_now(entry, true);
  EXPECT_EQ(sweep(run), std::vector<std::string>{icon}) << "as read: the record is believed";
  // What the run wrote or read keeps a file, proven or not; only what a file holds now removes one.
  Put(icon, "png");
  std::string text = *ReadRegularFile(entry);
  text.erase(text.find("\nIcon="), text.find('\n', text.find("\nIcon=") + 1) - text.find("\nIcon="));
  Put(entry, text);
  run.read_files[entry] = {as_now(entry, false), IconName(draw), false, {}};
  EXPECT_EQ(sweep(run), std::vector<std::string>{}) << "an entry the run knows names it";
  run.read_files.erase(entry);
  EXPECT_EQ(sweep(run), std::vector<std::string>{icon});

  ASSERT_EQ(::unlink(entry.c_str()), 0);
  run.read_files[menu_file] = {as_now(menu_file, true), std::nullopt, false,
                               ReadMenuReferences(*ReadRegularFile(menu_file))};
  EXPECT_EQ(sweep(run), std::vector<std::string>{}) << "a menu file recorded as another's stays";
  run.read_files.clear();
  const auto removed = sweep(run);
  ASSERT_FALSE(removed.empty());
  EXPECT_EQ(removed.front(), menu_file) << "ours, its entry gone (and then its folder files)";
}

// A write makes as many folders as a path holds; the scan goes as deep.
TEST_F(MenuLeftovers, AnEntrySeventyFoldersDeepIsWrittenFoundAndRemoved) {
  const ShortcutFiles deep = Shortcut(std::vector<std::string>(70, "g"), "Deep");
  ASSERT_EQ(WriteShortcut(place_, deep, "/p", false).kind, Change::Kind::kCreated);
  const auto found = ScanEntries(place_);
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].path.groups.size(), 70u);
  Remove(found);
  Leftovers(false);
  EXPECT_EQ(FilesBelow(root_, ""), std::vector<std::string>{});
}

}  // namespace
}  // namespace tavlek::menu
