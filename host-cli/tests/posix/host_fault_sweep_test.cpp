// The host under faults of the system: a representative run with --log and
// --menu, repeated with each of its failable system calls failing in turn.
// Whatever fails, a run that did less than the fault-free run fails, one
// that reports a failure names its reason, uninstall with the log takes back exactly what is
// there, every link and menu file is whole, and no temporary is left.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "child_process.h"
#include "cli/main_program.h"
#include "failing_system_calls.h"
#include "host_program.h"
#include "lnk/reader.h"
#include "menu/desktop_file.h"
#include "prefix/save_temporaries.h"

namespace tavlek::cli {
namespace {

namespace fs = std::filesystem;
using testing::CallCounts;
using testing::CallKind;
using testing::Contains;
using testing::Fault;
using testing::HostProgram;
using testing::ProgramRun;

constexpr char kScript[] = R"(create-group "Acme Studio"
add-item "Acme Studio" "Studio" "C:\app\studio.exe" --icon "C:\app\studio.ico"
add-item "Acme Studio\Tools" "Picker" "C:\app\picker.exe" --icon "C:\app\studio.ico"
add-item "Acme Studio" "Viewer" "C:\app\view.exe"
replace-item "Acme Studio" "Viewer" "Acme Viewer" "C:\app\viewer.exe" --icon "C:\app\studio.ico"
add-item "Acme Studio" "Old" "C:\app\old.exe"
delete-item "Acme Studio" "Old"
create-group "Acme Extra\Empty"
delete-group "Acme Extra\Empty"
)";

std::string Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void Put(std::string& bytes, std::uint32_t value, int size) {
  for (int i = 0; i < size; ++i) bytes += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// An ICO of one 16x16 image of 32 bits a pixel.
std::string SmallIcon() {
  const std::uint32_t image_size = 40 + 16 * 16 * 4 + 16 * 4;
  std::string bytes;
  Put(bytes, 0, 2), Put(bytes, 1, 2), Put(bytes, 1, 2);
  Put(bytes, 16, 1), Put(bytes, 16, 1), Put(bytes, 0, 2), Put(bytes, 1, 2), Put(bytes, 32, 2);
  Put(bytes, image_size, 4), Put(bytes, 22, 4);
  Put(bytes, 40, 4), Put(bytes, 16, 4), Put(bytes, 32, 4), Put(bytes, 1, 2), Put(bytes, 32, 2);
  for (int i = 0; i < 6; ++i) Put(bytes, 0, 4);
  for (int i = 0; i < 16 * 16; ++i) Put(bytes, 0xFF3366CCu, 4);
  bytes.append(16 * 4, '\0');
  return bytes;
}

struct InProcessRun {
  int status = testing::kKilled;
  std::string out;
  std::string err;
  CallCounts counts{};
};

// tavlek --prefix PREFIX --library LIBRARY WORDS... through the host's own
// entry, in a child of this process with the failing table in force.
InProcessRun RunInProcess(const HostProgram& host, const std::vector<std::string>& words, const Fault& fault) {
  const std::string out = host.root() + "/in-process.out";
  const std::string err = host.root() + "/in-process.err";
  const std::string counts = host.root() + "/in-process.counts";
  std::vector<std::string> all{"tavlek", "--prefix", host.prefix(), "--library", TAVLEK_LIBRARY_FILE};
  all.insert(all.end(), words.begin(), words.end());
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666), 1);
    ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666), 2);
    ::setenv("XDG_DATA_HOME", host.data_home().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", host.config_home().c_str(), 1);
    ::setenv("TAVLEK_FOLDER_OPENER", "true", 1);
    ::unsetenv("TAVLEK_WINE");
    std::vector<char*> argv;
    for (std::string& word : all) argv.push_back(word.data());
    argv.push_back(nullptr);
    testing::UseFailingCalls(fault);
    const int status = RunHost(static_cast<int>(all.size()), argv.data());
    std::fflush(nullptr);
    std::string made;
    for (const int n : testing::CallsMade()) made += std::to_string(n) + "\n";
    std::ofstream(counts) << made;
    ::_exit(status);
  }
  const auto end = tavlek::testing::WaitWithin(child, std::chrono::seconds(60), std::chrono::milliseconds(1));
  InProcessRun run;
  run.status = end.timed_out ? testing::kTimedOut : WIFEXITED(end.status) ? WEXITSTATUS(end.status) : testing::kKilled;
  run.out = Read(out);
  run.err = Read(err);
  std::istringstream made(Read(counts));
  for (int& n : run.counts) made >> n;
  return run;
}

