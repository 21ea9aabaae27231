// The prefixes command over a scratch home that holds every layout of
// prefixes it knows, a Steam library named only by libraryfolders.vdf, and
// what must not be taken for a prefix: one without drive_c, files, symbolic
// link loops, and a configuration and entries that name "/", a FIFO, a
// relative path and "..".
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>

#include "host_program.h"

namespace tavlek::cli {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using testing::Contains;
using testing::HostProgram;
using testing::ProgramRun;

// Takes a full path and makes the folders above it first, because ofstream does not make them and
// would lose the text without a word. A file that is there already is replaced.
void Write(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  std::ofstream(path, std::ios::binary) << text;
}

// A prefix as Wine leaves it: drive_c and the registry files.
void MakePrefix(const std::string& folder) {
  // drive_c is what counts: Games/NoDrive in the first test has a system.reg too, but no drive_c,
  // and must not be listed.
  fs::create_directories(folder + "/drive_c/windows");
  Write(folder + "/system.reg", "WINE REGISTRY Version 2\n");
  Write(folder + "/user.reg", "WINE REGISTRY Version 2\n");
}

// The command goes into the file as given, so callers write the format's escapes themselves. The
// X-Tavlek-Link key that `ours` adds is what gives a prefix known only from its entry menu = true:
// compare ours-deleted with deleted.
void WriteEntry(const std::string& file, const std::string& exec, bool ours = false) {
  Write(file,
        "[Desktop Entry]\nName=x\nType=Application\nExec=" + exec + "\n" + (ours ? "X-Tavlek-Link=C:\\\\x.lnk\n" : ""));
}

// What one element of the listing should say. wine comes last with a default, so that a row may
// leave it out and expect plain wine.
struct Expected {
  std::string label;
  std::vector<std::string> found_in;
  std::string state;
  bool menu;
  std::vector<std::string> wine = {"wine"};
};

// Every run gets a HOME inside the scratch folder, so the default .wine and each "~" in the
// configuration lead there and not to the prefixes of whoever runs the tests.
class HostPrefixes : public ::testing::Test {
 protected:
  HostPrefixes() { host_.SetEnvironment("HOME", home_); }

  json Listing(std::vector<std::string> arguments = {}, ProgramRun* kept = nullptr) {
    arguments.insert(arguments.begin(), {"--json", "prefixes"});
    // RunPlain, because this command looks for prefixes itself and is given none. Spawn hands on
    // this process's environment, so a WINEPREFIX exported in the tester's shell is blanked here.
    // The empty input and the 60 only fill the places before the environment.
    const ProgramRun run = host_.RunPlain(arguments, {"", 60, {"WINEPREFIX=", "TAVLEK_WINE="}});
    // EXPECT and not ASSERT, which returns without a value and so cannot stand in a function that
    // returns json. The run is kept before parsing, since parse throws on output that is no JSON.
    EXPECT_EQ(run.status, 0) << run.err;
    if (kept != nullptr) *kept = run;
    return json::parse(run.out);
  }

