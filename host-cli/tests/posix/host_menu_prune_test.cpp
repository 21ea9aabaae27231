// menu prune over a desktop menu that holds entries of a prefix removed with
// rm -rf (ours and Wine's, its file-type entry, icons, menu and folder
// files), of an unreachable prefix, of a living one, and entries whose
// WINEPREFIX no prefix can be below ("/", relative, ".."), and a symbolic
// link to a gone prefix's entry, which is never followed.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "desktop_files.h"
#include "host_program.h"

namespace tavlek::cli {
namespace {

namespace fs = std::filesystem;
using namespace testing::desktop;
using nlohmann::json;
using testing::HostProgram;
using testing::ProgramRun;

// Both strings go in as they are, so a caller must escape `exec_tail` for a desktop entry itself.
// With an empty `icon` the Icon line is left out altogether rather than written empty.
std::string WineShapedEntry(const std::string& prefix, const std::string& exec_tail, const std::string& icon = "") {
  return "[Desktop Entry]\nName=x\nType=Application\nExec=env WINEPREFIX=\"" + prefix + "\" wine " + exec_tail + "\n" +
         (icon.empty() ? "" : "Icon=" + icon + "\n");
}

class HostMenuPrune : public ::testing::Test {
 protected:
  HostMenuPrune() { host_.SetEnvironment("HOME", host_.root() + "/home"); }

  // Runs prune with --json over the whole menu, naming no prefix, and returns the parsed report.
  // The status check is an EXPECT because an ASSERT cannot return from a function with a value;
  // output that is not JSON makes parse throw, which fails the test too.
  json Prune(const std::vector<std::string>& options = {}) {
    std::vector<std::string> arguments = {"--json", "menu", "prune"};
    arguments.insert(arguments.end(), options.begin(), options.end());
    const ProgramRun run = host_.RunPlain(arguments);
    EXPECT_EQ(run.status, 0) << run.err << run.out;
    return json::parse(run.out);
  }
  // One string over both XDG folders, so comparing two states catches a change in either of them.
  std::string State() const { return Snapshot(host_.data_home()) + Snapshot(host_.config_home()); }
  std::string Applications(const std::string& relative) const {
    return host_.data_home() + "/applications/" + relative;
  }

