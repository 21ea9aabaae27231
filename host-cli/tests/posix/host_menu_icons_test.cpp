// Icons of the desktop menu shared by what they are, and a sync that changes
// nothing writing nothing: through the program, in a scratch menu, with the
// test DLL's real icon resources.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <utility>

#include "desktop_files.h"
#include "host_program.h"

namespace tavlek::cli {
namespace {

namespace fs = std::filesystem;
using namespace testing::desktop;
using testing::HostProgram;

// Adds shortcuts that take their icon from one DLL, changes the links, the entries or the DLL, and
// checks which icon files remain. The path runs from a shortcut's name to its entry file, from
// there to the entry's Icon key, and from that key to the PNG files whose stem it is. The
// fixture's own HostProgram supplies the scratch prefix and menu folders, and SetUp must copy the
// DLL into that prefix before a test adds a shortcut. Without the DLL the tests are skipped.
class HostMenuIcons : public ::testing::Test {
 protected:
  void SetUp() override {
    const std::string dll = TAVLEK_TEST_ICON_DLL;
    if (dll.empty()) GTEST_SKIP() << "no i686-w64-mingw32 windres and gcc: the test DLL was not built";
    fs::create_directories(host_.DrivePath("app"));
    fs::copy_file(dll, host_.DrivePath("app/icons.dll"));
  }

  void Add(const std::string& group, const std::string& item) {
    const auto run =
        host_.Run({"--menu", "add-item", group, item, "C:\\app\\draw.exe", "--icon", "C:\\app\\icons.dll"});
    // A failed ASSERT leaves this helper but not the test that called it, so the test goes on to
    // its own checks.
    ASSERT_EQ(run.status, 0) << run.err;
  }
  // The entry file of a link of the test prefix, wherever its layout puts it.
  std::string EntryOf(const std::string& item) const {
    for (const std::string& file : FilesEndingIn(host_.data_home() + "/applications", ".desktop")) {
      // The backslash before and the newline after make the whole link name match: "Draw" does not
      // find "Redraw.lnk". The group is not compared, so a test needs item names that differ.
      if (Read(file).find("\\" + item + ".lnk\n") != std::string::npos) return file;
    }
    return "";
  }
  static std::string KeyOf(const std::string& entry, const std::string& key) {
    std::istringstream lines(Read(entry));
    for (std::string line; std::getline(lines, line);) {
      // The match is at the start of the line, so "Icon" does not pick up "X-Tavlek-Icon=". For
      // "Icon=abc" the value starts at 4 + 1 = 5. A missing key and an empty value both give "".
      if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
    }
    return "";
  }
  std::vector<std::string> IconFiles(const std::string& name = "") const {
    std::vector<std::string> files;
    for (const std::string& file : FilesEndingIn(host_.data_home() + "/icons", ".png")) {
      // A set is the files sharing one stem, so a name selects one set and an empty name takes
      // them all.
      if (name.empty() || fs::path(file).stem() == name) files.push_back(file);
    }
    return files;
  }

