// Every command of the tavlek program end to end, natively: the program as a
// user runs it, the library it loads, and the files in a Wine prefix.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "host_program.h"
#include "lnk/link.h"
#include "lnk/link_target.h"
#include "lnk/writer.h"

namespace tavlek::cli {
namespace {

using testing::Contains;
using testing::HostProgram;
using testing::ProgramRun;

// Runs the tavlek program through HostProgram and judges it by its exit status, its two output
// streams and the files left on the prefix's drive C. A typical test runs a command with the
// fixture's Run, then looks with Exists or Listing, or reads a shortcut back from tree's JSON
// report. Steps within a test build on the files that earlier steps left, so their order matters.
// The tests tell apart status 0 for success, 1 for a command that failed or was refused, 2 for
// input that does not read and 3 for an environment failure.
constexpr char kPrograms[] = "windows/Start Menu/Programs/";

nlohmann::json Json(const ProgramRun& run) {
  // parse throws on text that is not one JSON document, so a stray line on standard output under
  // --json fails the calling test.
  return nlohmann::json::parse(run.out);
}

// The fields of the first shortcut of the first group, from tree's report.
nlohmann::json FirstShortcut(const ProgramRun& tree) {
  // Each at() throws when the entry is missing, so callers must have made a group with a shortcut
  // in it first.
  return Json(tree).at("entries").at(0).at("entries").at(0).at("shortcut");
}

// One line on standard error, and nothing else there.
bool IsOneLine(const std::string& text) {
  // The first newline must also be the last character: "a\n" passes, "a\nb\n" does not. The empty
  // test is needed because for "" both find and size() - 1 give the same largest value and would
  // compare equal.
  return !text.empty() && text.find('\n') == text.size() - 1;
}

// googletest builds a new fixture object for each test, so each test has a HostProgram of its own
// and sees no groups made by another.
class HostCommands : public ::testing::Test {
 protected:
  // The path is relative to drive C and uses forward slashes, as Exists and DrivePath take it.
  // WriteFile starts one level further out and needs "prefix/drive_c/" in front.
  std::string Programs(const std::string& relative = "") const { return std::string(kPrograms) + relative; }
  ProgramRun Run(const std::vector<std::string>& arguments) { return host_.Run(arguments); }