  HostProgram host_;
};

// The menu is built first, then the prefixes are removed, and only then prune runs: dry, for real,
// once more to find nothing, and last with --unreachable. Each run relies on what the one before
// it left.
TEST_F(HostMenuPrune, EntriesOfGonePrefixesGoAndEverythingElseStays) {
  const std::string gone = host_.root() + "/gone-prefix";
  // add-item needs a prefix to write into, so this one starts with a drive_c and is deleted only
  // after its entry exists.
  fs::create_directories(gone + "/drive_c/windows");
  ASSERT_EQ(host_.RunPlain({"--prefix", gone, "--menu", "add-item", "Acme", "Draw", "C:\\x.exe"}).status, 0);
  ASSERT_EQ(host_.Run({"--menu", "add-item", "Acme", "Draw", "C:\\x.exe"}).status, 0);  // a living prefix's
  const std::string wines = host_.root() + "/wines-prefix";
  fs::create_directories(wines + "/drive_c");
  // Eight backslashes here are four in the file. Unescaping the entry's value and then its Exec
  // halves them twice, which leaves C:\Old\Gone.lnk.
  Write(Applications("wine/Programs/Old/Gone.desktop"),
        WineShapedEntry(wines, "C:\\\\\\\\Old\\\\\\\\Gone.lnk", "1A2B_gone.0"));
  // A file-type entry names no link and lies beside the wine folder, not in it. Only the
  // WINEPREFIX in its Exec ties it to the prefix.
  Write(Applications("wine-extension-txt.desktop"),
        "[Desktop Entry]\nType=Application\nName=Text\nMimeType=text/plain;\nExec=env WINEPREFIX=\"" + wines +
            "\" wine start /ProgIDOpen txtfile %f\nNoDisplay=true\n");
  Write(host_.data_home() + "/icons/hicolor/32x32/apps/1A2B_gone.0.png", "png");
  // The menu file reaches its entry by the path below applications with dashes for slashes:
  // wine/Programs/Old/Gone.desktop becomes wine-Programs-Old-Gone.desktop. The folder file written
  // next is named here as well.
  Write(host_.config_home() + "/menus/applications-merged/wine-Programs-Old-Gone.menu",
        "<Menu><Name>Applications</Name><Menu><Name>wine-wine</Name><Directory>wine-wine.directory</Directory>"
        "<Menu><Name>wine-Programs-Old</Name><Directory>wine-Programs-Old.directory</Directory>"
        "<Include><Filename>wine-Programs-Old-Gone.desktop</Filename></Include></Menu></Menu></Menu>\n");
  Write(host_.data_home() + "/desktop-directories/wine-Programs-Old.directory", "[Desktop Entry]\nType=Directory\n");
  // Not even the folder that would hold this prefix exists, as with a disk that is not mounted.
  // The parent of `gone` is still there, and that is the difference between "keep" and "prune"
  // below.
  const std::string unreachable = host_.root() + "/unmounted/disk/prefix";
  Write(Applications("wine/Programs/Far.desktop"), WineShapedEntry(unreachable, "C:\\\\\\\\Far.lnk"));
  // The refused values hold slashes and cannot be file names, so a hash of each one names its
  // entry.
  for (const char* refused : {"/", "relative/prefix", "/tmp/../tmp/x"}) {
    Write(Applications(std::string("wine/Programs/refused-") + std::to_string(std::hash<std::string>()(refused)) +
                       ".desktop"),
          WineShapedEntry(refused, "C:\\\\\\\\x.lnk"));
  }
  Write(Applications("firefox.desktop"), "[Desktop Entry]\nName=Firefox\nType=Application\nExec=firefox %u\n");
  // The target lies outside the applications folder, and its text names a prefix that is about to
  // go. Were the link followed, this file would qualify for removal.
  const std::string elsewhere = host_.root() + "/elsewhere/kept.desktop";
  Write(elsewhere, WineShapedEntry(wines, "C:\\\\\\\\k.lnk"));
  fs::create_symlink(elsewhere, Applications("wine/Programs/Old/link.desktop"));
  fs::remove_all(gone);
  fs::remove_all(wines + "/drive_c");  // a folder without drive_c is no prefix any more

  const std::string before = State();
  // The dry run has to come before the real one, which removes the very files that the two reports
  // are compared on.
  const json dry = Prune({"--dry-run"});
  EXPECT_EQ(State(), before) << "a dry run changes nothing";
  const json done = Prune();
  EXPECT_EQ(done.at("removed").size(), dry.at("removed").size());
  // Looking up a prefix that the report leaves out gives an empty string, which equals neither
  // "prune" nor "keep", so a missing prefix fails as well. The living prefix is checked with
  // count, since [] would insert it.
  std::map<std::string, std::string> actions;
  for (const json& prefix : done.at("prefixes")) actions[prefix.at("prefix")] = prefix.at("action");
  EXPECT_EQ(actions[gone], "prune");
  EXPECT_EQ(actions[wines], "prune");
  EXPECT_EQ(actions[unreachable], "keep");
  EXPECT_EQ(actions["/"], "keep");
  EXPECT_EQ(actions["relative/prefix"], "keep");
  EXPECT_EQ(actions["/tmp/../tmp/x"], "keep");
  EXPECT_EQ(actions.count(host_.prefix()), 0u) << "a living prefix is no business of prune";

  EXPECT_FALSE(IsFile(Applications("wine/Programs/Old/Gone.desktop")));
  EXPECT_FALSE(IsFile(Applications("wine-extension-txt.desktop")));
  EXPECT_FALSE(IsFile(host_.data_home() + "/icons/hicolor/32x32/apps/1A2B_gone.0.png"));
  EXPECT_FALSE(IsFile(host_.config_home() + "/menus/applications-merged/wine-Programs-Old-Gone.menu"));
  EXPECT_FALSE(IsFile(host_.data_home() + "/desktop-directories/wine-Programs-Old.directory"));
  EXPECT_TRUE(IsFile(Applications("wine/Programs/Far.desktop")));
  EXPECT_TRUE(IsFile(Applications("firefox.desktop")));
  EXPECT_TRUE(IsFile(Applications("wine/Programs/Old/link.desktop")));
  EXPECT_EQ(Read(elsewhere), WineShapedEntry(wines, "C:\\\\\\\\k.lnk")) << "a link is never followed";
  // The living prefix's entry, its menu file and its folder files stay.
  std::size_t living = 0;
  // The living and the gone prefix both had an Acme\Draw, so the survivor is told by the prefix
  // path in its text and not by its file name.
  for (const std::string& entry : FilesEndingIn(Applications("wine"), ".desktop")) {
    living += Read(entry).find(host_.prefix()) != std::string::npos ? 1 : 0;
  }
  EXPECT_EQ(living, 1u);
  EXPECT_EQ(FilesEndingIn(host_.config_home(), ".menu").size(), 1u);
  // The removed file-type entry had a MimeType line, which is what update-desktop-database
  // indexes. Without that tool there is no refresh to expect.
  if (HaveTool("update-desktop-database")) {
    EXPECT_EQ(done.at("mime_cache"), "refreshed");
  }

  EXPECT_EQ(Prune().at("removed").size(), 0u) << "nothing is left to prune";
  // The option gives up the unreachable prefix's entry. A count of exactly one also shows that the
  // refused WINEPREFIX values stay kept under it.
  const json far = Prune({"--unreachable"});
  EXPECT_FALSE(IsFile(Applications("wine/Programs/Far.desktop")));
  EXPECT_EQ(far.at("removed").size(), 1u);
}

// Entries that Wine's own menu builder wrote, for a link a program saved
// through Wine's shell link object in a prefix made by wineboot: after
// rm -rf of the prefix, prune takes them with their icons, menu and folder
// files; an unreachable prefix's entry stays.
TEST_F(HostMenuPrune, WinesOwnEntriesOfAPrefixRemovedWithRmGo) {
  // The helper's path is set at build time and is empty when the helper was not built.
  if (!HaveTool("wine") || std::string(TAVLEK_WINE_LINKS_EXE).empty()) {
    GTEST_SKIP() << "needs wine and MinGW (tools/install-deps installs both)";
  }
  const std::string prefix = host_.root() + "/real";
  // `env` covers a single command, so this text is repeated before each Wine call in the chain
  // below, and its trailing space separates the two. USER must match the users\someone folder in
  // `link`.
  const std::string environment = "env HOME=" + ShellQuoted(host_.root() + "/home") +
                                  " USER=someone XDG_DATA_HOME=" + ShellQuoted(host_.data_home()) +
                                  " XDG_CONFIG_HOME=" + ShellQuoted(host_.config_home()) +
                                  " WINEPREFIX=" + ShellQuoted(prefix) +
                                  " WINEDLLOVERRIDES=winedbg.exe=d WINEDEBUG=-all DISPLAY= ";
  const std::string link =
      "C:\\users\\someone\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Acme\\Draw.lnk";
  fs::create_directories(host_.root() + "/home");
  // wineserver -w returns once the prefix's processes have ended. Without the last one the menu
  // builder could still be writing while the entry is looked for.
  const auto [made, made_output] =
      Shell(environment + "wineboot --init && " + environment + "wineserver -w && mkdir -p " +
            ShellQuoted(prefix + "/drive_c/users/someone/AppData/Roaming/Microsoft/Windows/"
                                 "Start Menu/Programs/Acme") +
            " && " + environment + "wine " + ShellQuoted(TAVLEK_WINE_LINKS_EXE) + " save " + ShellQuoted(link) +
            " 'C:\\windows\\notepad.exe' && " + environment + "wineserver -w");
  // Runs before the first ASSERT, so that a failed chain leaves no Wine process behind. Its status
  // is ignored, as there may be no server left to stop.
  Shell(environment + "wineserver -k");
  ASSERT_EQ(made, 0) << made_output;
  const std::string entry = Applications("wine/Programs/Acme/Draw.desktop");
  ASSERT_TRUE(IsFile(entry)) << "Wine's menu builder wrote no entry";
  // Makes sure that Wine really names the prefix in the quoted form that WineShapedEntry imitates.
  ASSERT_NE(Read(entry).find("WINEPREFIX=\"" + prefix + "\""), std::string::npos) << Read(entry);
  const std::string far = host_.root() + "/unmounted/disk/prefix";
  Write(Applications("wine/Programs/Far.desktop"), WineShapedEntry(far, "C:\\\\Far.lnk"));
  fs::remove_all(prefix);

  const json report = Prune();
  EXPECT_FALSE(IsFile(entry));
  // Nothing but Wine wrote icons, menus or folder files in this test, so the three lists must be
  // empty and not just shorter.
  EXPECT_TRUE(FilesEndingIn(host_.data_home() + "/icons", ".png").empty()) << "its icons went with it";
  EXPECT_TRUE(FilesEndingIn(host_.config_home(), ".menu").empty());
  EXPECT_TRUE(FilesEndingIn(host_.data_home() + "/desktop-directories", ".directory").empty());
  EXPECT_TRUE(IsFile(Applications("wine/Programs/Far.desktop"))) << "an unreachable prefix's entry stays";
  EXPECT_EQ(Prune().at("removed").size(), 0u);
}

}  // namespace
}  // namespace tavlek::cli