// An entry's stamp names its link file's inode and time, which a link made
// again does not repeat; the rest of the entry follows from what it shows.
std::string WithoutStamp(std::string bytes) {
  const std::string key = std::string("\n") + menu::kStampKey + "=";
  const auto at = bytes.find(key);
  if (at != std::string::npos) bytes.erase(at + 1, bytes.find('\n', at + 1) - at);
  return bytes;
}

// The files below `root` with their bytes (links as links), one a line: what
// a run leaves, to compare. Folders count where `with_folders` (a group is one); the desktop menu's
// folders are the desktop's.
std::string Snapshot(const std::string& root, bool with_folders) {
  std::vector<std::string> lines;
  std::error_code error;
  for (fs::recursive_directory_iterator at(root, error), end; !error && at != end; at.increment(error)) {
    const fs::path& path = at->path();
    std::string line = path.string().substr(root.size());
    if (at->is_symlink()) {
      line += " -> " + fs::read_symlink(path).string();
    } else if (at->is_regular_file()) {
      line += " " + std::to_string(std::hash<std::string>{}(WithoutStamp(Read(path.string()))));
    } else if (with_folders) {
      line += "/";
    } else {
      continue;
    }
    lines.push_back(line);
  }
  std::sort(lines.begin(), lines.end());
  std::string snapshot;
  for (const std::string& line : lines) snapshot += line + "\n";
  return snapshot;
}

std::string Result(const HostProgram& host) {
  return Snapshot(host.DrivePath("windows/Start Menu"), true) + Snapshot(host.data_home(), false) +
         Snapshot(host.config_home(), false);
}

// C:\\... as the path below the prefix's drive C:.
std::string LinuxPathOf(const HostProgram& host, std::string windows) {
  std::replace(windows.begin(), windows.end(), '\\', '/');
  return host.DrivePath(windows.substr(3));
}

// The lines of `got` that `wanted` lacks (+) and those it holds alone (-).
std::string Difference(const std::string& got, const std::string& wanted) {
  const auto lines = [](const std::string& text) {
    std::set<std::string> all;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) all.insert(line);
    return all;
  };
  const auto left = lines(got);
  const auto right = lines(wanted);
  std::string difference;
  for (const std::string& line : left) difference += right.count(line) ? "" : "+ " + line + "\n";
  for (const std::string& line : right) difference += left.count(line) ? "" : "- " + line + "\n";
  return difference;
}

// The lines of a result that are the Start menu or a desktop entry.
std::string ShortcutsAndEntries(const std::string& result) {
  std::istringstream in(result);
  std::string kept;
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("/Programs", 0) == 0 || line.find(".desktop ") != std::string::npos) kept += line + "\n";
  }
  return kept;
}

