// One desktop menu per prefix: two prefixes holding the same shortcut each
// get an entry that starts their own; names that Wine's layout would join
// into one desktop-file ID get one each; entries move to their prefix's own
// space; and an entry that does not start its link, or names another Wine,
// is mended while one that is right is left as its writer made it.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "desktop_files.h"
#include "host_program.h"
#include "menu/desktop_file.h"

namespace tavlek::cli {
namespace {

namespace fs = std::filesystem;
using namespace testing::desktop;
using nlohmann::json;
using testing::Contains;
using testing::HostProgram;
using testing::ProgramRun;

// Runs the program on two prefixes that share one desktop menu, and checks where each entry lies,
// what it starts and whether a second sync finds anything left to change. The link's Windows path
// ties the steps together: shortcuts are added by group and item, and their entries are found
// again by the X-Tavlek-Link key. Whether a prefix uses Wine's layout or a space of its own
// depends on the ~/.wine link, which the tests set or remove before the sync that has to notice
// it.
constexpr char kProgramsWindows[] = "C:\\windows\\Start Menu\\Programs\\";

// Returns a map by value, so callers may index the result directly; a missing key reads as "".
std::map<std::string, std::string> KeysOf(const std::string& entry) {
  return menu::ReadDesktopEntryKeys(Read(entry));
}

class HostMenuPrefixes : public ::testing::Test {
 protected:
  // HOME points into the scratch root, so ~/.wine is a link the tests can make and remove. The
  // second prefix starts as bare folders.
  HostMenuPrefixes() {
    fs::create_directories(home_);
    fs::create_directories(second_ + "/drive_c/windows");
    host_.SetEnvironment("HOME", home_);
  }

  // The host's prefix, or with `prefix` another one; the same desktop menu.
  ProgramRun Run(std::vector<std::string> arguments, const std::string& prefix = "") {
    if (prefix.empty()) return host_.Run(arguments);
    // The option goes in front of the command. The list is the function's own copy, so the
    // caller's stays as it was.
    arguments.insert(arguments.begin(), {"--prefix", prefix});
    return host_.RunPlain(arguments);
  }
  json SyncReport(const std::string& prefix = "") {
    const ProgramRun run = Run({"--json", "menu", "sync"}, prefix);
    EXPECT_EQ(run.status, 0) << run.err << run.out;
    return json::parse(run.out);
  }
  std::vector<std::string> Entries() const { return FilesEndingIn(host_.data_home() + "/applications", ".desktop"); }
  std::vector<std::string> MenuFiles() const { return FilesEndingIn(host_.config_home(), ".menu"); }
  std::string EntryOf(const std::string& link) const {
    for (const std::string& entry : Entries()) {
      // An entry without the key gives "" and is passed over, so entries as Wine writes them are
      // not found until a sync has rewritten them.
      if (KeysOf(entry)["X-Tavlek-Link"] == link) return entry;
    }
    return "";
  }
  // Throws if ~/.wine is already there, so a test that wants another default must remove the link
  // first.
  void MakeDefault(const std::string& prefix) { fs::create_directory_symlink(prefix, home_ + "/.wine"); }