  // Must be declared before home_ and data_: members are built in the order of declaration, and
  // both take their paths from it.
  HostProgram host_;
  const std::string home_ = host_.root() + "/home";
  const std::string data_ = host_.data_home();
};

TEST_F(HostPrefixes, EveryLayoutIsFoundOnceAndNothingElseIsTakenForAPrefix) {
  MakePrefix(home_ + "/.wine");
  MakePrefix(data_ + "/wineprefixes/office");
  MakePrefix(data_ + "/bottles/bottles/Work");
  MakePrefix(home_ + "/.var/app/com.usebottles.bottles/data/bottles/bottles/Flat");
  MakePrefix(home_ + "/Games/Solitaire");
  MakePrefix(home_ + "/Games/Heroic/Prefixes/Quake");
  MakePrefix(home_ + "/.PlayOnLinux/wineprefix/Notepad");
  MakePrefix(data_ + "/Steam/steamapps/compatdata/228980/pfx");
  fs::create_directories(home_ + "/.steam");
  // The table below has this library under data_ alone, so a listing by way of the link would turn
  // up as a path too many.
  fs::create_directory_symlink(data_ + "/Steam", home_ + "/.steam/steam");  // one library, two names
  const std::string disk = host_.root() + "/disk2/SteamLibrary";
  MakePrefix(disk + "/steamapps/compatdata/4000/pfx");
  // disk2 lies outside the home and data folders, so its path here is what leads to it. Library 0
  // is the one found anyway and must add nothing.
  Write(data_ + "/Steam/steamapps/libraryfolders.vdf",
        "\"libraryfolders\"\n{\n\t\"0\"\n\t{\n\t\t\"path\"\t\t\"" + data_ +
            "/Steam\"\n\t\t\"apps\" { \"228980\" \"1\" }\n\t}\n\t\"1\"\n\t{\n\t\t\"path\"\t\t\"" + disk +
            "\"\n\t}\n}\n");
  // No prefixes: without drive_c, a file, a link to itself, a link up.
  Write(home_ + "/Games/NoDrive/system.reg", "");
  Write(home_ + "/Games/notes.txt", "");
  Write(data_ + "/wineprefixes/plain", "");
  fs::create_symlink("loop", home_ + "/Games/loop");
  // Leads from Games back to the home folder, so a walk that followed links would come to Games
  // again by Games/up/Games.
  fs::create_directory_symlink("..", home_ + "/Games/up");
  // Opening a FIFO to read waits for a writer, so a program that tried to read this one would hang
  // until the run's time limit. The configuration names it as ~/fifo.
  ASSERT_EQ(::mkfifo((home_ + "/fifo").c_str(), 0600), 0);
  // Quake is named with a slash at its end and must still join the folder found under Heroic,
  // lending it a label, a menu and a wine. The last two are both missing but differ: the home
  // folder that would hold old-prefix is there, so it is gone, while the folder unmounted is
  // missing as well, so its prefix is unreachable.
  Write(host_.config_home() + "/tavlek/config.toml",
        "[[prefix]]\npath = '/'\n"
        "[[prefix]]\npath = '~/fifo'\n"
        "[[prefix]]\npath = '~/Games/Heroic/Prefixes/Quake/'\nlabel = 'Quake Champions'\nmenu = true\n"
        "wine = ['flatpak', 'run', 'org.winehq.Wine']\n"
        "[[prefix]]\npath = '~/old-prefix'\n"
        "[[prefix]]\npath = '" +
            host_.root() + "/unmounted/prefix'\n");
  const std::string apps = data_ + "/applications/wine/Programs/";
  // Eight backslashes here are four in the file; the entry's string escapes halve them and the
  // quoting of Exec halves them again, which leaves C:\a.lnk.
  WriteEntry(apps + "a.desktop", "env WINEPREFIX=\"" + home_ + "/.wine\" wine-stable C:\\\\\\\\a.lnk");
  WriteEntry(apps + "b.desktop", "env WINEPREFIX=\"" + home_ + "/deleted\" wine C:\\\\\\\\b.lnk");
  WriteEntry(apps + "c.desktop", "env WINEPREFIX=" + home_ + "/ours-deleted wine C:\\\\\\\\c.lnk", true);
  WriteEntry(apps + "root.desktop", "env WINEPREFIX=/ wine C:\\\\\\\\r.lnk");
  WriteEntry(apps + "tilde.desktop", "env WINEPREFIX=~/.wine wine C:\\\\\\\\t.lnk");
  // This would resolve to the same .wine that a.desktop names, yet it must be refused for its ".."
  // and not tidied up.
  WriteEntry(apps + "dots.desktop", "env WINEPREFIX=" + home_ + "/Games/../.wine wine C:\\\\\\\\d.lnk");
  WriteEntry(data_ + "/applications/firefox.desktop", "firefox %u");

  ProgramRun run;
  const json listed = Listing({}, &run);
  // The order within found_in is checked too. Two rows are found in two ways: .wine is the default
  // and is named by a.desktop, which also gives it wine-stable, and Quake is in Heroic's folder
  // and in the configuration.
  std::map<std::string, Expected> expected = {
      {home_ + "/.wine", {".wine", {"default", "entries"}, "present", true, {"wine-stable"}}},
      {data_ + "/wineprefixes/office", {"office", {"wineprefixes"}, "present", true}},
      {data_ + "/bottles/bottles/Work", {"Work", {"bottles"}, "present", false}},
      {home_ + "/.var/app/com.usebottles.bottles/data/bottles/bottles/Flat",
       {"Flat", {"bottles-flatpak"}, "present", false}},
      {home_ + "/Games/Solitaire", {"Solitaire", {"games"}, "present", false}},
      {home_ + "/Games/Heroic/Prefixes/Quake",
       {"Quake Champions", {"heroic", "config"}, "present", true, {"flatpak", "run", "org.winehq.Wine"}}},
      {home_ + "/.PlayOnLinux/wineprefix/Notepad", {"Notepad", {"playonlinux"}, "present", false}},
      {data_ + "/Steam/steamapps/compatdata/228980/pfx", {"Steam 228980", {"steam"}, "present", false}},
      {disk + "/steamapps/compatdata/4000/pfx", {"Steam 4000", {"steam"}, "present", false}},
      {home_ + "/old-prefix", {"old-prefix", {"config"}, "gone", true}},
      {host_.root() + "/unmounted/prefix", {"prefix", {"config"}, "unreachable", true}},
      {home_ + "/deleted", {"deleted", {"entries"}, "gone", false}},
      {home_ + "/ours-deleted", {"ours-deleted", {"entries"}, "gone", true}},
  };
  std::map<std::string, Expected> found;
  for (const json& prefix : listed.at("prefixes")) {
    found[prefix.at("path")] = {prefix.at("label"), prefix.at("found_in"), prefix.at("state"), prefix.at("menu"),
                                prefix.at("wine")};
    EXPECT_EQ(prefix.at("exists"), prefix.at("state") == "present");
    EXPECT_EQ(prefix.contains("programs"), prefix.at("state") == "present") << prefix;
  }
  for (const auto& [path, want] : expected) {
    SCOPED_TRACE(path);
    // Has to stop the test here: found[path] would insert an empty element for a missing path and
    // upset the size compared after the loop.
    ASSERT_EQ(found.count(path), 1u) << listed.dump(1);
    const Expected& got = found[path];
    EXPECT_EQ(got.label, want.label);
    EXPECT_EQ(got.found_in, want.found_in);
    EXPECT_EQ(got.state, want.state);
    EXPECT_EQ(got.menu, want.menu);
    EXPECT_EQ(got.wine, want.wine);
  }
  // The loop catches what is missing, the size what is too much, such as NoDrive or the Steam
  // library under its second name.
  EXPECT_EQ(found.size(), expected.size()) << listed.dump(1);
  // Listing has already checked for status 0, so a bad entry or table is reported on standard
  // error while the others are still listed.
  for (const char* refusal :
       {"names /, taken for no Wine prefix: it is the root folder", "/fifo, taken for no Wine prefix: it is no folder",
        "names ~/.wine, taken for no Wine prefix: it is no absolute path",
        "/Games/../.wine, taken for no Wine prefix: it holds \".\" or \"..\""}) {
    EXPECT_TRUE(Contains(run.err, refusal)) << refusal << "\n" << run.err;
  }
}

TEST_F(HostPrefixes, ShortcutsAndEntriesAreCountedAndTheWineFollowsItsOrder) {
  MakePrefix(home_ + "/.wine");
  const std::string programs = home_ + "/.wine/drive_c/windows/Start Menu/Programs/Acme/";
  Write(programs + "Draw.lnk", "not a link");  // counted, though it cannot be read
  Write(programs + "Tools/Paint.lnk", "");
  const std::string apps = data_ + "/applications/";
  // One entry lies in Wine's menu tree, the other straight in applications, and both count. The
  // slash after .wine must not turn it into another prefix.
  for (const char* name : {"wine/Programs/Acme/Draw.desktop", "wine-extension-txt.desktop"}) {
    WriteEntry(apps + name, "env WINEPREFIX=" + home_ + "/.wine/ wine64 C:\\\\\\\\x.lnk");
  }
  json prefix = Listing().at("prefixes").at(0);
  EXPECT_EQ(prefix.at("shortcuts"), 2);
  EXPECT_EQ(prefix.at("entries"), 2);
  EXPECT_EQ(prefix.at("programs"), home_ + "/.wine/drive_c/windows/Start Menu/Programs");
  EXPECT_EQ(prefix.at("wine"), json::array({"wine64"}));
  EXPECT_EQ(prefix.at("wine_from"), "entries");

  // The entries still name wine64, so wine-stable in the listing shows that the defaults go before
  // them.
  Write(host_.config_home() + "/tavlek/config.toml", "[defaults]\nwine = ['wine-stable']\n");
  prefix = Listing().at("prefixes").at(0);
  EXPECT_EQ(prefix.at("wine"), json::array({"wine-stable"}));
  EXPECT_EQ(prefix.at("wine_from"), "defaults");

  // The defaults are still in place, so this shows --wine going before them. Its one string is
  // split as a shell would split it, quotes taken off, into three words.
  prefix = Listing({"--wine", "flatpak run 'org.winehq.Wine'"}).at("prefixes").at(0);
  EXPECT_EQ(prefix.at("wine"), json::array({"flatpak", "run", "org.winehq.Wine"}));
  EXPECT_EQ(prefix.at("wine_from"), "--wine");
}

}  // namespace
}  // namespace tavlek::cli
