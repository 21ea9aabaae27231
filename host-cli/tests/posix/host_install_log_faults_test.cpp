// The install log under faults, end to end: a disk that fills up, a host
// killed at any moment. Whatever happens, uninstall with the log takes back
// everything the run made and nothing else.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "host_program.h"

namespace tavlek::cli {
namespace {

using testing::Contains;
using testing::HostProgram;
using testing::kKilled;
using testing::ProgramRun;

// Unlike an ASSERT on the stream, this says nothing about a file that cannot be opened: the result
// is simply empty.
std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

bool IsOneLine(const std::string& text) {
  return !text.empty() && text.find('\n') == text.size() - 1;
}

// Many steps of every kind that makes something, in groups the user's own
// shortcut shares with them.
std::string LongScript(int items) {
  // For 120 items this comes to 169 commands: the first group, 120 items, 30 replacements (every
  // fourth) and 18 nested groups (every seventh, from 0 to 119). For 40 items it is 57.
  std::string script = "create-group \"Acme Studio\\Tools\\Extra\"\n";
  for (int i = 0; i < items; ++i) {
    const std::string n = std::to_string(i);
    script += "add-item \"Acme Studio\\Tools\" \"Tool number " + n + "\" \"C:\\Program Files\\Acme\\tool" + n +
              ".exe\" --icon C:\\acme.ico\n";
    // The replacement follows its item at once, so undoing the run has to remove "Renamed 4" and
    // not look for "Tool number 4".
    if (i % 4 == 0)
      script += "replace-item \"Acme Studio\\Tools\" \"Tool number " + n + "\" \"Renamed " + n + "\" C:\\r.exe\n";
    if (i % 7 == 0) script += "create-group \"Group " + n + "\\Nested\"\n";
  }
  return script;
}

// A small file system of its own for the log, gone with the test.
class SmallDisk {
 public:
  explicit SmallDisk(const std::string& folder) : folder_(folder) {
    ::mkdir(folder.c_str(), 0777);
    // Mounting takes privileges that a test run may not have. A failure is therefore kept for the
    // caller to judge instead of being reported here.
    mounted_ = ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=8k") == 0;
    // errno is read straight after the mount, before another call can change it.
    if (!mounted_) why_ = std::strerror(errno);
  }
  ~SmallDisk() {
    // A lazy unmount takes the folder out of the tree even if something still has a file open on
    // it. A mount that failed is left alone.
    if (mounted_) ::umount2(folder_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }

 private:
  std::string folder_;
  bool mounted_ = false;
  std::string why_;
};

// A script's intents come first: a disk too small for them runs nothing, one
// that fills up later stops the script where it fills.
TEST(HostInstallLogFaults, AFullDiskFailsTheRunWithTheReasonAndUninstallStillTakesEverythingBack) {
  const struct {
    int items;
    const char* says;
  } cases[] = {{30, "done so far: "}, {120, "nothing was done"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.items);
    HostProgram host;
    const SmallDisk disk(host.root() + "/small");
    if (!disk.mounted()) GTEST_SKIP() << "no small tmpfs can be mounted here (" << disk.why() << ")";
    ASSERT_EQ(host.Run({"add-item", "Acme Studio", "Mine", "C:\\mine.exe"}).status, 0);
    const std::string before = host.Listing();
    const std::string log = host.root() + "/small/install.log";
    const std::string script = host.WriteFile("long.tavlek", LongScript(c.items));

    ProgramRun run = host.Run({"--log", log, "run", script});
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(IsOneLine(run.err)) << run.err;
    EXPECT_TRUE(Contains(run.err, "No space left on device")) << run.err;
    EXPECT_TRUE(Contains(run.err, c.says)) << run.err;
    EXPECT_FALSE(Contains(run.out, "ran ")) << "a run whose log failed is no success";

    run = host.Run({"--log", log, "create-group", "Later"});
    EXPECT_NE(run.status, 0) << "a log with a hole is not written on";
    EXPECT_FALSE(host.Exists("windows/Start Menu/Programs/Later"));

    run = host.Run({"uninstall", log});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(host.Listing(), before);
  }
}

// The old link of a renaming replace that cannot be removed (a mount point
// here: unlink gives EBUSY): the replace fails with the reason, both links
// are there, and the log says so, so that uninstall takes back both.
TEST(HostInstallLogFaults, ARenamingReplaceWhoseOldLinkStaysSaysSoAndUninstallTakesBothBack) {
  HostProgram host;
  const std::string before = host.Listing();
  const std::string log = host.root() + "/install.log";
  ASSERT_EQ(host.Run({"--log", log, "add-item", "Acme", "Old", "C:\\old.exe"}).status, 0);
  const std::string old_link = host.DrivePath("windows/Start Menu/Programs/Acme/Old.lnk");
  const std::string copy = host.WriteFile("old-copy.lnk", ReadAll(old_link));
  if (::mount(copy.c_str(), old_link.c_str(), nullptr, MS_BIND, nullptr) != 0) {
    GTEST_SKIP() << "no bind mount can be made here (" << std::strerror(errno) << ")";
  }
  const ProgramRun run = host.Run({"--log", log, "replace-item", "Acme", "Old", "New", "C:\\new.exe"});
  ::umount2(old_link.c_str(), MNT_DETACH);
  EXPECT_EQ(run.status, 1) << run.err;
  EXPECT_TRUE(Contains(run.err, "Old.lnk stays: Device or resource busy")) << run.err;
  EXPECT_TRUE(host.Exists("windows/Start Menu/Programs/Acme/Old.lnk"));
  EXPECT_TRUE(host.Exists("windows/Start Menu/Programs/Acme/New.lnk"));
  const ProgramRun undo = host.Run({"uninstall", log});
  EXPECT_EQ(undo.status, 0) << undo.out << undo.err;
  EXPECT_EQ(host.Listing(), before) << undo.out;
}

TEST(HostInstallLogFaults, AHostKilledAtAnyMomentLeavesALogThatTakesEverythingBack) {
  const std::string script_text = LongScript(40);
  // How far a whole run goes, to kill runs anywhere inside it.
  std::size_t paths_before = 0;
  std::size_t made = 0;
  {
    HostProgram host;
    ASSERT_EQ(host.Run({"add-item", "Acme Studio\\Tools", "Mine", "C:\\mine.exe"}).status, 0);
    paths_before = host.PathCount();
    const std::string script = host.WriteFile("long.tavlek", script_text);
    const ProgramRun run = host.Run({"--log", host.root() + "/install.log", "run", script});
    ASSERT_EQ(run.status, 0) << run.err;
    made = host.PathCount() - paths_before;
  }
  // Every point must leave an honest log.
  const std::vector<std::size_t> points = testing::KillPoints(paths_before, made, 30);
  int killed = 0;
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    HostProgram host;
    ASSERT_EQ(host.Run({"add-item", "Acme Studio\\Tools", "Mine", "C:\\mine.exe"}).status, 0);
    const std::string before = host.Listing();
    const std::string script = host.WriteFile("long.tavlek", script_text);
    const std::string log = host.root() + "/install.log";

    const pid_t child = host.Start({"--log", log, "run", script}, "killed");
    host.KillAt(child, points[round]);
    killed += host.Wait(child, "killed").status == kKilled ? 1 : 0;

    struct stat info;
    if (::stat(log.c_str(), &info) != 0) {
      ASSERT_EQ(host.Listing(), before) << "killed before its log was there, it made nothing";
      continue;
    }
    const ProgramRun undo = host.Run({"uninstall", log});
    EXPECT_EQ(undo.status, 0) << undo.err;
    ASSERT_EQ(host.Listing(), before) << undo.out;
  }
  EXPECT_GT(killed, 0) << "no run was killed before its end";
}

TEST(HostInstallLogFaults, ALogNamesItsPrefixAndIsRefusedForAnother) {
  HostProgram first;
  HostProgram second;
  // Both prefixes hold an item of the same name, so a log applied to the wrong one would find
  // something to delete and the listing would show it.
  ASSERT_EQ(second.Run({"add-item", "Acme", "Draw", "C:\\draw.exe"}).status, 0) << "the same item, the other's own";
  const std::string before = second.Listing();
  const std::string log = first.root() + "/install.log";
  ASSERT_EQ(first.Run({"--log", log, "add-item", "Acme", "Draw", "C:\\draw.exe"}).status, 0);
  std::ifstream text(log);
  // The extra parentheses round the first iterator are needed: without them the line would declare
  // a function instead of a string.
  const std::string content((std::istreambuf_iterator<char>(text)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(Contains(content, "prefix\t" + first.prefix() + "\n")) << content;

  const ProgramRun run = second.Run({"uninstall", log});
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(IsOneLine(run.err)) << run.err;
  EXPECT_TRUE(Contains(
      run.err, "the log was written for the prefix " + first.prefix() + ", but " + second.prefix() + " is in use"))
      << run.err;
  EXPECT_EQ(second.Listing(), before);
  const ProgramRun append = second.Run({"--log", log, "create-group", "Other"});
  EXPECT_EQ(append.status, 3) << "one log, one prefix";
  EXPECT_TRUE(Contains(append.err, "the log was written for the prefix " + first.prefix())) << append.err;
  EXPECT_EQ(second.Listing(), before);
  // The two refusals have not spoilt the log: its own prefix can still be uninstalled with it.
  EXPECT_EQ(first.Run({"uninstall", log}).status, 0);
}

// A step the library refused made nothing: what its intents named, the user
// may make later, and uninstall keeps it.
TEST(HostInstallLogFaults, WhatARefusedStepNamedStaysTheUsersToMake) {
  HostProgram host;
  const std::string log = host.root() + "/install.log";
  // 307 characters in all: three for `C:\`, 300 for the name and four for `.exe`. The steps that
  // use it are expected to be refused.
  const std::string too_long = "C:\\" + std::string(300, 'x') + ".exe";
  EXPECT_EQ(host.Run({"--log", log, "add-item", "Acme", "Draw", too_long}).status, 1) << "Acme is made, Draw not";
  // Made without --log, so Paint belongs to the user although its group was made by the logged
  // run.
  ASSERT_EQ(host.Run({"add-item", "Acme", "Paint", "C:\\paint.exe"}).status, 0);
  const std::string log_before = ReadAll(log);
  EXPECT_EQ(host.Run({"--log", log, "create-group", "Acme\\Bad?"}).status, 1);
  ASSERT_EQ(host.Run({"--log", log, "replace-item", "Acme", "Paint", "Brush", too_long}).status, 1);
  // One step fails on the group's name and one on the target's length. In both cases the log must
  // end up byte for byte the same.
  EXPECT_EQ(ReadAll(log), log_before) << "steps that made nothing leave the log as it was";
  ASSERT_EQ(host.Run({"add-item", "Acme", "Draw", "C:\\draw.exe"}).status, 0) << "the user's own, afterwards";
  ASSERT_EQ(host.Run({"add-item", "Acme", "Brush", "C:\\brush.exe"}).status, 0);
  // Draw and Brush now exist under names that the refused steps had used. Uninstall must keep
  // them, and with them the group Acme, which the logged run made but which now holds the user's
  // items.
  const std::string before = host.Listing();
  const ProgramRun run = host.Run({"uninstall", log});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(host.Listing(), before) << run.out;
}

// What a killed save leaves: the tree and the deletion policy see nothing of
// it, and the next save into that folder removes it once its process is gone.
TEST(HostInstallLogFaults, TemporariesOfKilledSavesBlockNothing) {
  HostProgram host;
  ASSERT_EQ(host.Run({"add-item", "Acme", "Draw", "C:\\draw.exe"}).status, 0);
  const pid_t gone = ::fork();
  // The child leaves with _exit so that it does not run the exit handlers or flush the buffers it
  // shares with the test. Once it has been waited for, its pid belongs to a process that has
  // ended.
  if (gone == 0) ::_exit(0);
  ::waitpid(gone, nullptr, 0);
  const std::string folder = host.DrivePath("windows/Start Menu/Programs/Acme/");
  const std::string stale = ".tavlek-save-" + std::to_string(gone) + "-1";
  // The process id in the name is what tells the two files apart: this one belongs to a process
  // that is still alive.
  const std::string live = ".tavlek-save-" + std::to_string(::getpid()) + "-7";  // a save of this running test
  for (const std::string& name : {stale, live}) std::ofstream(folder + name) << "half a link";

  ProgramRun run = host.Run({"--json", "tree"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(Contains(run.out, ".tavlek-save")) << run.out;
  // Adding an item saves into the same folder, and that save is what clears the stale file.
  ASSERT_EQ(host.Run({"add-item", "Acme", "Paint", "C:\\paint.exe"}).status, 0);
  EXPECT_FALSE(host.Exists("windows/Start Menu/Programs/Acme/" + stale)) << "its process is gone";
  EXPECT_TRUE(host.Exists("windows/Start Menu/Programs/Acme/" + live)) << "its process may still rename it";

  ::unlink((folder + live).c_str());
  // The stale file is put back, as the last save removed it, and the live one is already unlinked.
  // The folder then holds a leftover that must not keep delete-group from removing it.
  std::ofstream(folder + stale) << "half a link";
  run = host.Run({"delete-group", "Acme"});
  EXPECT_EQ(run.status, 0) << "no file of the user's: " << run.err;
  EXPECT_FALSE(host.Exists("windows/Start Menu/Programs/Acme"));
}

}  // namespace
}  // namespace tavlek::cli