bool EndsWith(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// What is wrong with what a run left: a torn file, a temporary in sight, and
// unless the run `reported` a failure a menu entry whose link or icon is
// gone; "" when nothing is.
std::string Damage(const HostProgram& host, bool reported) {
  std::string damage;
  for (const std::string root : {host.DrivePath("windows/Start Menu"), host.data_home(), host.config_home()}) {
    std::error_code error;
    for (fs::recursive_directory_iterator at(root, error), end; !error && at != end; at.increment(error)) {
      const std::string path = at->path().string();
      const std::string name = at->path().filename().string();
      if (name[0] == '.' || prefix::SaveTemporaryOwner(name)) damage += "a temporary: " + path + "\n";
      if (!at->is_regular_file()) continue;
      const std::string bytes = Read(path);
      const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.data());
      const bool whole =
          EndsWith(name, ".lnk")         ? lnk::ReadLink(data, bytes.size()).has_value()
          : EndsWith(name, ".desktop")   ? bytes.rfind("[Desktop Entry]\n", 0) == 0 && EndsWith(bytes, "\n")
          : EndsWith(name, ".directory") ? bytes.rfind("[Desktop Entry]\n", 0) == 0 && EndsWith(bytes, "\n")
          : EndsWith(name, ".menu")      ? EndsWith(bytes, "</Menu>\n")
          : EndsWith(name, ".png")       ? EndsWith(bytes, std::string("IEND\xAE\x42\x60\x82", 8))
                                         : true;
      if (!whole) damage += "not whole: " + path + "\n";
      if (reported || !EndsWith(name, ".desktop")) continue;
      const auto keys = menu::ReadDesktopEntryKeys(bytes);
      const auto link = keys.find(menu::kLinkKey);
      if (link != keys.end() && !fs::exists(LinuxPathOf(host, link->second))) {
        damage += path + " names a link that is gone\n";
      }
      const auto icon = keys.find("Icon");
      if (icon != keys.end() && !fs::exists(host.data_home() + "/icons/hicolor/16x16/apps/" + icon->second + ".png")) {
        damage += path + " names an icon that is gone\n";
      }
    }
  }
  return damage;
}

struct HostFaultSweep {
  // A prefix with the user's own shortcut (and its menu entry) in the group
  // the run shares, the icon file, and the script.
  static void Prepare(HostProgram& host) {
    fs::create_directories(host.DrivePath("app"));
    // Made once: an icon's name follows its file's identity, which every run is to meet alike.
    if (!fs::exists(host.DrivePath("app/studio.ico"))) {
      std::ofstream(host.DrivePath("app/studio.ico"), std::ios::binary) << SmallIcon();
    }
    const InProcessRun mine = RunInProcess(host, {"--menu", "add-item", "Acme Studio", "Mine", "C:\\mine.exe"}, {});
    EXPECT_EQ(mine.status, 0) << mine.err;
    host.WriteFile("run.tavlek", kScript);
  }
  // Back to the prefix as it was made: no Start menu, no desktop menu, no log.
  static void Reset(HostProgram& host) {
    for (const std::string& folder : {host.DrivePath("windows/Start Menu"), host.data_home(), host.config_home()}) {
      fs::remove_all(folder);
    }
    fs::remove(LogOf(host));
  }
  static std::string LogOf(const HostProgram& host) { return host.root() + "/install.log"; }
  static std::vector<std::string> RunWords(const HostProgram& host) {
    return {"--log", LogOf(host), "--menu", "run", host.root() + "/run.tavlek"};
  }
};

std::vector<CallKind> AllKinds() {
  std::vector<CallKind> kinds;
  for (int k = 0; k < static_cast<int>(CallKind::kCount); ++k) kinds.push_back(static_cast<CallKind>(k));
  return kinds;
}

// Each of the `calls` calls of `kind` failing once, the errors taking turns
// so that every kind meets each of them: `body` gets the fault and the prefix
// made afresh. One prefix serves every run, emptied between them: names of
// icons are made from the prefix's path.
template <typename Body>
void ForEachFault(CallKind kind, int calls, HostProgram& host, Body body) {
  constexpr int kErrors[] = {EIO, ENOSPC, EACCES};
  for (int n = 1; n <= calls; ++n) {
    const Fault fault{kind, n, kErrors[(n - 1) % 3]};
    SCOPED_TRACE(std::string(testing::NameOf(kind)) + " #" + std::to_string(n) + " fails with " +
                 std::strerror(fault.error));
    HostFaultSweep::Reset(host);
    HostFaultSweep::Prepare(host);
    body(fault);
  }
}

