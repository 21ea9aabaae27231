// The desktop menu end to end: the program with --menu, the files it leaves
// in a scratch XDG_DATA_HOME and XDG_CONFIG_HOME as the desktop's own tools
// read them (desktop-file-validate, xmllint, gio launch), and what delete,
// sync, remove and list do to ours, Wine's and other prefixes' entries.
#include <gtest/gtest.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "desktop_files.h"
#include "host_program.h"
#include "menu/entry_text.h"
#include "menu/icons/icon_image.h"

namespace tavlek::cli {
namespace {

namespace fs = std::filesystem;
using namespace testing::desktop;
using testing::Contains;
using testing::HostProgram;
using testing::ProgramRun;

// Ends in a backslash, so a group and an item can be appended directly.
constexpr char kProgramsWindows[] = "C:\\windows\\Start Menu\\Programs\\";

// The prefix is the user's default one (~/.wine, a link to it in a scratch
// home), which keeps Wine's layout.
class HostMenu : public ::testing::Test {
 protected:
  // The home folder must exist before the link can be made in it. The path helpers below count on
  // this link: they spell out the layout that the default prefix gets.
  HostMenu() {
    fs::create_directories(host_.root() + "/home");
    fs::create_directory_symlink(host_.prefix(), host_.root() + "/home/.wine");
    host_.SetEnvironment("HOME", host_.root() + "/home");
  }

  ProgramRun Run(const std::vector<std::string>& arguments) { return host_.Run(arguments); }

  // Entries lie in real folders, so "Acme/Draw.desktop" is found in
  // applications/wine/Programs/Acme. Menu and folder files lie flat, with the path in their names,
  // as in wine-Programs-Acme-Draw.menu.
  std::string Applications(const std::string& relative) const {
    return host_.data_home() + "/applications/wine/Programs/" + relative;
  }
  std::string MenuFile(const std::string& name) const {
    return host_.config_home() + "/menus/applications-merged/" + name;
  }
  std::string Directory(const std::string& name) const { return host_.data_home() + "/desktop-directories/" + name; }
  // Icon(32, "1A2B_gone.0") is icons/hicolor/32x32/apps/1A2B_gone.0.png below the data home.
  std::string Icon(int size, const std::string& name) const {
    const std::string n = std::to_string(size);
    return host_.data_home() + "/icons/hicolor/" + n + "x" + n + "/apps/" + name + ".png";
  }
  // Takes the first line that starts with the key and its "=", so that "Icon" does not match a
  // longer key. The value comes back still escaped, and a missing key, an empty value and a
  // missing line all look the same: "".
  std::string KeyOf(const std::string& entry, const std::string& key) const {
    std::istringstream lines(Read(entry));
    for (std::string line; std::getline(lines, line);) {
      if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
    }
    return "";
  }
  // An entry as Wine writes it, for a link of `prefix`.
  std::string WineEntry(const std::string& prefix, const std::string& link, const std::string& icon = "") const {
    std::string escaped;
    for (const char c : link) {
      escaped += c == '\\' ? "\\\\\\\\" : c == ' ' ? "\\\\ " : c == '$' ? "\\\\$" : std::string(1, c);
    }
    return "[Desktop Entry]\nName=x\nExec=env WINEPREFIX=\"" + prefix + "\" wine " + escaped +
           "\nType=Application\nStartupNotify=true\n" + (icon.empty() ? "" : "Icon=" + icon + "\n");
  }

