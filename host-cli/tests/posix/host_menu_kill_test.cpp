// A run with --menu and --log killed at any moment: uninstall with its log,
// then menu sync, leave nothing of it, in the prefix or the desktop menu
// (entries, icons, menu and folder files, temporaries), and keep what was
// there before.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "desktop_files.h"
#include "host_program.h"

namespace tavlek::cli {
namespace {

namespace fs = std::filesystem;
using testing::HostProgram;
using testing::kKilled;
using testing::ProgramRun;
using testing::RunOptions;

// Items with icons (when the test DLL is at hand), renames and nested groups.
std::string MenuScript(int items) {
  std::string script = "create-group \"Acme Studio\\Tools\\Extra\"\n";
  for (int i = 0; i < items; ++i) {
    const std::string n = std::to_string(i);
    script +=
        "add-item \"Acme Studio\\Tools\" \"Tool " + n + "\" C:\\app\\tool" + n + ".exe --icon C:\\app\\icons.dll\n";
    if (i % 4 == 0)
      script += "replace-item \"Acme Studio\\Tools\" \"Tool " + n + "\" \"Renamed " + n + "\" C:\\r.exe\n";
    if (i % 5 == 0) script += "add-item \"Group " + n + "\\Nested\" Deep C:\\d.exe --icon C:\\app\\icons.dll\n";
  }
  return script;
}

class HostMenuKill : public ::testing::Test {
 protected:
  // A prefix with the user's own shortcut and its entry, and the icons' DLL.
  void Prepare(HostProgram& host) {
    fs::create_directories(host.DrivePath("app"));
    if (!std::string(TAVLEK_TEST_ICON_DLL).empty())
      fs::copy_file(TAVLEK_TEST_ICON_DLL, host.DrivePath("app/icons.dll"));
    ASSERT_EQ(host.Run({"--menu", "add-item", "Acme Studio\\Tools", "Mine", "C:\\app\\mine.exe", "--icon",
                        "C:\\app\\icons.dll"})
                  .status,
              0);
  }
  static std::string Desktop(const HostProgram& host) {
    return testing::desktop::Snapshot(host.data_home()) + testing::desktop::Snapshot(host.config_home());
  }
  // The files alone, to say what differs without the icons' bytes.
  static std::string DesktopFiles(const HostProgram& host) {
    std::string names;
    for (const std::string& root : {host.data_home(), host.config_home()}) {
      for (const std::string& file : testing::desktop::FilesEndingIn(root, "")) names += file + "\n";
    }
    return names;
  }
};

TEST_F(HostMenuKill, UninstallAndSyncAfterAKillAtAnyMomentLeaveNothingOfTheRun) {
  const std::string script_text = MenuScript(24);
  const RunOptions limited{"", 20, {}};
  std::size_t paths_before = 0;
  std::size_t made = 0;
  {
    HostProgram host;
    Prepare(host);
    paths_before = host.PathCount();
    const std::string script = host.WriteFile("menu.tavlek", script_text);
    const ProgramRun run = host.Run({"--menu", "--log", host.root() + "/install.log", "run", script}, limited);
    ASSERT_EQ(run.status, 0) << run.err;
    made = host.PathCount() - paths_before;
  }
  // Every point must be undone whole.
  const std::vector<std::size_t> points = testing::KillPoints(paths_before, made, 20);
  int killed = 0;
  for (int round = 0; round < 20; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    HostProgram host;
    Prepare(host);
    const std::string before = host.Listing();
    const std::string desktop_before = Desktop(host);
    const std::string script = host.WriteFile("menu.tavlek", script_text);
    const std::string log = host.root() + "/install.log";

    const pid_t child = host.Start({"--menu", "--log", log, "run", script}, "killed");
    host.KillAt(child, points[round]);
    killed += host.Wait(child, "killed", 20).status == kKilled ? 1 : 0;

    struct stat info;
    if (::stat(log.c_str(), &info) == 0) {
      const ProgramRun undo = host.Run({"uninstall", log}, limited);
      EXPECT_EQ(undo.status, 0) << undo.err;
    }
    const ProgramRun sync = host.Run({"menu", "sync"}, limited);
    EXPECT_EQ(sync.status, 0) << sync.err << sync.out;
    ASSERT_EQ(host.Listing(), before);
    ASSERT_TRUE(Desktop(host) == desktop_before) << DesktopFiles(host) << sync.out;
  }
  EXPECT_GT(killed, 0) << "no run was killed before its end";
}

}  // namespace
}  // namespace tavlek::cli