bool Ended(const InProcessRun& run) {
  return run.status != testing::kTimedOut && run.status != testing::kKilled;
}

class HostFaultSweepOfOneKind : public ::testing::TestWithParam<CallKind> {};

TEST_P(HostFaultSweepOfOneKind, LeavesAnHonestStatusWholeFilesAndALogThatTakesItBack) {
  HostProgram host;
  HostFaultSweep::Prepare(host);
  const std::string before = Result(host);
  const InProcessRun fault_free = RunInProcess(host, HostFaultSweep::RunWords(host), {});
  ASSERT_EQ(fault_free.status, 0) << fault_free.err;
  ASSERT_EQ(Damage(host, false), "");
  const std::string reference = Result(host);
  const int calls = fault_free.counts[static_cast<std::size_t>(GetParam())];
  ForEachFault(GetParam(), calls, host, [&](const Fault& fault) {
    ASSERT_EQ(Result(host), before);
    const InProcessRun run = RunInProcess(host, HostFaultSweep::RunWords(host), fault);
    ASSERT_TRUE(Ended(run)) << run.err;
    const std::string result = Result(host);
    // A run that ends as the fault-free one did may still have met its
    // fault on the way (in work a later line undid): then it says so, with
    // the system's reason.
    if (result != reference) {
      EXPECT_NE(run.status, 0) << Difference(result, reference);
    } else if (run.status != 0) {
      EXPECT_TRUE(Contains(run.err, std::strerror(fault.error))) << "status " << run.status << ": " << run.err;
    }
    EXPECT_EQ(Damage(host, run.status != 0), "") << run.err;
    if (fs::exists(HostFaultSweep::LogOf(host))) {
      const InProcessRun undo = RunInProcess(host, {"--menu", "uninstall", HostFaultSweep::LogOf(host)}, {});
      EXPECT_EQ(undo.status, 0) << undo.err;
    }
    // Uninstall takes back every shortcut and entry. A menu or folder file
    // that a reported failure kept from its clean-up is found again by what
    // it is, not through the log.
    if (run.status == 0) {
      EXPECT_EQ(Result(host), before) << "after the run: " << run.err;
    } else {
      EXPECT_EQ(ShortcutsAndEntries(Result(host)), ShortcutsAndEntries(before)) << "after the run: " << run.err;
    }
  });
}

INSTANTIATE_TEST_SUITE_P(EachKind, HostFaultSweepOfOneKind, ::testing::ValuesIn(AllKinds()),
                         [](const auto& info) { return std::string(testing::NameOf(info.param)); });

class HostUninstallFaultSweepOfOneKind : public ::testing::TestWithParam<CallKind> {};

// The same with each call of an uninstall failing in turn: an uninstall
// that exits 0 has taken back everything, and one that failed leaves a log
// that a second uninstall finishes with.
TEST_P(HostUninstallFaultSweepOfOneKind, SucceedsOnlyWhenAllIsBackAndALaterOneFinishes) {
  HostProgram host;
  HostFaultSweep::Prepare(host);
  const std::string before = Result(host);
  const std::vector<std::string> uninstall{"--menu", "uninstall", HostFaultSweep::LogOf(host)};
  ASSERT_EQ(RunInProcess(host, HostFaultSweep::RunWords(host), {}).status, 0);
  const InProcessRun fault_free = RunInProcess(host, uninstall, {});
  ASSERT_EQ(fault_free.status, 0) << fault_free.err;
  ASSERT_EQ(Result(host), before);
  const int calls = fault_free.counts[static_cast<std::size_t>(GetParam())];
  ForEachFault(GetParam(), calls, host, [&](const Fault& fault) {
    ASSERT_EQ(RunInProcess(host, HostFaultSweep::RunWords(host), {}).status, 0);
    const InProcessRun run = RunInProcess(host, uninstall, fault);
    ASSERT_TRUE(Ended(run)) << run.err;
    if (run.status == 0) {
      EXPECT_EQ(Result(host), before) << "an uninstall that exits 0 took everything back" << run.out;
    } else {
      EXPECT_TRUE(Contains(run.out + run.err, std::strerror(fault.error))) << run.out << run.err;
    }
    EXPECT_EQ(Damage(host, run.status != 0), "") << run.err;
    const InProcessRun again = RunInProcess(host, uninstall, {});
    EXPECT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_EQ(ShortcutsAndEntries(Result(host)), ShortcutsAndEntries(before)) << again.out;
  });
}