  // Must stay declared before the two paths below: members are initialized in this order, and both
  // call host_.root().
  HostProgram host_;
  const std::string home_ = host_.root() + "/home";
  const std::string second_ = host_.root() + "/second";
};

TEST_F(HostMenuPrefixes, TwoPrefixesWithTheSameShortcutEachStartTheirOwn) {
  if (!HaveTool("gio")) GTEST_SKIP() << "gio is missing (tools/install-deps installs it)";
  MakeDefault(host_.prefix());
  ASSERT_EQ(Run({"--menu", "add-item", "Acme", "Draw", "C:\\draw.exe"}).status, 0);
  ASSERT_EQ(Run({"--menu", "add-item", "Acme", "Draw", "C:\\draw.exe"}, second_).status, 0);
  const std::string link = std::string(kProgramsWindows) + "Acme\\Draw.lnk";
  ASSERT_EQ(Entries().size(), 2u);
  const std::string mine = host_.data_home() + "/applications/wine/Programs/Acme/Draw.desktop";
  ASSERT_TRUE(IsFile(mine)) << "~/.wine keeps Wine's layout";
  std::string other;
  // Keeps the entry that is not `mine`; with exactly two entries, that is the second prefix's.
  for (const std::string& entry : Entries()) other = entry == mine ? other : entry;
  EXPECT_EQ(KeysOf(other)["Name"], "Draw");
  const Launcher launcher(host_.root(), host_.data_home(), host_.config_home());
  // The launcher's answer is the prefix and then the link, a line each. Both entries carry the
  // same link, so the prefix line is what tells them apart.
  EXPECT_EQ(launcher.Launch(mine), Resolved(host_.prefix()) + "\n" + link + "\n");
  EXPECT_EQ(launcher.Launch(other), Resolved(second_) + "\n" + link + "\n");

  // The other prefix's submenu is named by its folder, below Wine's top menu.
  bool submenu = false;
  for (const std::string& file : FilesEndingIn(host_.data_home() + "/desktop-directories", ".directory")) {
    submenu = submenu || KeysOf(file)["Name"] == "second";
  }
  EXPECT_TRUE(submenu);
  EXPECT_EQ(DesktopToolComplaints(host_.data_home(), host_.config_home()), "");
}

TEST_F(HostMenuPrefixes, NamesThatAJoinMakesEqualGetEntriesAndMenuFilesOfTheirOwn) {
  // A desktop-file ID is the path below applications with "/" turned into "-". Acme/Tools/X,
  // Acme-Tools/X and Acme/Tools-X would all end in Acme-Tools-X.desktop, and the menu could show
  // just one. The fourth pair differs from the third in case alone.
  const std::pair<const char*, const char*> names[] = {
      {"Acme\\Tools", "X"}, {"Acme-Tools", "X"}, {"Acme", "Tools-X"}, {"acme", "tools-x"}};
  for (const auto& [group, item] : names) {
    const ProgramRun run = Run({"--menu", "add-item", group, item, "C:\\x.exe"}, second_);
    ASSERT_EQ(run.status, 0) << run.err;
  }
  // The library finds "acme" as "Acme": one link, one entry, spelt as on disk.
  ASSERT_EQ(Entries().size(), 3u);
  ASSERT_EQ(MenuFiles().size(), 3u);
  std::set<std::string> shown;
  for (const std::string& entry : Entries()) shown.insert(KeysOf(entry)["X-Tavlek-Link"]);
  EXPECT_EQ(shown, (std::set<std::string>{std::string(kProgramsWindows) + "Acme\\Tools\\X.lnk",
                                          std::string(kProgramsWindows) + "Acme-Tools\\X.lnk",
                                          std::string(kProgramsWindows) + "Acme\\Tools-X.lnk"}));
  EXPECT_EQ(DesktopToolComplaints(host_.data_home(), host_.config_home()), "");
  // The bytes are compared as well as the count, so a sync that rewrites files but reports 0 is
  // caught.
  const std::string before = Snapshot(host_.data_home()) + Snapshot(host_.config_home());
  EXPECT_EQ(SyncReport(second_).at("changed"), 0);
  EXPECT_EQ(Snapshot(host_.data_home()) + Snapshot(host_.config_home()), before);

  // In ~/.wine, Wine's layout but for names that hold "-".
  MakeDefault(second_);
  SyncReport(second_);
  EXPECT_EQ(Entries().size(), 3u);
  EXPECT_EQ(MenuFiles().size(), 3u);
  // One entry here and two under tavlek-default make up the three: Acme\Tools\X has no "-" of its
  // own, while Acme-Tools and Tools-X do.
  EXPECT_TRUE(IsFile(host_.data_home() + "/applications/wine/Programs/Acme/Tools/X.desktop"));
  EXPECT_EQ(FilesEndingIn(host_.data_home() + "/applications/wine/tavlek-default", ".desktop").size(), 2u);
  EXPECT_EQ(DesktopToolComplaints(host_.data_home(), host_.config_home()), "");
  EXPECT_EQ(SyncReport(second_).at("changed"), 0);
}

TEST_F(HostMenuPrefixes, EntriesOfTheDefaultLayoutMoveToTheirPrefixsOwnSpace) {
  // Written while the prefix was ~/.wine (as earlier versions wrote any prefix's).
  MakeDefault(second_);
  ASSERT_EQ(Run({"--menu", "add-item", "Acme", "Draw", "C:\\draw.exe"}, second_).status, 0);
  // Added without --menu, so the link is live but its entry is the one written by hand below.
  ASSERT_EQ(Run({"add-item", "Acme", "Paint", "C:\\paint.exe"}, second_).status, 0);
  const std::string wine_layout = host_.data_home() + "/applications/wine/Programs/Acme/";
  // Wine's own entry of a live link, with its menu file and folder file.
  Write(wine_layout + "Paint.desktop", "[Desktop Entry]\nName=Paint\nType=Application\nExec=env WINEPREFIX=\"" +
                                           second_ +
                                           "\" wine C:\\\\\\\\windows\\\\\\\\Start\\\\ Menu\\\\\\\\Programs"
                                           "\\\\\\\\Acme\\\\\\\\Paint.lnk\n");
  Write(host_.config_home() + "/menus/applications-merged/wine-Programs-Acme-Paint.menu",
        "<Menu><Name>Applications</Name><Menu><Name>wine-wine</Name><Directory>wine-wine.directory</Directory>"
        "<Menu><Name>wine-Programs-Acme</Name><Directory>wine-Programs-Acme.directory</Directory>"
        "<Include><Filename>wine-Programs-Acme-Paint.desktop</Filename></Include></Menu></Menu></Menu>\n");
  // Removes the link, not the prefix it points to. From here second_ is no longer the default, and
  // the next sync has to move its entries.
  fs::remove(home_ + "/.wine");

  SyncReport(second_);
  EXPECT_EQ(Entries().size(), 2u);
  EXPECT_FALSE(fs::exists(wine_layout)) << "nothing of the prefix stays in Wine's layout";
  EXPECT_EQ(MenuFiles().size(), 2u);
  EXPECT_FALSE(IsFile(host_.data_home() + "/desktop-directories/wine-Programs-Acme.directory"));
  EXPECT_NE(EntryOf(std::string(kProgramsWindows) + "Acme\\Draw.lnk"), "");
  // Found by its X-Tavlek-Link key, which the handwritten entry lacked: the sync wrote a new entry
  // instead of moving the old file as it was.
  EXPECT_NE(EntryOf(std::string(kProgramsWindows) + "Acme\\Paint.lnk"), "");
  EXPECT_EQ(SyncReport(second_).at("changed"), 0);
}

TEST_F(HostMenuPrefixes, EntriesThatDoNotStartTheirLinkOrNameAnotherWineAreMended) {
  MakeDefault(host_.prefix());
  // Without --menu no entries are made, so the three written below are the ones the sync meets.
  for (const char* item : {"Right", "Draw 50%", "Staging"}) {
    ASSERT_EQ(Run({"add-item", "Acme", item, "C:\\x.exe"}).status, 0);
  }
  const std::string folder = host_.data_home() + "/applications/wine/Programs/Acme/";
  // In the file a backslash of the Windows path stands as four and a space as two backslashes and
  // a space. Reading the string value halves them, and reading the Exec quoting leaves the plain
  // character. The item is inserted unchanged, so a name with a space must come already escaped.
  const auto wine_entry = [&](const std::string& wine, const std::string& item) {
    return "[Desktop Entry]\nName=" + item + "\nType=Application\nExec=env WINEPREFIX=\"" + host_.prefix() + "\" " +
           wine + " C:\\\\\\\\windows\\\\\\\\Start\\\\ Menu\\\\\\\\Programs\\\\\\\\Acme\\\\\\\\" + item + ".lnk\n";
  };
  const std::string right = wine_entry("wine", "Right");
  Write(folder + "Right.desktop", right);
  // In Exec a "%" opens a field code and a literal one is written "%%", so "50%.lnk" does not name
  // the link.
  Write(folder + "Draw 50%.desktop", wine_entry("wine", "Draw\\\\ 50%"));  // as Wine 8.0 writes "%"
  Write(folder + "Staging.desktop", wine_entry("wine-staging", "Staging"));

  const json report = SyncReport();
  std::size_t updated = 0;
  std::size_t files = 0;
  // Sums the files of every action, not just the updates, because "changed" is compared with that
  // total.
  for (const json& action : report.at("actions")) {
    updated += action.at("action") == "update" ? 1 : 0;
    files += action.at("files").size();
  }
  // "Draw 50%" and "Staging"; "Right" must not be among them.
  EXPECT_EQ(updated, 2u) << report.dump(1);
  EXPECT_EQ(report.at("changed"), files) << "each file written counts";
  EXPECT_EQ(Read(folder + "Right.desktop"), right) << "an entry that starts right stays as Wine wrote it";
  EXPECT_EQ(KeysOf(folder + "Draw 50%.desktop")["X-Tavlek-Link"], std::string(kProgramsWindows) + "Acme\\Draw 50%.lnk");
  // The spaces on both sides matter: "wine-staging" would match a search for "wine" alone.
  EXPECT_TRUE(Contains(KeysOf(folder + "Staging.desktop")["Exec"], " wine ")) << Read(folder + "Staging.desktop");
  EXPECT_EQ(SyncReport().at("changed"), 0);
}

}  // namespace
}  // namespace tavlek::cli