  HostProgram host_;
};

// One create-group makes three nested folders but reports one event, which carries the whole group
// path. Deleting Acme later takes the nested groups with it, without --force-delete, since they
// hold nothing but folders.
TEST_F(HostCommands, GroupsAreCreatedNestedReportedListedAndDeleted) {
  ProgramRun run = Run({"--json", "create-group", "Acme\\Tools\\Extra"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(host_.Exists(Programs("Acme/Tools/Extra")));
  const nlohmann::json events = Json(run).at("events");
  ASSERT_EQ(events.size(), 1u) << run.out;
  EXPECT_EQ(events[0].at("event"), "group-created");
  EXPECT_EQ(events[0].at("group"), "Acme\\Tools\\Extra");

  run = Run({"--json", "create-group", "Acme\\Tools\\Extra"});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(Json(run).at("events"), nlohmann::json::array()) << "a group that is there is not reported again";

  ASSERT_EQ(Run({"create-group", "Zeta"}).status, 0);
  run = Run({"groups"});
  EXPECT_EQ(run.status, 0);
  // Comparing the whole output also pins one name to a line and keeps the nested Tools and Extra
  // out of the list.
  EXPECT_EQ(run.out, "Acme\nZeta\n") << "only the groups right below the Programs folder";

  run = Run({"delete-group", "Acme"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(host_.Exists(Programs("Acme")));
  EXPECT_TRUE(host_.Exists(Programs("Zeta")));
}

TEST_F(HostCommands, ItemsAreAddedReplacedAndDeletedWithEveryField) {
  ProgramRun run =
      Run({"add-item", "Acme", "Draw", "\"C:\\Program Files\\Acme\\draw.exe\" /n", "--workdir", "C:\\Work", "--icon",
           "C:\\Acme\\icons.dll", "--icon-index", "-3", "--hotkey", "ctrl+alt+d", "--show", "maximized"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "added item \"Draw\" to group \"Acme\" (group created)\n");
  run = Run({"--json", "tree"});
  // The command line is split after the closing quote, so the arguments keep their leading space.
  // Hotkey 1604 is 0x0644: 0x06 for Ctrl (2) plus Alt (4) in the high byte and 0x44, the letter D,
  // in the low one. Comparing the whole object means that a field added to the report has to be
  // added here too.
  EXPECT_EQ(FirstShortcut(run), nlohmann::json::parse(R"({"target": "C:\\Program Files\\Acme\\draw.exe",
      "arguments": " /n", "working_directory": "C:\\Work", "icon_file": "C:\\Acme\\icons.dll", "icon_index": -3,
      "hotkey": 1604, "hotkey_text": "CTRL+ALT+D", "show_command": 3, "description": ""})"));

  // The item gets a new name, so the old file must go as the new one appears. --show is given and
  // --hotkey is not, which tests one field that changes beside one that is carried over.
  run = Run({"replace-item", "Acme", "Draw", "Draw 2", "C:\\Acme\\draw2.exe", "--show", "7"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(host_.Exists(Programs("Acme/Draw.lnk")));
  EXPECT_TRUE(host_.Exists(Programs("Acme/Draw 2.lnk")));
  run = Run({"--json", "tree"});
  const nlohmann::json replaced = FirstShortcut(run);
  EXPECT_EQ(replaced.at("target"), "C:\\Acme\\draw2.exe");
  EXPECT_EQ(replaced.at("hotkey"), 1604) << "a replace without a hotkey keeps the old one";
  EXPECT_EQ(replaced.at("show_command"), 7);

  run = Run({"delete-item", "Acme", "Draw 2"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(host_.Exists(Programs("Acme/Draw 2.lnk")));
  EXPECT_TRUE(host_.Exists(Programs("Acme"))) << "the group stays";

  // Deleting an item that is gone is a failure, not a silent success, and the message gives the
  // full Windows path rather than the path in the Linux file system.
  run = Run({"delete-item", "Acme", "Draw 2"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(IsOneLine(run.err)) << run.err;
  EXPECT_TRUE(Contains(run.err, "there is no C:\\windows\\Start Menu\\Programs\\Acme\\Draw 2.lnk")) << run.err;
  run = Run({"replace-item", "Acme", "Gone", "New", "C:\\x.exe"});
  EXPECT_EQ(run.status, 1);
  // The old item is required: a replace that finds none must not turn into a plain add.
  EXPECT_FALSE(host_.Exists(Programs("Acme/New.lnk")));
}

// The same kind of refusal has two outcomes: add-item warns and still succeeds with hotkey 0,
// while the hotkey command, whose only job is the check, exits with 1.
TEST_F(HostCommands, ARefusedHotkeyIsExplainedAndTheShortcutMadeWithoutOne) {
  ProgramRun run = Run({"add-item", "Acme", "Draw", "C:\\draw.exe", "--hotkey", "CTRL+F5"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.err, "warning: the hotkey \"CTRL+F5\" is refused, so the shortcut has none")) << run.err;
  EXPECT_EQ(FirstShortcut(Run({"--json", "tree"})).at("hotkey"), 0);

  run = Run({"hotkey", "ctrl+alt+f5"});
  EXPECT_EQ(run.status, 0) << run.err;
  // F5 is virtual key 0x74, so Ctrl and Alt in the high byte give 0x0600 + 0x74 = 0x0674, which is
  // 1652.
  EXPECT_EQ(run.out, "CTRL+ALT+F5 gives 1652 (0x0674), written CTRL+ALT+F5\n");
  run = Run({"--json", "hotkey", "CTRL+ALT+SHIFT+F5+X"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(Json(run).at("accepted"), false) << run.out;
  // After the modifiers the remaining text is "F5+X", which as a whole names no key. The reason
  // goes into the JSON report and a single line still goes to standard error.
  EXPECT_TRUE(Contains(Json(run).at("rule").get<std::string>(), "the rest of the text is the key")) << run.out;
  EXPECT_TRUE(IsOneLine(run.err)) << run.err;
}

TEST_F(HostCommands, TheDeletionPolicyKeepsWhatIsNotAGroupOfShortcuts) {
  ASSERT_EQ(Run({"add-item", "Acme", "Draw", "C:\\draw.exe"}).status, 0);
  // One file that is no shortcut is enough to make the group Acme undeletable without force.
  // win.ini stands for what a path that climbs out of the Programs folder could reach.
  host_.WriteFile("prefix/drive_c/" + Programs("Acme/notes.txt"), "mine");
  host_.WriteFile("prefix/drive_c/windows/win.ini", "system");
  const std::string before = host_.Listing();

  // Acme is refused for its contents, the others for where they lead. From C:\windows\Start
  // Menu\Programs, "..\.." ends at C:\windows, and so does "Acme\..\..\..", whose first step up
  // only undoes Acme. The last one is rooted and names the folder right above Programs.
  for (const char* group : {"Acme", "..\\..", "Acme\\..\\..\\..", "C:\\windows", "C:\\", "\\windows\\Start Menu"}) {
    SCOPED_TRACE(group);
    const ProgramRun run = Run({"delete-group", group});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(IsOneLine(run.err)) << run.err;
    EXPECT_TRUE(Contains(run.err, "refused: ")) << run.err;
    // A refusal has to come before the first deletion: Draw.lnk must still be there although only
    // notes.txt stood in the way.
    EXPECT_EQ(host_.Listing(), before);
  }
  EXPECT_TRUE(Contains(Run({"delete-group", "Acme"}).err, "notes.txt is not a shortcut"));
  EXPECT_EQ(Run({"--force-delete", "delete-group", "..\\.."}).status, 1) << "forcing never leaves the Programs folder";
  EXPECT_EQ(host_.Listing(), before);

  // Force lifts the rule on contents, so notes.txt goes with the group, but not the rule on place
  // tested just above.
  const ProgramRun forced = Run({"--force-delete", "delete-group", "Acme"});
  EXPECT_EQ(forced.status, 0) << forced.err;
  EXPECT_FALSE(host_.Exists(Programs("Acme")));
  EXPECT_TRUE(host_.Exists("windows/win.ini"));
}

TEST_F(HostCommands, OverLongNamesAreRefusedAndNeverCut) {
  // The limit is on the whole path, not the name: "C:\windows\Start Menu\Programs\Acme\" has 36
  // characters, and with 250 for the name and 4 for ".lnk" that makes 290, more than 259.
  const std::string long_item(250, 'i');
  ProgramRun run = Run({"add-item", "Acme", long_item, "C:\\draw.exe"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(IsOneLine(run.err)) << run.err;
  EXPECT_TRUE(Contains(run.err, "at most 259 fit")) << run.err;
  const std::string long_group(300, 'g');
  run = Run({"create-group", long_group});
  EXPECT_EQ(run.status, 1);
  // A name cut to fit would still hold a run of 200 letters, so searching for the shorter run
  // finds a truncated folder as well as a whole one. The search for ".lnk" does the same for the
  // item.
  EXPECT_FALSE(Contains(host_.Listing(), std::string(200, 'g')));
  EXPECT_FALSE(Contains(host_.Listing(), ".lnk")) << host_.Listing();
}

TEST_F(HostCommands, AScriptRunsUntilItsFirstFailureAndABrokenOneNotAtAll) {
  const std::string broken =
      host_.WriteFile("broken.tavlek",
                      "create-group First\n# fine so far\nadd-item First Run C:\\run.exe --colour red\n"
                      "create-group Third\n");
  ProgramRun run = Run({"run", broken});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(IsOneLine(run.err)) << run.err;
  EXPECT_TRUE(Contains(run.err, "broken.tavlek:3: unknown option --colour for add-item")) << run.err;
  EXPECT_FALSE(host_.Exists(Programs())) << "a script that does not read runs not at all";

  const std::string failing = host_.WriteFile("failing.tavlek",
                                              "create-group First\nreplace-item First Gone New C:\\new.exe\n"
                                              "create-group Third\n");
  run = Run({"run", failing});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.err, "failing.tavlek:2: cannot replace item \"Gone\" of group \"First\"")) << run.err;
  // What ran before the failure stays: there is no rollback, and the lines after it are not tried.
  EXPECT_TRUE(host_.Exists(Programs("First")));
  EXPECT_FALSE(host_.Exists(Programs("Third")));

  run = Run({"--json", "run", failing});
  EXPECT_EQ(Json(run).at("ok"), false) << run.out;
  EXPECT_EQ(Json(run).at("line"), 2) << run.out;
}

// A short script's checked commands are kept for its run; a long one is
// read again as it runs. Either way every line runs, in order, and the first
// failure stops it.
TEST_F(HostCommands, ALongScriptRunsEveryLineInOrderAsAShortOneDoes) {
  // The folder is 233 characters long and each add-item line names it three times through the
  // variable, so the expanded commands grow far larger than the script's own text.
  const std::string folder = "C:\\" + std::string(230, 'f');
  std::string script = "set FOLDER \"" + folder + "\"\n";
  constexpr int kLines = 1100;  // about 1.2 MB of commands, more than are kept
  for (int line = 1; line <= kLines; ++line) {
    // Each line writes the same item, Tool, so only the last one to run is left on disk. Its
    // number is in both the target and the icon index, which shows at the end that no later line
    // was skipped or run out of turn.
    script += "add-item Acme Tool \"${FOLDER}\\tool" + std::to_string(line) +
              ".exe\" --workdir \"${FOLDER}\" --icon \"${FOLDER}\\icons.dll\" --icon-index " + std::to_string(line) +
              "\n";
  }
  script += "replace-item Acme Gone New C:\\new.exe\n";
  const ProgramRun run = Run({"run", host_.WriteFile("long.tavlek", script)});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.err, "long.tavlek:" + std::to_string(kLines + 2) + ": cannot replace item \"Gone\""))
      << run.err;
  // The summary counts commands carried out, not files: 1100 adds are reported though one shortcut
  // remains.
  EXPECT_TRUE(Contains(run.err, "(done so far: 1 group(s) created, " + std::to_string(kLines) + " item(s) added"))
      << run.err;
  const nlohmann::json last = FirstShortcut(Run({"--json", "tree"}));
  EXPECT_EQ(last.at("target"), folder + "\\tool" + std::to_string(kLines) + ".exe");
  EXPECT_EQ(last.at("icon_index"), kLines);
}

TEST_F(HostCommands, UninstallAfterTheExampleLeavesThePrefixAsItWas) {
  // This runs without --log, so uninstall has no record of the group or the shortcut and must
  // leave both.
  ASSERT_EQ(Run({"add-item", "Acme Studio", "Mine", "C:\\mine.exe"}).status, 0) << "a shortcut of the user's own";
  const std::string before = host_.Listing();
  // The log is written after the first listing, and the last listing must equal that one, so
  // Listing has to leave the log out.
  const std::string log = host_.WriteFile("install.log", "");
  ProgramRun run = Run({"--log", log, "run", TAVLEK_EXAMPLES_DIR "/acme-studio.tavlek"});
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.out, "3 group(s) created, 10 item(s) added, 1 replaced")) << "Acme Studio was there:\n"
                                                                                     << run.out;
  // The name is not plain ASCII, so this also checks that it reaches the file system as UTF-8.
  EXPECT_TRUE(host_.Exists(Programs("Acme Studio/Samples/Café Menu.lnk")));

  run = Run({"uninstall", log});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(host_.Listing(), before) << "the user's group and shortcut stay";
}

TEST_F(HostCommands, UninstallingTwiceFindsEverythingGoneAndABadLogIsNamed) {
  const std::string log = host_.WriteFile("install.log", "");
  ASSERT_EQ(Run({"--log", log, "add-item", "Acme", "Draw", "C:\\draw.exe"}).status, 0);
  const ProgramRun first = Run({"uninstall", log});
  ASSERT_EQ(first.status, 0) << first.err;
  // Uninstall leaves its log in place, so it can be run again. An item that is already gone is
  // reported and does not fail the run.
  const ProgramRun second = Run({"uninstall", log});
  EXPECT_EQ(second.status, 0) << second.err;
  EXPECT_TRUE(Contains(second.out, "already gone: item \"Draw\"")) << second.out;

  // A log that names another Programs folder is refused, since its entries would otherwise be
  // applied to the wrong shortcuts. --no-registry fixes the folder it is compared with to the
  // default one.
  ProgramRun run =
      Run({"--no-registry", "uninstall", host_.WriteFile("other.log", "programs-folder\tC:\\Elsewhere\\\n")});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.err, "the log was written for the Programs folder C:\\Elsewhere\\")) << run.err;
  run = Run({"uninstall", host_.WriteFile("old.log", "item-added\tAcme\tDraw\n")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.err, "warning: the log names no prefix (an older one?): it is taken for ")) << run.err;
  // The second line has one field where item-added takes two. A log that does not read gives
  // status 2, as a script does, and the message counts the comment line.
  const std::string bad = host_.WriteFile("bad.log", "# log\nitem-added\tonly-a-group\n");
  run = Run({"uninstall", bad});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Contains(run.err, "tavlek: " + bad + ":2: item-added takes 2 field(s)")) << run.err;
}

TEST_F(HostCommands, UninstallRemovesAGroupItMadeOutsideTheProgramsFolderOnlyWhenEmpty) {
  ASSERT_EQ(Run({"create-group", "Kept"}).status, 0);
  ::mkdir(host_.DrivePath("Existing").c_str(), 0777);
  const std::string before = host_.Listing();
  const std::string log = host_.WriteFile("install.log", "");
  // The three runs add to one log instead of replacing it: the single uninstall below has to know
  // of Apps and Full, not just of the last run.
  ASSERT_EQ(Run({"--log", log, "create-group", "C:\\Apps\\Acme"}).status, 0);
  ASSERT_EQ(Run({"--log", log, "create-group", "C:\\Full"}).status, 0);
  ASSERT_EQ(Run({"--log", log, "create-group", "C:\\Existing"}).status, 0);
  host_.WriteFile("prefix/drive_c/Full/notes.txt", "mine");
  ProgramRun run = Run({"uninstall", log});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(host_.Exists("Apps")) << "the group and the folder made on the way to it";
  EXPECT_TRUE(host_.Exists("Full/notes.txt")) << "a group that holds more stays";
  EXPECT_TRUE(host_.Exists("Existing")) << "a folder that was there is no group this host made";
  ::unlink(host_.DrivePath("Full/notes.txt").c_str());
  // With the user's file gone, the same log finishes the work: Full was passed over with status 0
  // the first time and is removed now.
  run = Run({"uninstall", log});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(host_.Listing(), before);

  run = Run({"delete-group", "C:\\Existing"});
  EXPECT_EQ(run.status, 1) << "the deletion policy still refuses everything else outside";
  EXPECT_TRUE(Contains(run.err, "is not below the Programs folder")) << run.err;
}

// The links of Windows' own Start menu name their target only in an
// environment block: the tree shows the target a user would run.
TEST_F(HostCommands, TheTreeShowsATargetHeldOnlyInTheEnvironmentBlock) {
  ASSERT_EQ(Run({"create-group", "Accessories"}).status, 0);
  lnk::LinkData link;
  // The link is built by hand with no other target set, so the path in the tree can come only from
  // the environment block, with %windir% expanded to C:\windows.
  lnk::RetargetToEnvironment(link, *lnk::BuildEnvironmentBlock(u"%windir%\\system32\\notepad.exe"));
  const auto bytes = lnk::WriteLink(link);
  ASSERT_TRUE(bytes.has_value());
  // The stream is a temporary, so the file is flushed and closed at the end of this statement,
  // before the program reads it.
  std::ofstream(host_.DrivePath(Programs("Accessories/Notepad.lnk")), std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
  const ProgramRun run = Run({"tree"});
  EXPECT_TRUE(Contains(run.out, "C:\\windows\\system32\\notepad.exe")) << run.out;
}

TEST_F(HostCommands, TheProgramsFolderOfThePrefixsRegistryIsHonouredUnlessTurnedOff) {
  // A backslash is doubled once by the registry file's format and once more by the C++ literal,
  // hence four for each one in the path.
  host_.WriteFile("prefix/user.reg",
                  "WINE REGISTRY Version 2\n\n"
                  "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders] 1\n"
                  "\"Programs\"=\"C:\\\\users\\\\me\\\\Start Menu\\\\Programs\"\n");
  ASSERT_EQ(Run({"add-item", "Acme", "Draw", "C:\\draw.exe"}).status, 0);
  EXPECT_TRUE(host_.Exists("users/me/Start Menu/Programs/Acme/Draw.lnk"));
  EXPECT_TRUE(Contains(Run({"tree"}).out, "C:\\users\\me\\Start Menu\\Programs\\\n"));
  // The user.reg file is still there, so only the option can send this shortcut to the default
  // folder.
  ASSERT_EQ(Run({"--no-registry", "add-item", "Acme", "Draw", "C:\\draw.exe"}).status, 0);
  EXPECT_TRUE(host_.Exists(Programs("Acme/Draw.lnk")));
}

TEST_F(HostCommands, TheProgramsFolderComesFromUserShellFoldersFirstExpandedWithTheUsersEnvironment) {
  const std::string explorer = "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\";
  // Shell Folders is present in each case and points to mirror, so a shortcut found there shows
  // that User Shell Folders gave no usable path.
  const std::string shell_folders = explorer + "Shell Folders] 1\n\"Programs\"=\"C:\\\\mirror\\\\Programs\"\n\n";
  // The registry file holds the ë as the single byte EB, while the folder on disk is expected
  // under its UTF-8 form, C3 AB. str(2) in the cases below marks a value whose %variables% are to
  // be expanded.
  const std::string environment =
      "[Volatile Environment] 1\n\"APPDATA\"=\"C:\\\\users\\\\zo\\xeb\\\\AppData\\\\Roaming\"\n"
      "\"USERPROFILE\"=\"C:\\\\users\\\\zo\\xeb\"\n\n";
  const struct {
    const char* what;
    std::string user_shell_folders;
    std::string folder;
  } cases[] = {
      {"%APPDATA%", "\"Programs\"=str(2):\"%APPDATA%\\\\Start Menu\\\\Programs\"",
       "users/zo\xC3\xAB/AppData/Roaming/Start Menu/Programs/"},
      {"%USERPROFILE%, any case", "\"programs\"=str(2):\"%UserProfile%\\\\Menu\"", "users/zo\xC3\xAB/Menu/"},
      {"a plain value", "\"Programs\"=\"C:\\\\Plain\"", "Plain/"},
      {"an unknown variable: Shell Folders", "\"Programs\"=str(2):\"%NOWHERE%\\\\Programs\"", "mirror/Programs/"},
      {"no value there: Shell Folders", "\"Desktop\"=\"C:\\\\Desktop\"", "mirror/Programs/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new prefix for each case: two cases expect the same folder, and a shortcut left by the
    // first would let the second pass.
    HostProgram host;
    host.WriteFile("prefix/user.reg", "WINE REGISTRY Version 2\n\n" + shell_folders + explorer +
                                          "User Shell Folders] 1\n" + c.user_shell_folders + "\n\n" + environment);
    const ProgramRun run = host.Run({"add-item", "Acme", "Draw", "C:\\draw.exe"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(host.Exists(c.folder + "Acme/Draw.lnk")) << host.Listing();
  }
}

TEST_F(HostCommands, ShowNeedsTheGroupsFolder) {
  ProgramRun run = Run({"show", "Acme"});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.err, "does not exist")) << run.err;
  ASSERT_EQ(Run({"create-group", "Acme"}).status, 0);
  run = Run({"show", "Acme", "--window", "maximized"});
  EXPECT_EQ(run.status, 0) << run.err;
}

// A name Windows refuses makes no group, and a folder of such a name made
// behind the host's back is no group to show: its name would reach
// Explorer's command line with a quote in it and open another folder.
TEST_F(HostCommands, GroupsAreMadeAndShownOnlyUnderNamesWindowsAccepts) {
  // The trailing dot is dropped, as Windows does with file names, so the folder made is Tools.
  ASSERT_EQ(Run({"create-group", "Tools."}).status, 0);
  for (const char* name : {"a|b", "CON", "Acme\" C:\\windows \"", "x\""}) {
    SCOPED_TRACE(name);
    EXPECT_NE(Run({"create-group", name}).status, 0);
  }
  std::vector<std::string> groups;
  // The folder is read directly rather than through the groups command, so a folder that the
  // command might leave out would still be seen.
  for (const auto& entry : std::filesystem::directory_iterator(host_.DrivePath(Programs()))) {
    groups.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(groups, std::vector<std::string>{"Tools"});
  const std::string planted = "x\" C:\\windows \"";
  // Linux allows quotes in a folder name, so the group really exists and show must refuse it for
  // its name.
  ASSERT_EQ(::mkdir(host_.DrivePath(Programs(planted)).c_str(), 0777), 0);
  const ProgramRun run = Run({"show", planted});
  EXPECT_NE(run.status, 0) << run.out;
}

TEST_F(HostCommands, UsageErrorsGiveTheReasonAndTheUsageAndExitTwo) {
  const std::vector<std::string> cases[] = {
      {"make-group", "A"},
      {"create-group"},
      {"create-group", "A", "B"},
      {"add-item", "A", "B", "C", "--colour", "red"},
      {"add-item", "A", "B", "C", "--show", "huge"},
      {"--bogus", "tree"},
      {"tree", "--log"},
      {"--group-type", "x", "tree"},
  };
  for (const auto& arguments : cases) {
    SCOPED_TRACE(arguments[0]);
    const ProgramRun run = Run(arguments);
    EXPECT_EQ(run.status, 2);
    // The reason, then the usage.
    const std::size_t first_end = run.err.find('\n');
    EXPECT_TRUE(run.err.rfind("tavlek: ", 0) == 0) << run.err;
    // The text after the first newline must itself be one line, so the error is exactly two lines:
    // the reason and the usage.
    EXPECT_TRUE(first_end != std::string::npos && IsOneLine(run.err.substr(first_end + 1))) << run.err;
    EXPECT_TRUE(Contains(run.err, "\nusage: tavlek [OPTION...] ")) << run.err;
    EXPECT_TRUE(run.out.empty());
  }
  // None of the wrong command lines may have touched the prefix, not even to make the Programs
  // folder.
  EXPECT_FALSE(host_.Exists(Programs()));
  const ProgramRun help = host_.RunPlain({"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(Contains(help.out, "add-item GROUP ITEM COMMAND-LINE"));
}

TEST_F(HostCommands, AMissingLibraryIsAnEnvironmentFailure) {
  const ProgramRun run = Run({"--library", "/nonexistent/libtavlek.so", "create-group", "A"});
  // Status 3 keeps a broken installation apart from a refused command (1) and a wrong command line
  // (2), so a calling script can tell them apart.
  EXPECT_EQ(run.status, 3);
  EXPECT_TRUE(IsOneLine(run.err)) << run.err;
  EXPECT_TRUE(Contains(run.err, "cannot load the library /nonexistent/libtavlek.so")) << run.err;
}

}  // namespace
}  // namespace tavlek::cli