  HostProgram host_;
};

TEST_F(HostMenuIcons, TwoEntriesShowOneSetThatGoesWithTheLastEntryNamingIt) {
  Add("Acme", "Draw");
  Add("Acme", "Paint");
  const std::string icon = KeyOf(EntryOf("Draw"), "Icon");
  ASSERT_NE(icon, "");
  EXPECT_EQ(KeyOf(EntryOf("Paint"), "Icon"), icon);
  const auto files = IconFiles();
  ASSERT_FALSE(files.empty());
  EXPECT_EQ(IconFiles(icon), files) << "one set, no other";

  // Run without --menu: deleting the link must still take its entry away and drop the icons once
  // no entry names them.
  ASSERT_EQ(host_.Run({"delete-item", "Acme", "Draw"}).status, 0);
  EXPECT_EQ(IconFiles(), files) << "Paint still shows it";
  ASSERT_EQ(host_.Run({"delete-item", "Acme", "Paint"}).status, 0);
  EXPECT_TRUE(IconFiles().empty());
}

TEST_F(HostMenuIcons, AnEntryWineWroteThatNamesTheIconKeepsIt) {
  Add("Acme", "Draw");
  const std::string icon = KeyOf(EntryOf("Draw"), "Icon");
  const auto files = IconFiles();
  ASSERT_FALSE(files.empty());
  // This entry has none of the program's own X-Tavlek keys; its Icon line alone has to hold the
  // set.
  Write(host_.data_home() + "/applications/wine/Programs/Other/Tool.desktop",
        "[Desktop Entry]\nName=Tool\nType=Application\nExec=env WINEPREFIX=\"" + host_.prefix() +
            "\" wine C:\\\\\\\\x.lnk\nIcon=" + icon + "\n");
  ASSERT_EQ(host_.Run({"delete-item", "Acme", "Draw"}).status, 0);
  EXPECT_EQ(IconFiles(), files);
}

TEST_F(HostMenuIcons, TheIconsOfAnEarlierVersionOneSetALinkMoveOverOnTheNextSync) {
  Add("Acme", "Draw");
  const std::string entry = EntryOf("Draw");
  const std::string icon = KeyOf(entry, "Icon");
  const auto files = IconFiles();
  // As an earlier version left it: a set named for the link, no record of it.
  const std::string old_icon = "tavlek-00000000000000aa";
  // Each file keeps its folder and changes its stem, so the whole set answers to the old name.
  for (const std::string& file : files) fs::rename(file, fs::path(file).parent_path() / (old_icon + ".png"));
  std::string text = Read(entry);
  text.replace(text.find("Icon=" + icon), 5 + icon.size(), "Icon=" + old_icon);
  // Takes out the whole line with its newline: from 100 to a newline at 130 is 130 + 1 - 100 = 31
  // characters. If the key is absent, erase throws and the test fails.
  text.erase(text.find("X-Tavlek-Icon="),
             text.find('\n', text.find("X-Tavlek-Icon=")) + 1 - text.find("X-Tavlek-Icon="));
  Write(entry, text);

  const auto run = host_.Run({"menu", "sync"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(KeyOf(entry, "Icon"), icon);
  EXPECT_EQ(IconFiles(), files);
  EXPECT_TRUE(IconFiles(old_icon).empty());
}

// Every file and folder of the menu, with what tells a rewrite: its inode and
// its time to the nanosecond.
std::map<std::string, std::pair<ino_t, long long>> Stamps(const std::vector<std::string>& roots) {
  std::map<std::string, std::pair<ino_t, long long>> stamps;
  for (const std::string& root : roots) {
    for (const auto& item : fs::recursive_directory_iterator(root)) {
      struct stat status {};
      // lstat stamps a symbolic link itself, not its target. Folders are stamped too, so a
      // temporary file made and removed again shows in its folder's time.
      if (::lstat(item.path().c_str(), &status) != 0) continue;
      stamps[item.path()] = {status.st_ino, status.st_mtim.tv_sec * 1000000000LL + status.st_mtim.tv_nsec};
    }
  }
  return stamps;
}

TEST_F(HostMenuIcons, ASyncWithNothingToDoWritesNothing) {
  Add("Acme", "Draw");
  Add("Acme", "Paint");
  Add("Tools", "Sketch");
  // Lets anything still pending settle first, so the stamps are taken from a finished menu.
  ASSERT_EQ(host_.Run({"menu", "sync"}).status, 0);
  const std::vector<std::string> roots = {host_.data_home(), host_.config_home()};
  const auto before = Stamps(roots);
  const auto run = host_.Run({"--json", "menu", "sync"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(run.out.find("\"changed\": 0,"), std::string::npos) << run.out;
  EXPECT_EQ(Stamps(roots), before);
}

// The links stay as they are; the program they show the icon of is replaced.
TEST_F(HostMenuIcons, AReplacedProgramGivesItsEntriesItsNewIconAtTheNextSync) {
  Add("Acme", "Draw");
  const std::string entry = EntryOf("Draw");
  const std::string icon = KeyOf(entry, "Icon");
  const std::string program = host_.DrivePath("app/icons.dll");
  // The copy has the same bytes but is another file, renamed over the first. The new icon name
  // expected below therefore cannot come from the content alone.
  fs::copy_file(program, program + ".new");
  fs::rename(program + ".new", program);

  const auto run = host_.Run({"menu", "sync"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string now = KeyOf(entry, "Icon");
  EXPECT_NE(now, icon);
  EXPECT_FALSE(IconFiles(now).empty());
  EXPECT_TRUE(IconFiles(icon).empty()) << "the set of the program that is gone goes";
}

}  // namespace
}  // namespace tavlek::cli