INSTANTIATE_TEST_SUITE_P(EachKind, HostUninstallFaultSweepOfOneKind, ::testing::ValuesIn(AllKinds()),
                         [](const auto& info) { return std::string(testing::NameOf(info.param)); });

// A script's intents, the folders its groups would make among them, are
// flushed at once before its first line (the only fsync of the run: each
// step's own intents then need none), and a run whose final sync fails has
// done its work but reports no success.
TEST(HostDurability, IntentsAreFlushedBeforeTheirChangesAndARunEndsSynced) {
  HostProgram host;
  HostFaultSweep::Prepare(host);
  const InProcessRun run = RunInProcess(host, HostFaultSweep::RunWords(host), {});
  ASSERT_EQ(run.status, 0) << run.err;
  const std::string log = Read(HostFaultSweep::LogOf(host));
  EXPECT_TRUE(Contains(log, "making-folder\t")) << log;
  EXPECT_EQ(run.counts[static_cast<std::size_t>(CallKind::kFsync)], 1);
  EXPECT_GE(run.counts[static_cast<std::size_t>(CallKind::kSyncfs)], 1);

  HostFaultSweep::Reset(host);
  HostFaultSweep::Prepare(host);
  const InProcessRun unsynced = RunInProcess(host, HostFaultSweep::RunWords(host), Fault{CallKind::kSyncfs, 1, EIO});
  EXPECT_EQ(unsynced.status, 1);
  EXPECT_TRUE(Contains(unsynced.err, "may not be on the disk")) << unsynced.err;
  EXPECT_TRUE(Contains(unsynced.err, std::strerror(EIO))) << unsynced.err;
}

TEST(HostFullOutput, AReportThatCannotBeWrittenIsAFailureWithTheReason) {
  const HostProgram host;
  for (const char* command : {"--json hotkey ctrl+alt+f5", "hotkey ctrl+alt+f5", "--help", "--json groups"}) {
    SCOPED_TRACE(command);
    const ProgramRun run = host.RunShell("$TAVLEK --prefix \"$PREFIX\" " + std::string(command) + " > /dev/full");
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(Contains(run.err, "cannot write to standard output: No space left on device")) << run.err;
  }
}

TEST(HostWithoutConverter, AMissingCodePageConverterIsReportedAsThatAndNothingRuns) {
  HostProgram host;
  testing::RunOptions options;
  options.environment = {"TAVLEK_CODEPAGE=932", std::string("LD_PRELOAD=") + TAVLEK_WITHOUT_CP932_CONVERTER,
                         "ASAN_OPTIONS=verify_asan_link_order=0"};
  ASSERT_EQ(host.Run({"--log", host.root() + "/install.log", "add-item", "Acme", "Tool", "C:\\tool.exe"}).status, 0);
  const std::string before = host.Listing();
  for (const std::vector<std::string>& words :
       std::vector<std::vector<std::string>>{{"add-item", "\u30c4\u30fc\u30eb", "\u65e5\u672c", "C:\\tool.exe"},
                                             {"uninstall", host.root() + "/install.log"},
                                             {"--json", "groups"}}) {
    SCOPED_TRACE(words.front());
    const ProgramRun run = host.Run(words, options);
    EXPECT_EQ(run.status, 3) << run.err;
    EXPECT_TRUE(Contains(run.err, "cannot load the code-page converter: the C library has no converter")) << run.err;
    EXPECT_EQ(host.Listing(), before);
  }
}

}  // namespace
}  // namespace tavlek::cli