  HostProgram host_;
};

TEST_F(HostMenu, EntriesOfAwkwardNamesPassTheDesktopToolsAndLaunchTheLink) {
  for (const char* tool : {"desktop-file-validate", "xmllint", "gio"}) {
    if (!HaveTool(tool)) GTEST_SKIP() << tool << " is missing (tools/install-deps installs it)";
  }
  // The names carry what the layers between menu and program treat specially: spaces, both a
  // shell's variables and backquotes, the % of Exec field codes, the ; of lists, and UTF-8. The
  // last literal is split because the d of "diteur" is a hex digit and would be read as part of
  // \x89.
  const std::pair<std::string, std::string> names[] = {
      {"Acme Tools", "Draw it now"},
      {"Quotes", "Bob's 'best'"},
      {"Shell", "$HOME `date` 50% done; %f"},
      {"Caf\xC3\xA9",
       "\xC3\x89"
       "diteur \xC3\xBC"},
  };
  for (const auto& [group, item] : names) {
    const ProgramRun run = Run({"--menu", "add-item", group, item, "C:\\windows\\notepad.exe /x", "--workdir",
                                "C:\\windows", "--hotkey", "ctrl+alt+d"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "") << "a shortcut with its entry is no reason to warn";
  }
  for (const std::string& file : FilesEndingIn(host_.data_home(), ".desktop")) {
    // The validator can print warnings and still exit with 0, so entries must also leave its
    // output empty.
    const auto [status, output] = Shell("desktop-file-validate " + ShellQuoted(file));
    EXPECT_EQ(status, 0) << file << "\n" << output;
    EXPECT_EQ(output, "") << file;
  }
  const auto directories = FilesEndingIn(host_.data_home(), ".directory");
  // Two folder files are shared by all the shortcuts, wine-wine and wine-Programs, and each of the
  // four groups adds its own.
  EXPECT_EQ(directories.size(), 2u + 4u);
  for (const std::string& file : directories) {
    const auto [status, output] = Shell("desktop-file-validate " + ShellQuoted(file));
    EXPECT_EQ(status, 0) << file << "\n" << output;
  }
  const auto menus = FilesEndingIn(host_.config_home(), ".menu");
  EXPECT_EQ(menus.size(), 4u);
  for (const std::string& file : menus) {
    const auto [status, output] = Shell("xmllint --noout " + ShellQuoted(file));
    EXPECT_EQ(status, 0) << file << "\n" << output;
  }

  // The checks so far only show that the files are well formed. Launching shows that the quoting
  // survives a real launcher.
  const Launcher launcher(host_.root(), host_.data_home(), host_.config_home());
  for (const auto& [group, item] : names) {
    SCOPED_TRACE(item);
    const std::string entry = Applications(group + "/" + item + ".desktop");
    ASSERT_TRUE(IsFile(entry));
    // The output must be exactly the prefix and then the link's Windows path, a line each. A lost
    // quote, an expanded $HOME or a dropped %f would change the second line.
    EXPECT_EQ(launcher.Launch(entry),
              Resolved(host_.prefix()) + "\n" + kProgramsWindows + group + "\\" + item + ".lnk\n");
  }
}

TEST_F(HostMenu, WithoutMenuNothingIsWrittenOutsideThePrefix) {
  ASSERT_EQ(Run({"add-item", "Acme", "Draw", "C:\\draw.exe"}).status, 0);
  ASSERT_EQ(Run({"replace-item", "Acme", "Draw", "Paint", "C:\\paint.exe"}).status, 0);
  // Not even an empty folder may appear, which a search for files would miss.
  EXPECT_FALSE(fs::exists(host_.data_home()));
  EXPECT_FALSE(fs::exists(host_.config_home()));
}

// No delete below passes --menu: the entries go because their shortcuts do. Files shared between
// entries stay until the last menu file that names them is gone, which the steps check one after
// another.
TEST_F(HostMenu, DeletingShortcutsAlwaysRemovesTheirEntriesAndWhatOnlyTheyUsed) {
  // Only Other\Notes is recorded here, so the uninstall at the end has just that one shortcut to
  // take back.
  const std::string log = host_.WriteFile("install.log", "");
  for (const char* item : {"Draw", "Paint"})
    ASSERT_EQ(Run({"--menu", "add-item", "Acme", item, "C:\\x.exe"}).status, 0);
  ASSERT_EQ(Run({"--menu", "--log", log, "add-item", "Other", "Notes", "C:\\x.exe"}).status, 0);
  ASSERT_EQ(Run({"--menu", "add-item", "Acme\\Extra", "Deep", "C:\\x.exe"}).status, 0);
  ASSERT_TRUE(IsFile(Applications("Acme/Extra/Deep.desktop")));

  ProgramRun run = Run({"delete-item", "Acme", "Draw"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(IsFile(Applications("Acme/Draw.desktop")));
  EXPECT_FALSE(IsFile(MenuFile("wine-Programs-Acme-Draw.menu")));
  EXPECT_TRUE(IsFile(Applications("Acme/Paint.desktop")));
  EXPECT_TRUE(IsFile(Directory("wine-Programs-Acme.directory"))) << "Paint's menu still names it";

  // Takes the nested group Acme\Extra along, with its entry and its folder file.
  run = Run({"delete-group", "Acme"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(IsFile(Applications("Acme/Paint.desktop")));
  EXPECT_FALSE(IsFile(Applications("Acme/Extra/Deep.desktop")));
  EXPECT_FALSE(IsFile(Directory("wine-Programs-Acme.directory")));
  EXPECT_FALSE(IsFile(Directory("wine-Programs-Acme-Extra.directory")));
  EXPECT_TRUE(IsFile(Directory("wine-Programs.directory"))) << "Other's menu still names it";

  run = Run({"uninstall", log});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(FilesEndingIn(host_.data_home(), ".desktop").size(), 0u);
  // With the last shortcut gone, the shared folder files must be gone as well, so both snapshots
  // are empty.
  EXPECT_EQ(Snapshot(host_.config_home()), "");
  EXPECT_EQ(Snapshot(host_.data_home()), "");
}

TEST_F(HostMenu, ARenameMovesTheEntryAndAChangeRewritesIt) {
  ASSERT_EQ(Run({"--menu", "add-item", "Acme", "Draw", "C:\\draw.exe"}).status, 0);
  ProgramRun run =
      Run({"--menu", "replace-item", "Acme", "Draw", "Paint", "C:\\paint.exe", "--workdir", "C:\\windows"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(IsFile(Applications("Acme/Draw.desktop")));
  EXPECT_FALSE(IsFile(MenuFile("wine-Programs-Acme-Draw.menu")));
  const std::string entry = Applications("Acme/Paint.desktop");
  // The window class is the file name of the link's target, so C:\paint.exe gives paint.exe. The
  // working folder C:\windows becomes the host path below drive_c.
  EXPECT_EQ(KeyOf(entry, "StartupWMClass"), "paint.exe");
  EXPECT_EQ(KeyOf(entry, "Path"), host_.prefix() + "/drive_c/windows");
  // Old and new name are the same here, so the entry is rewritten in place instead of moved.
  run = Run({"--menu", "replace-item", "Acme", "Paint", "Paint", "C:\\paint2.exe"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(KeyOf(entry, "StartupWMClass"), "paint2.exe");
}

// The words of an entry's Exec as a launcher splits them.
std::vector<std::string> ExecWords(const std::string& exec) {
  // An Exec that cannot be split gives an empty list, which no expected command line equals, so
  // the comparison fails without an exception.
  return menu::SplitExecValue(exec).value_or(std::vector<std::string>{});
}

// Each step adds a choice that overrides what the entry holds: first --wine, then TAVLEK_WINE,
// then the prefix's section in the config file. The order matters, since the earlier choices stay
// in place.
TEST_F(HostMenu, TheWineToRunIsKeptByEverySyncUntilTheChoiceChanges) {
  const std::string link = std::string(kProgramsWindows) + "Acme\\Draw.lnk";
  const std::string entry = Applications("Acme/Draw.desktop");
  // Builds the expected words around a Wine command: {"wine-staging", "-q"} becomes env,
  // WINEPREFIX=..., wine-staging, -q and the link. The list is taken by value, so it can be
  // changed here.
  const auto exec_with = [&](std::vector<std::string> wine) {
    wine.insert(wine.begin(), {"env", "WINEPREFIX=" + Resolved(host_.prefix())});
    wine.push_back(link);
    return wine;
  };
  // The single quotes keep the path with its space as one word, and --x is a second one.
  ASSERT_EQ(Run({"--menu", "--wine", "'/opt/my wine/bin/wine' --x", "add-item", "Acme", "Draw", "C:\\x.exe"}).status,
            0);
  EXPECT_EQ(ExecWords(KeyOf(entry, "Exec")), exec_with({"/opt/my wine/bin/wine", "--x"}));
  ASSERT_EQ(Run({"menu", "sync"}).status, 0);
  EXPECT_EQ(ExecWords(KeyOf(entry, "Exec")), exec_with({"/opt/my wine/bin/wine", "--x"})) << "kept: no choice named";

  // The two spaces must separate two words and not produce an empty one between them.
  host_.SetEnvironment("TAVLEK_WINE", "wine-staging  -q");
  ASSERT_EQ(Run({"menu", "sync"}).status, 0);
  EXPECT_EQ(ExecWords(KeyOf(entry, "Exec")), exec_with({"wine-staging", "-q"})) << "sync rewrites it";

  // The environment variable is still set, so this also shows that the config file's choice for
  // the prefix wins over it.
  Write(host_.config_home() + "/tavlek/config.toml",
        "[[prefix]]\npath = '" + host_.prefix() + "'\nwine = ['flatpak', 'run', 'org.winehq.Wine']\n");
  ASSERT_EQ(Run({"menu", "sync"}).status, 0);
  EXPECT_EQ(ExecWords(KeyOf(entry, "Exec")), exec_with({"flatpak", "run", "org.winehq.Wine"}));

  // An open quote in --wine is a usage error with status 2, even though the config file and the
  // environment both name a Wine that could be used.
  const ProgramRun refused = Run({"--wine", "'open", "menu", "sync"});
  EXPECT_EQ(refused.status, 2);
  EXPECT_TRUE(Contains(refused.err, "--wine 'open: a single quote is not closed")) << refused.err;
}

// Draw has a link but no entry, Paint and Gone have an entry but no link, and the remaining files
// belong to others. One sync must create the first, remove the next two with all that is theirs,
// and leave the others untouched.
TEST_F(HostMenu, SyncMakesMissingEntriesRemovesStaleOnesAndLeavesTheRestAlone) {
  ASSERT_EQ(Run({"add-item", "Acme", "Draw", "C:\\draw.exe"}).status, 0);
  ASSERT_EQ(Run({"--menu", "add-item", "Acme", "Paint", "C:\\paint.exe"}).status, 0);
  // Unlinked behind the program's back, because delete-item would have removed the entry too and
  // left nothing stale.
  ASSERT_EQ(::unlink((host_.DrivePath("windows/Start Menu/Programs/Acme/Paint.lnk")).c_str()), 0);
  // Wine's own stale entry of this prefix, with its icon and menu file.
  const std::string gone = std::string(kProgramsWindows) + "Old Stuff\\Gone.lnk";
  Write(Applications("Old Stuff/Gone.desktop"), WineEntry(host_.prefix(), gone, "1A2B_gone.0"));
  Write(MenuFile("wine-Programs-Old Stuff-Gone.menu"),
        "<Menu><Name>Applications</Name><Menu><Name>wine-wine</Name><Directory>wine-wine.directory</Directory>"
        "<Menu><Name>wine-Programs-Old Stuff</Name><Directory>wine-Programs-Old Stuff.directory</Directory>"
        "<Include><Filename>wine-Programs-Old Stuff-Gone.desktop</Filename></Include></Menu></Menu></Menu>\n");
  Write(Directory("wine-Programs-Old Stuff.directory"), "[Desktop Entry]\nType=Directory\nName=Old Stuff\n");
  Write(Icon(32, "1A2B_gone.0"), "png");
  // Another prefix's entry (its link gone too), and files of no Wine at all.
  Write(Applications("Acme/Elsewhere.desktop"), WineEntry("/somewhere/else", std::string(kProgramsWindows) + "X.lnk"));
  Write(host_.data_home() + "/applications/firefox.desktop", "[Desktop Entry]\nIcon=firefox\n");
  Write(Icon(32, "firefox"), "png");
  Write(host_.config_home() + "/menus/applications-merged/user-games.menu", "<Menu/>");
  // Taken after all the set-up, so that any difference after the dry run is the dry run's doing.
  const std::string before = Snapshot(host_.data_home()) + Snapshot(host_.config_home());

  ProgramRun run = Run({"--json", "menu", "sync", "--dry-run"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "\"action\": \"create\"")) << run.out;
  EXPECT_TRUE(Contains(run.out, "Paint.desktop")) << run.out;
  EXPECT_TRUE(Contains(run.out, "Gone.desktop")) << run.out;
  EXPECT_FALSE(Contains(run.out, "Elsewhere")) << run.out;
  EXPECT_EQ(Snapshot(host_.data_home()) + Snapshot(host_.config_home()), before) << "a dry run changes nothing";

  run = Run({"menu", "sync"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(IsFile(Applications("Acme/Draw.desktop")));
  EXPECT_FALSE(IsFile(Applications("Acme/Paint.desktop")));
  EXPECT_FALSE(IsFile(MenuFile("wine-Programs-Acme-Paint.menu")));
  EXPECT_FALSE(IsFile(Applications("Old Stuff/Gone.desktop")));
  EXPECT_FALSE(IsFile(MenuFile("wine-Programs-Old Stuff-Gone.menu")));
  EXPECT_FALSE(IsFile(Directory("wine-Programs-Old Stuff.directory")));
  EXPECT_FALSE(IsFile(Icon(32, "1A2B_gone.0")));
  EXPECT_TRUE(IsFile(Applications("Acme/Elsewhere.desktop")));
  EXPECT_EQ(Read(Icon(32, "firefox")), "png");
  EXPECT_EQ(Read(host_.data_home() + "/applications/firefox.desktop"), "[Desktop Entry]\nIcon=firefox\n");
  EXPECT_TRUE(IsFile(host_.config_home() + "/menus/applications-merged/user-games.menu"));

  // A second sync must find nothing to do: it reports no change, and both folders stay as they
  // were.
  const std::string synced = Snapshot(host_.data_home()) + Snapshot(host_.config_home());
  run = Run({"menu", "sync"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "changed 0 ")) << run.out;
  EXPECT_EQ(Snapshot(host_.data_home()) + Snapshot(host_.config_home()), synced);
}

TEST_F(HostMenu, ALinkThatCannotBeReadIsPassedOverWithTheReasonAndTheRestSynced) {
  ASSERT_EQ(Run({"add-item", "Acme", "Draw", "C:\\x.exe"}).status, 0);
  const std::string programs = host_.DrivePath("windows/Start Menu/Programs/Acme/");
  // The copy has the contents of a good link, so only the line break in its name can be the reason
  // to pass it over.
  fs::copy_file(programs + "Draw.lnk", programs + "Two\nlines.lnk");
  Write(programs + "Broken.lnk", "not a link");
  const ProgramRun run = Run({"menu", "sync"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "skip C:\\windows\\Start Menu\\Programs\\Acme\\Broken.lnk: not a readable shortcut"))
      << run.out;
  // Looks only for the part after the line break and so does not fix how the break itself is
  // printed.
  EXPECT_TRUE(Contains(run.out, "lines.lnk: not a readable shortcut")) << run.out;
  EXPECT_TRUE(IsFile(Applications("Acme/Draw.desktop")));
  EXPECT_EQ(FilesEndingIn(host_.data_home(), ".desktop").size(), 1u);
}

// The three shortcuts give one case each: link and entry is "ok", a link alone is "missing", an
// entry alone is "stale".
TEST_F(HostMenu, ListShowsEachEntryWithItsState) {
  ASSERT_EQ(Run({"--menu", "add-item", "Acme", "Kept", "C:\\x.exe"}).status, 0);
  ASSERT_EQ(Run({"add-item", "Acme", "Unlisted", "C:\\x.exe"}).status, 0);
  ASSERT_EQ(Run({"--menu", "add-item", "Acme", "Gone", "C:\\x.exe"}).status, 0);
  ASSERT_EQ(::unlink((host_.DrivePath("windows/Start Menu/Programs/Acme/Gone.lnk")).c_str()), 0);
  const ProgramRun run = Run({"--json", "menu", "list"});
  ASSERT_EQ(run.status, 0) << run.err;
  // Each part spans two lines of the JSON, which ties a state to its own link. That makes the test
  // depend on "link" following "state" and on the indentation. Backslashes are doubled once for
  // JSON and again for C++.
  for (const std::string& part :
       {std::string(
            "\"state\": \"ok\",\n      \"link\": \"C:\\\\windows\\\\Start Menu\\\\Programs\\\\Acme\\\\Kept.lnk\""),
        std::string("\"state\": \"missing\",\n      \"link\": \"C:\\\\windows\\\\Start "
                    "Menu\\\\Programs\\\\Acme\\\\Unlisted.lnk\""),
        std::string("\"state\": \"stale\",\n      \"link\": \"C:\\\\windows\\\\Start "
                    "Menu\\\\Programs\\\\Acme\\\\Gone.lnk\"")}) {
    EXPECT_TRUE(Contains(run.out, part)) << part << "\n" << run.out;
  }
}

TEST_F(HostMenu, RemoveTakesEveryEntryOfThisPrefixAndSyncThenTakesWinesOver) {
  ASSERT_EQ(Run({"--menu", "add-item", "Acme", "Draw", "C:\\x.exe"}).status, 0);
  ASSERT_EQ(Run({"add-item", "Acme", "Paint", "C:\\x.exe"}).status, 0);
  // An entry in Wine's form for a link that exists, so it is not stale and sync has no reason to
  // replace it.
  const std::string wines = WineEntry(host_.prefix(), std::string(kProgramsWindows) + "Acme\\Paint.lnk");
  Write(Applications("Acme/Paint.desktop"), wines);
  Write(Applications("Acme/Elsewhere.desktop"), WineEntry("/somewhere/else", "C:\\x.lnk"));

  ProgramRun run = Run({"menu", "sync"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "keep ")) << run.out;
  EXPECT_EQ(Read(Applications("Acme/Paint.desktop")), wines) << "a live entry that Wine wrote stays as it is";

  // Removal goes by prefix and not by who wrote the entry: ours and Wine's both go, and only the
  // one of /somewhere/else is left.
  run = Run({"menu", "remove"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(IsFile(Applications("Acme/Draw.desktop")));
  EXPECT_FALSE(IsFile(Applications("Acme/Paint.desktop")));
  EXPECT_TRUE(IsFile(Applications("Acme/Elsewhere.desktop")));
  EXPECT_EQ(FilesEndingIn(host_.config_home(), ".menu").size(), 0u);

  ASSERT_EQ(Run({"menu", "sync"}).status, 0);
  // Wine's form has no such key, so finding it shows that the new entry is ours. Sync could write
  // it only because remove had cleared the place.
  EXPECT_NE(KeyOf(Applications("Acme/Paint.desktop"), "X-Tavlek-Link"), "");
}

TEST_F(HostMenu, AMenuThatCannotBeWrittenLeavesTheShortcutAndSaysWhy) {
  // A plain file where the folder belongs makes every attempt to write an entry fail with "Not a
  // directory".
  Write(host_.data_home() + "/applications", "not a folder");
  ProgramRun run = Run({"--menu", "add-item", "Acme", "Draw", "C:\\x.exe"});
  // The status reports the failed menu, while the shortcut itself has been saved.
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(host_.Exists("windows/Start Menu/Programs/Acme/Draw.lnk"));
  EXPECT_TRUE(Contains(run.err, "warning: no desktop menu entry for C:\\windows\\Start Menu\\Programs\\Acme\\Draw.lnk"))
      << run.err;
  EXPECT_TRUE(Contains(run.err, "Not a directory")) << run.err;
  run = Run({"delete-item", "Acme", "Draw"});
  EXPECT_EQ(run.status, 0) << "without --menu the menu is no reason to fail: " << run.err;

  // A script goes on to its end: every shortcut lands, and then the status says so.
  const std::string script =
      host_.WriteFile("setup.tavlek", "add-item Acme One C:\\x.exe\nadd-item Acme Two C:\\x.exe\n");
  // Both lines of the script fail to get an entry. The second warning with its line number shows
  // that the first did not stop the run.
  run = Run({"--menu", "run", script});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(host_.Exists("windows/Start Menu/Programs/Acme/One.lnk"));
  EXPECT_TRUE(host_.Exists("windows/Start Menu/Programs/Acme/Two.lnk"));
  EXPECT_TRUE(Contains(run.err, "setup.tavlek:2: warning: no desktop menu entry")) << run.err;
}

// A place of ours that a link or the user's own file holds is not written
// over: add-item says so (exit 1 under --menu), sync fails with it, list
// shows it; nothing of it is removed with the entry.
TEST_F(HostMenu, APlaceOfOursHeldByALinkOrTheUsersFileIsSaidAndKept) {
  const std::string users_menu = "<Menu><Name>Applications</Name></Menu>\n";
  // The user's file has the very name that the menu file of Acme\Draw would get.
  Write(MenuFile("wine-Programs-Acme-Draw.menu"), users_menu);
  // An empty name gives the folder itself, which must exist before a link can be made in it.
  fs::create_directories(Directory(""));
  // The link points out of the data home, so writing through it would change a file that has
  // nothing to do with the menu.
  fs::create_symlink("/etc/hostname", Directory("wine-Programs-Acme.directory"));
  ProgramRun run = Run({"--menu", "add-item", "Acme", "Draw", "C:\\x.exe"});
  EXPECT_EQ(run.status, 1);
  // The entry is written all the same; only the files around it are missing, hence "incomplete" in
  // the warning.
  EXPECT_TRUE(IsFile(Applications("Acme/Draw.desktop")));
  EXPECT_TRUE(Contains(run.err, "warning: the desktop menu entry is incomplete: " +
                                    MenuFile("wine-Programs-Acme-Draw.menu") + " is another tool's file"))
      << run.err;
  EXPECT_TRUE(Contains(run.err, Directory("wine-Programs-Acme.directory") + " is a symbolic link")) << run.err;

  // Listing only reports the state and exits with 0, whereas sync, which should have put it right,
  // exits with 1.
  run = Run({"--json", "menu", "list"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "\"state\": \"held\"")) << run.out;
  run = Run({"menu", "sync"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.out + run.err, "held C:\\windows\\Start Menu\\Programs\\Acme\\Draw.lnk"))
      << run.out << run.err;

  ASSERT_EQ(Run({"delete-item", "Acme", "Draw"}).status, 0);
  EXPECT_FALSE(IsFile(Applications("Acme/Draw.desktop")));
  EXPECT_EQ(Read(MenuFile("wine-Programs-Acme-Draw.menu")), users_menu);
  EXPECT_TRUE(fs::is_symlink(Directory("wine-Programs-Acme.directory")));
  // With the shortcut deleted nothing needs the two held places any more, so they are no longer a
  // reason to fail.
  EXPECT_EQ(Run({"menu", "sync"}).status, 0);
}

// As deep as a group can go: 70 folders below the Programs folder.
TEST_F(HostMenu, AShortcutSeventyFoldersDeepGetsItsEntryAndLosesIt) {
  std::string group = "g";
  // Starts at 1 because the group already has its first folder: one and 69 more make 70.
  for (int i = 1; i < 70; ++i) group += "\\g";
  ASSERT_EQ(Run({"--menu", "add-item", group, "Deep", "C:\\x.exe"}).status, 0);
  std::string relative;
  for (int i = 0; i < 70; ++i) relative += "g/";
  EXPECT_TRUE(IsFile(Applications(relative + "Deep.desktop")));
  ProgramRun run = Run({"menu", "list"});
  EXPECT_TRUE(Contains(run.out, "ok C:\\windows")) << run.out;
  ASSERT_EQ(::unlink(host_.DrivePath("windows/Start Menu/Programs/" + relative + "Deep.lnk").c_str()), 0);
  run = Run({"menu", "sync"});
  EXPECT_EQ(run.status, 0) << run.err;
  // Every name ends in the empty string, so this counts all files in both folders, whatever their
  // kind.
  EXPECT_EQ(FilesEndingIn(host_.data_home(), "").size() + FilesEndingIn(host_.config_home(), "").size(), 0u)
      << Snapshot(host_.data_home()) << Snapshot(host_.config_home());
}

// -q leaves standard output empty for every command that writes or removes
// menu files, whatever it did; warnings and errors still reach standard error.
TEST_F(HostMenu, QuietIsQuietForEveryCommandThatChangesMenuFiles) {
  const std::string log = host_.WriteFile("install.log", "");
  // Puts -q before the command, checks the status and the empty output, and returns the run so
  // that a caller can look at its standard error.
  const auto quiet = [&](std::vector<std::string> arguments, int status = 0) {
    arguments.insert(arguments.begin(), "-q");
    const ProgramRun run = Run(arguments);
    EXPECT_EQ(run.status, status) << run.err;
    EXPECT_EQ(run.out, "");
    return run;
  };
  const auto entries = [&] { return FilesEndingIn(host_.data_home(), ".desktop").size(); };
  for (const char* item : {"Draw", "Paint", "Notes", "Old"}) {
    quiet({"--menu", "--log", log, "add-item", "Acme\\Tools", item, "C:\\x.exe"});
  }
  ASSERT_EQ(entries(), 4u);
  quiet({"delete-item", "Acme\\Tools", "Draw"});
  // Without --menu a rename removes the old name's entry but makes none for the new name. Of the
  // four entries Notes and Old are left until the sync below adds Brush's.
  quiet({"--log", log, "replace-item", "Acme\\Tools", "Paint", "Brush", "C:\\x.exe"});
  EXPECT_EQ(entries(), 2u) << "Draw's and Paint's went";
  quiet({"menu", "sync"});
  EXPECT_EQ(entries(), 3u) << "Brush's came";
  // Notes goes through a script, which leaves Brush and Old. The uninstall must take both,
  // including Brush, whose name entered the log with the rename.
  quiet({"run", host_.WriteFile("tidy.tavlek", "delete-item Acme\\Tools Notes\n")});
  quiet({"uninstall", log});
  EXPECT_EQ(entries(), 0u);
  // Builds the menu anew so that delete-group and menu remove each have an entry to take.
  quiet({"--menu", "add-item", "Acme", "Draw", "C:\\x.exe"});
  quiet({"--menu", "add-item", "Acme\\Sub", "Paint", "C:\\x.exe"});
  quiet({"delete-group", "Acme\\Sub"});
  quiet({"menu", "remove"});
  EXPECT_EQ(entries(), 0u);

  // The shortcut is still saved and the status is 0, so the refused hotkey shows only as a
  // warning.
  ProgramRun run = quiet({"add-item", "Acme", "Hot", "C:\\x.exe", "--hotkey", "CTRL+F5"});
  EXPECT_TRUE(Contains(run.err, "tavlek: warning: the hotkey \"CTRL+F5\" is refused")) << run.err;
  // No such item exists, so the command fails with 1, and its message must get through in spite of
  // -q.
  run = quiet({"delete-item", "Acme", "Gone"}, 1);
  EXPECT_TRUE(Contains(run.err, "tavlek: cannot delete item \"Gone\"")) << run.err;
}

// The option stands before `run` and must reach each line of the script, including the one with a
// nested group.
TEST_F(HostMenu, ScriptsRunUnderMenuGiveEveryShortcutItsEntry) {
  const std::string script =
      host_.WriteFile("setup.tavlek", "add-item Acme One C:\\x.exe\nadd-item 'Acme\\Tools' Two C:\\x.exe\n");
  const ProgramRun run = Run({"--menu", "run", script});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(IsFile(Applications("Acme/One.desktop")));
  EXPECT_TRUE(IsFile(Applications("Acme/Tools/Two.desktop")));
  EXPECT_TRUE(IsFile(MenuFile("wine-Programs-Acme-Tools-Two.menu")));
}

TEST_F(HostMenu, IconsComeFromTheLinksIconResourceInEverySizeItHolds) {
  const std::string dll = TAVLEK_TEST_ICON_DLL;
  if (dll.empty()) GTEST_SKIP() << "no i686-w64-mingw32 windres and gcc: the test DLL was not built";
  fs::create_directories(host_.DrivePath("app"));
  fs::copy_file(dll, host_.DrivePath("app/icons.dll"));
  // The length is given because the bytes start with a NUL, at which a plain literal would end and
  // yield an empty string.
  Write(host_.DrivePath("app/broken.ico"), std::string("\0\0\1\0\1\0", 6) + std::string(16, '\x7F'));

  ProgramRun run = Run({"--menu", "add-item", "Acme", "Draw", "C:\\app\\draw.exe", "--icon", "C:\\app\\icons.dll"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string entry = Applications("Acme/Draw.desktop");
  const std::string icon = KeyOf(entry, "Icon");
  ASSERT_NE(icon, "");
  // Decoding each file shows that the picture really has the size its folder promises, not just
  // that a file is there.
  for (int size : {16, 32, 48, 256}) {
    SCOPED_TRACE(size);
    const std::string png = Read(Icon(size, icon));
    const auto image =
        menu::icons::DecodePng(menu::icons::ByteView(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, size);
    EXPECT_EQ(image->height, size);
  }
  // On Windows a negative icon index names a resource by its ID, while others count from 0. The
  // old set must go in the same step, since the rewritten entry was the only one to use it.
  run = Run({"--menu", "replace-item", "Acme", "Draw", "Draw", "C:\\app\\draw.exe", "--icon", "C:\\app\\icons.dll",
             "--icon-index", "-5"});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string other = KeyOf(entry, "Icon");
  EXPECT_NE(other, icon) << "another icon of the file, another set";
  EXPECT_TRUE(IsFile(Icon(24, other)));
  EXPECT_FALSE(IsFile(Icon(16, icon))) << "the set no entry names any more goes";

  // An icon that cannot be read costs the entry its Icon line but is no error, and the set used
  // before is still cleaned up.
  run = Run({"--menu", "replace-item", "Acme", "Draw", "Draw", "C:\\app\\draw.exe", "--icon", "C:\\app\\broken.ico"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(KeyOf(entry, "Icon"), "") << "no icon, and the entry is still written";
  EXPECT_TRUE(IsFile(entry));
  EXPECT_FALSE(IsFile(Icon(24, other)));

  // Gives the entry an icon again, so that the delete below has a set to remove.
  ASSERT_EQ(Run({"--menu", "replace-item", "Acme", "Draw", "Draw", "C:\\app\\draw.exe", "--icon", "C:\\app\\icons.dll",
                 "--icon-index", "2"})
                .status,
            0);
  EXPECT_TRUE(IsFile(Icon(64, KeyOf(entry, "Icon"))));
  ASSERT_EQ(Run({"delete-item", "Acme", "Draw"}).status, 0);
  EXPECT_EQ(FilesEndingIn(host_.data_home() + "/icons", ".png").size(), 0u);
}

}  // namespace
}  // namespace tavlek::cli
