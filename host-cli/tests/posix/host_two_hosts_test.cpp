// Two hosts on one prefix, end to end: they take turns, so names that differ
// only in letter case end up as one folder, and neither fails for the other;
// where the prefix's folder cannot be locked they share a lock file, which
// goes with its holder.
#include <dirent.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "child_process.h"
#include "host_program.h"

namespace tavlek::cli {
namespace {

using testing::Contains;
using testing::HostProgram;
using testing::ProgramRun;
using testing::RunOptions;

std::string Folded(std::string text) {
  // The unsigned char matters: tolower is undefined for negative values, which plain char can give
  // for bytes above 0x7F.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Every pair of names in the tree that are equal but for letter case.
std::vector<std::string> CaseDuplicates(const std::string& folder) {
  std::vector<std::string> names;
  std::vector<std::string> duplicates;
  // A folder that cannot be opened counts as empty and adds no duplicates.
  if (DIR* listing = ::opendir(folder.c_str())) {
    while (const dirent* entry = ::readdir(listing)) {
      const std::string name = entry->d_name;
      // Without this the recursion would walk into the folder itself and its parent.
      if (name == "." || name == "..") continue;
      names.push_back(name);
      if (entry->d_type == DT_DIR) {
        for (const std::string& below : CaseDuplicates(folder + "/" + name)) duplicates.push_back(below);
      }
    }
    ::closedir(listing);
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Starting at i + 1 reports a pair once and compares no name with itself. Names are compared
    // within one folder, not across folders.
    for (std::size_t j = i + 1; j < names.size(); ++j) {
      if (Folded(names[i]) == Folded(names[j])) duplicates.push_back(folder + ": " + names[i] + " / " + names[j]);
    }
  }
  return duplicates;
}

// Six groups with one item in each. For "Acme", "Tools" and "Draw" the first two lines are:
// create-group "Acme\Tools 0" and add-item "Acme\Tools 0" "Draw" C:\tool.exe.
std::string Script(const std::string& acme, const std::string& tools, const std::string& item) {
  std::string script;
  for (int i = 0; i < 6; ++i) {
    const std::string n = std::to_string(i);
    script += "create-group \"" + acme + "\\" + tools + " " + n + "\"\n";
    script += "add-item \"" + acme + "\\" + tools + " " + n + "\" \"" + item + "\" C:\\tool.exe\n";
  }
  return script;
}

TEST(HostTwoHosts, RacingOnCaseVariantNamesTheyTakeTurnsAndLeaveNoCaseDuplicate) {
  // A race need not show in one round, so up to ten are run. The limit is asked between rounds:
  // after 30 seconds no new one starts, but a running one is finished.
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  for (int round = 0; round < 10 && std::chrono::steady_clock::now() < give_up; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    HostProgram host;
    const std::string first = host.WriteFile("first.tavlek", Script("Acme", "Tools", "Draw"));
    const std::string second = host.WriteFile("second.tavlek", Script("ACME", "tools", "DRAW"));
    // Both are started before either is waited for, so that they overlap. Their own tags keep
    // their output files apart.
    const pid_t a = host.Start({"run", first}, "first");
    const pid_t b = host.Start({"run", second}, "second");
    const ProgramRun ran_a = host.Wait(a, "first");
    const ProgramRun ran_b = host.Wait(b, "second");
    EXPECT_EQ(ran_a.status, 0) << ran_a.err;
    EXPECT_EQ(ran_b.status, 0) << ran_b.err;
    EXPECT_EQ(CaseDuplicates(host.DrivePath("windows")), std::vector<std::string>{});
  }
}

TEST(HostTwoHosts, ASecondHostWaitsForTheLockOrFailsClearly) {
  HostProgram host;
  ASSERT_EQ(host.Run({"create-group", "Acme"}).status, 0);
  const int held = ::open(host.prefix().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);

  ProgramRun run = host.Run({"--wait", "0", "create-group", "Other"});
  EXPECT_EQ(run.status, 3);
  EXPECT_TRUE(Contains(run.err, "another tavlek is still working on the prefix " + host.prefix())) << run.err;
  EXPECT_FALSE(host.Exists("windows/Start Menu/Programs/Other"));

  // The lock is let go once the second host says it waits for it.
  const pid_t waiter = host.Start({"--wait", "20", "create-group", "Other"}, "waiter");
  const bool said_it_waits = tavlek::testing::WaitUntil(
      [&] { return Contains(host.ErrorsSoFar("waiter"), "waiting for another tavlek"); }, std::chrono::seconds(20));
  ::flock(held, LOCK_UN);
  ::close(held);
  run = host.Wait(waiter, "waiter");
  EXPECT_TRUE(said_it_waits) << run.err;
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(Contains(run.err, "waiting for another tavlek to finish with the prefix")) << run.err;
  EXPECT_TRUE(host.Exists("windows/Start Menu/Programs/Other"));

  run = host.Run({"--wait", "soon", "tree"});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Contains(run.err, "--wait takes a whole number of seconds")) << run.err;
}

// Every later run of the host with flock on a folder failing with `error`.
void RefuseFolderLocks(HostProgram& host, int error) {
  host.SetEnvironment("LD_PRELOAD", TAVLEK_FOLDER_LOCK_REFUSAL);
  const char* asan = std::getenv("ASAN_OPTIONS");
  host.SetEnvironment("ASAN_OPTIONS", std::string(asan != nullptr ? asan : "") + ":verify_asan_link_order=0");
  host.SetEnvironment("TAVLEK_TEST_FOLDER_LOCK_ERROR", std::to_string(error));
}

// Whether the process has the file of that name open (not one since removed).
bool HoldsOpen(pid_t process, const std::string& file) {
  const std::string folder = "/proc/" + std::to_string(process) + "/fd";
  DIR* listing = ::opendir(folder.c_str());
  bool holds = false;
  while (const dirent* entry = listing != nullptr ? ::readdir(listing) : nullptr) {
    char target[4096];
    const ssize_t size = ::readlink((folder + "/" + entry->d_name).c_str(), target, sizeof target);
    holds = holds || (size > 0 && std::string(target, static_cast<std::size_t>(size)) == file);
  }
  if (listing != nullptr) ::closedir(listing);
  return holds;
}

bool IsThere(const std::string& path) {
  struct stat status;
  return ::lstat(path.c_str(), &status) == 0;
}

TEST(HostTwoHosts, WhereTheFolderCannotBeLockedALockFileServesAndGoesWithItsHolder) {
  HostProgram host;
  const std::string lock_file = host.prefix() + "/.tavlek-lock";
  std::ofstream(lock_file) << "";  // an older host's, on a folder that locks
  ASSERT_EQ(host.Run({"create-group", "Acme"}).status, 0);
  EXPECT_FALSE(IsThere(lock_file)) << "where the folder locks, a lock file has no business";

  RefuseFolderLocks(host, EOPNOTSUPP);
  ProgramRun run = host.Run({"create-group", "Acme\\Tools"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_FALSE(IsThere(lock_file)) << "gone with its holder";

  // A holder of the file makes others wait; when it ends it removes the file,
  // and the one that waited on it locks a file of that name, not the removed one.
  const int held = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);
  run = host.Run({"--wait", "0", "create-group", "Other"});
  EXPECT_EQ(run.status, 3);
  EXPECT_TRUE(Contains(run.err, "another tavlek is still working on the prefix")) << run.err;
  const pid_t waiter = host.Start({"--wait", "20", "create-group", "Other"}, "waiter");
  const bool said_it_waits = tavlek::testing::WaitUntil(
      [&] { return Contains(host.ErrorsSoFar("waiter"), "waiting for another tavlek"); }, std::chrono::seconds(20));
  ::unlink(lock_file.c_str());                                                      // as a holder does before it ends
  const int third = ::open(lock_file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);  // a host that came meanwhile
  ASSERT_EQ(::flock(third, LOCK_EX), 0);
  ::close(held);
  const bool waits_on_the_new_one =
      tavlek::testing::WaitUntil([&] { return HoldsOpen(waiter, lock_file); }, std::chrono::seconds(20));
  EXPECT_TRUE(waits_on_the_new_one);
  EXPECT_FALSE(host.Exists("windows/Start Menu/Programs/Other")) << "it went on with the removed file's lock";
  ::unlink(lock_file.c_str());
  ::close(third);
  run = host.Wait(waiter, "waiter");
  EXPECT_TRUE(said_it_waits);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(host.Exists("windows/Start Menu/Programs/Other"));
  EXPECT_FALSE(IsThere(lock_file));
}

// A lock that fails for this host alone is an error: taken for a file
// system that cannot lock folders, the host would lock a file while others
// lock the folder.
TEST(HostTwoHosts, ALockThatFailsForOneHostIsAnErrorAndNoOtherLock) {
  HostProgram host;
  RefuseFolderLocks(host, ENOLCK);
  const ProgramRun run = host.Run({"create-group", "Acme"});
  EXPECT_EQ(run.status, 3) << run.err;
  EXPECT_TRUE(Contains(run.err, "cannot lock the prefix " + host.prefix() + ": " + std::strerror(ENOLCK))) << run.err;
  EXPECT_FALSE(host.Exists("windows/Start Menu/Programs/Acme"));
  EXPECT_FALSE(IsThere(host.prefix() + "/.tavlek-lock"));
}

}  // namespace
}  // namespace tavlek::cli
