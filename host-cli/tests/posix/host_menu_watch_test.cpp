// menu watch against writers in other processes: the entries follow links
// saved, renamed and deleted while it runs; a burst is a pass or a few;
// prefixes come and go under --all; a stop in the middle of a pass leaves
// whole files and the next start finishes; what cannot be read is skipped.
// Every wait polls the menu folders or the watcher's output, with a limit.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "child_process.h"
#include "desktop_files.h"
#include "host-services/system_calls.h"
#include "host_program.h"
#include "watch/menu_watcher.h"

namespace tavlek::cli {
namespace {

namespace fs = std::filesystem;
using namespace testing::desktop;
using nlohmann::json;
using testing::Contains;
using testing::HostProgram;

const char* const kPrograms = "drive_c/windows/Start Menu/Programs";

// True once `done` holds within `seconds`.
bool Within(int seconds, const std::function<bool()>& done) {
  return tavlek::testing::WaitUntil(done, std::chrono::seconds(seconds), std::chrono::milliseconds(10));
}

std::vector<json> Passes(const std::string& output) {
  std::vector<json> passes;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.compare(0, 2, "{\"") != 0) continue;  // the report at the end is written whole, over many lines
    passes.push_back(json::parse(line));
  }
  return passes;
}

// A home of the test's own, without $WINEPREFIX: where --all looks.
std::string ScratchHome(HostProgram& host) {
  const std::string home = host.root() + "/home";
  fs::create_directories(home);
  host.SetEnvironment("HOME", home);
  host.SetEnvironment("WINEPREFIX", "");
  return home;
}

// The watcher, stopped when the test ends however it ends.
class Watcher {
 public:
  Watcher(const HostProgram& host, std::vector<std::string> arguments, bool own_group = false,
          std::string tag = "watch")
      : host_(host), tag_(std::move(tag)) {
    testing::RunOptions options;
    options.own_group = own_group;
    pid_ = host.StartPlain(arguments, tag_, options);
  }
  ~Watcher() {
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
  }
  // SIGTERM to it (and, as a service manager does, to its whole group); its end.
  testing::ProgramRun Stop(bool group = false) {
    ::kill(group ? -pid_ : pid_, SIGTERM);
    const testing::ProgramRun run = host_.Wait(pid_, tag_, 60);
    pid_ = -1;
    return run;
  }
  std::vector<json> passes() const { return Passes(host_.OutputSoFar(tag_)); }
  // Whether a pass so far has `key` set to `value`.
  bool HadPass(const std::string& key, const json& value) const {
    for (const json& pass : passes()) {
      if (pass.contains(key) && pass.at(key) == value) return true;
    }
    return false;
  }
  std::string errors() const { return host_.ErrorsSoFar(tag_); }
  pid_t pid() const { return pid_; }

 private:
  const HostProgram& host_;
  std::string tag_;
  pid_t pid_ = -1;
};

std::size_t EntryCount(const HostProgram& host) {
  return FilesEndingIn(host.data_home() + "/applications", ".desktop").size();
}

bool HasEntryNamed(const HostProgram& host, const std::string& name) {
  for (const std::string& file : FilesEndingIn(host.data_home() + "/applications", ".desktop")) {
    if (Contains(Read(file), "\nName=" + name + "\n")) return true;
  }
  return false;
}

// The bytes of a link that tavlek saved: copies of it are links another program wrote.
std::string LinkBytes(HostProgram& host) {
  EXPECT_EQ(host.Run({"add-item", "Seed", "Seed", "C:\\seed.exe"}).status, 0);
  const std::string seed = host.DrivePath(std::string("windows/Start Menu/Programs/Seed/Seed.lnk"));
  const std::string bytes = Read(seed);
  fs::remove_all(fs::path(seed).parent_path());
  return bytes;
}

// As a writer saves a file: whole, under its name at once.
void SaveLink(const std::string& path, const std::string& bytes) {
  fs::create_directories(fs::path(path).parent_path());
  Write(path + ".partial", bytes);
  fs::rename(path + ".partial", path);
}

TEST(HostMenuWatch, EntriesFollowLinksSavedRenamedAndDeleted) {
  HostProgram host;
  const std::string bytes = LinkBytes(host);
  Watcher watcher(host, {"--json", "--prefix", host.prefix(), "menu", "watch"});
  const std::string programs = host.prefix() + "/" + kPrograms;

  ASSERT_EQ(host.Run({"add-item", "Acme", "Draw", "C:\\draw.exe"}).status, 0);
  EXPECT_TRUE(Within(20, [&] { return HasEntryNamed(host, "Draw"); })) << watcher.errors();

  SaveLink(programs + "/Tools/Paint.lnk", bytes);  // a new folder, and a link in it at once
  EXPECT_TRUE(Within(20, [&] { return HasEntryNamed(host, "Paint"); })) << watcher.errors();

  fs::rename(programs + "/Tools/Paint.lnk", programs + "/Tools/Sketch.lnk");
  EXPECT_TRUE(Within(20, [&] { return HasEntryNamed(host, "Sketch") && !HasEntryNamed(host, "Paint"); }))
      << watcher.errors();

  fs::remove(programs + "/Acme/Draw.lnk");
  EXPECT_TRUE(Within(20, [&] { return !HasEntryNamed(host, "Draw"); })) << watcher.errors();
  EXPECT_EQ(EntryCount(host), 1u);

  const testing::ProgramRun end = watcher.Stop();
  EXPECT_EQ(end.status, 0) << end.err;
  const std::vector<json> passes = Passes(end.out);
  ASSERT_FALSE(passes.empty());
  EXPECT_EQ(passes.front().at("why"), "start");
  EXPECT_EQ(passes.front().at("prefix"), host.prefix());
  int made = 0;
  int removed = 0;
  for (const json& pass : passes) {
    made += static_cast<int>(pass.at("made").size());
    removed += static_cast<int>(pass.at("removed").size());
  }
  EXPECT_GE(made, 3) << end.out;
  EXPECT_GE(removed, 2) << end.out;
}

TEST(HostMenuWatch, ABurstOfAThousandLinksIsAFewPasses) {
  HostProgram host;
  const std::string bytes = LinkBytes(host);
  Watcher watcher(host, {"--json", "--prefix", host.prefix(), "menu", "watch"});
  ASSERT_TRUE(Within(20, [&] { return watcher.passes().size() >= 2; })) << watcher.errors();  // both start passes
  const std::size_t before = watcher.passes().size();

  const std::string programs = host.prefix() + "/" + kPrograms;
  for (int i = 0; i < 1000; ++i)
    SaveLink(programs + "/Suite " + std::to_string(i % 10) + "/Tool " + std::to_string(i) + ".lnk", bytes);
  ASSERT_TRUE(Within(60, [&] { return EntryCount(host) == 1000; })) << EntryCount(host) << watcher.errors();

  const testing::ProgramRun end = watcher.Stop();
  const std::vector<json> passes = Passes(end.out);
  std::size_t made = 0;
  for (std::size_t i = before; i < passes.size(); ++i) made += passes[i].at("made").size();
  EXPECT_EQ(made, 1000u);
  EXPECT_LE(passes.size() - before, 4u) << "one pass a burst, not one a file";
}

// The pass that a change brings syncs the paths that changed alone: the
// links of the other folders are not looked at, and removals reach links
// gone from those folders and from folders deleted or renamed away.
TEST(HostMenuWatch, APassSyncsOnlyWhatChanged) {
  HostProgram host;
  const std::string bytes = LinkBytes(host);
  const std::string programs = host.prefix() + "/" + kPrograms;
  for (int folder = 0; folder < 20; ++folder) {
    for (int i = 0; i < 5; ++i) {
      SaveLink(programs + "/Suite " + std::to_string(folder) + "/Tool " + std::to_string(folder * 5 + i) + ".lnk",
               bytes);
    }
  }
  Watcher watcher(host, {"--json", "--prefix", host.prefix(), "menu", "watch"});
  ASSERT_TRUE(Within(30, [&] { return watcher.passes().size() >= 2 && EntryCount(host) == 100; })) << watcher.errors();
  // The pass after `before` passes that made, rewrote or removed something.
  const auto next_pass = [&](std::size_t before) {
    json found;
    Within(20, [&] {
      const std::vector<json> passes = watcher.passes();
      for (std::size_t i = before; i < passes.size(); ++i) {
        if (!passes[i].at("made").empty() || !passes[i].at("removed").empty()) found = passes[i];
      }
      return !found.is_null();
    });
    return found;
  };
  const auto entries_in = [](const json& files) {
    std::size_t entries = 0;
    for (const json& file : files) entries += Contains(file.get<std::string>(), ".desktop") ? 1 : 0;
    return entries;
  };
  const auto paths_of = [](const json& pass) {
    std::set<std::string> paths;
    for (const json& path : pass.value("part", json::array())) paths.insert(path.get<std::string>());
    return paths;
  };

  std::size_t before = watcher.passes().size();
  SaveLink(programs + "/Suite 7/New.lnk", bytes);
  json pass = next_pass(before);
  ASSERT_FALSE(pass.is_null()) << watcher.errors();
  EXPECT_EQ(pass.at("why"), "change");
  EXPECT_EQ(paths_of(pass), (std::set<std::string>{"Suite 7/New.lnk", "Suite 7/New.lnk.partial"})) << pass;
  EXPECT_EQ(pass.at("links"), 1) << pass;
  EXPECT_EQ(pass.at("made").size(), 1u) << pass;

  before = watcher.passes().size();
  fs::remove_all(programs + "/Suite 2");
  pass = next_pass(before);
  ASSERT_FALSE(pass.is_null()) << watcher.errors();
  EXPECT_EQ(paths_of(pass), (std::set<std::string>{"Suite 2"})) << pass;
  EXPECT_EQ(pass.at("links"), 0) << pass;
  EXPECT_EQ(entries_in(pass.at("removed")), 5u) << pass;

  before = watcher.passes().size();
  fs::rename(programs + "/Suite 4", programs + "/Renamed");
  pass = next_pass(before);
  ASSERT_FALSE(pass.is_null()) << watcher.errors();
  EXPECT_EQ(paths_of(pass), (std::set<std::string>{"Renamed", "Suite 4"})) << pass;
  EXPECT_EQ(pass.at("links"), 5) << pass;
  EXPECT_EQ(entries_in(pass.at("made")), 5u) << pass;
  EXPECT_EQ(entries_in(pass.at("removed")), 5u) << pass;

  // The folder renamed, and one made with a link at once, are watched from then on.
  SaveLink(programs + "/Renamed/In Renamed.lnk", bytes);
  SaveLink(programs + "/Suite 9/Deep/Deeper.lnk", bytes);
  EXPECT_TRUE(Within(20, [&] { return HasEntryNamed(host, "In Renamed") && HasEntryNamed(host, "Deeper"); }))
      << watcher.errors();
  SaveLink(programs + "/Suite 9/Deep/Deepest.lnk", bytes);
  EXPECT_TRUE(Within(20, [&] { return HasEntryNamed(host, "Deepest"); })) << watcher.errors();
  EXPECT_EQ(EntryCount(host), 99u);
  EXPECT_EQ(watcher.Stop().status, 0);
}

// The sync of a part, as a pass runs it: a stale entry outside the part
// stays until a whole sync; names of any code page come through whole.
TEST(HostMenuWatch, ASyncOfAPartLeavesTheRestAlone) {
  HostProgram host;
  const std::string bytes = LinkBytes(host);
  const std::string programs = host.prefix() + "/" + kPrograms;
  SaveLink(programs + "/Kept/Old.lnk", bytes);
  ASSERT_EQ(host.Run({"menu", "sync"}).status, 0);
  fs::remove(programs + "/Kept/Old.lnk");
  SaveLink(programs + "/Caf\xC3\xA9 & 100%/New.lnk", bytes);
  const testing::ProgramRun part = host.Run({"--json", "__menu-sync-part", "Caf%C3%A9 %26 100%25|Nothing/There.lnk"});
  ASSERT_EQ(part.status, 0) << part.err;
  const json report = json::parse(part.out);
  EXPECT_EQ(report.at("links"), 1) << part.out;
  EXPECT_TRUE(HasEntryNamed(host, "New")) << part.out;
  EXPECT_TRUE(HasEntryNamed(host, "Old")) << "outside the part: not looked at";
  EXPECT_NE(host.Run({"__menu-sync-part", "../Outside"}).status, 0);
  ASSERT_EQ(host.Run({"menu", "sync"}).status, 0);
  EXPECT_FALSE(HasEntryNamed(host, "Old"));
}

TEST(HostMenuWatch, PrefixesComeAndGoUnderAll) {
  HostProgram host;
  const std::string bytes = LinkBytes(host);
  ScratchHome(host);
  const std::string places = host.data_home() + "/wineprefixes";
  const std::string broken = host.root() + "/broken";
  for (const std::string& prefix : {places + "/office", places + "/games", broken}) {
    MakePrefix(prefix);
    SaveLink(prefix + "/" + kPrograms + "/In " + fs::path(prefix).filename().string() + ".lnk", bytes);
  }
  fs::remove(broken + "/system.reg");
  fs::create_directory(broken + "/user.reg");  // no registry file: the prefix cannot be read
  Write(host.config_home() + "/tavlek/config.toml", "[[prefix]]\npath = '" + broken + "'\n");
  Watcher watcher(host, {"--json", "menu", "watch", "--all"});
  ASSERT_TRUE(Within(30, [&] { return HasEntryNamed(host, "In office") && HasEntryNamed(host, "In games"); }))
      << watcher.errors();
  EXPECT_TRUE(Within(10, [&] { return Contains(watcher.errors(), broken + ": "); })) << watcher.errors();

  fs::remove_all(places + "/games");
  EXPECT_TRUE(Within(20, [&] { return !HasEntryNamed(host, "In games"); })) << watcher.errors();
  EXPECT_TRUE(HasEntryNamed(host, "In office"));

  // A new prefix, made as wineboot makes one: the folder, then its drive and registry.
  const std::string fresh = places + "/fresh";
  fs::create_directories(fresh);
  MakePrefix(fresh);
  SaveLink(fresh + "/" + kPrograms + "/In fresh.lnk", bytes);
  EXPECT_TRUE(Within(20, [&] { return HasEntryNamed(host, "In fresh"); })) << watcher.errors();
  SaveLink(places + "/office/" + kPrograms + "/Later.lnk", bytes);
  EXPECT_TRUE(Within(20, [&] { return HasEntryNamed(host, "Later"); })) << watcher.errors();

  // One kept on another disk, linked into the place: watched where it is.
  const std::string elsewhere = host.root() + "/other-disk/linked";
  MakePrefix(elsewhere);
  fs::create_directory_symlink(elsewhere, places + "/linked");
  SaveLink(elsewhere + "/" + kPrograms + "/Far.lnk", bytes);
  EXPECT_TRUE(Within(20, [&] { return HasEntryNamed(host, "Far"); })) << watcher.errors();
  SaveLink(elsewhere + "/" + kPrograms + "/Farther.lnk", bytes);
  EXPECT_TRUE(Within(20, [&] { return HasEntryNamed(host, "Farther"); })) << watcher.errors();
  EXPECT_FALSE(Contains(watcher.errors(), "not watched")) << watcher.errors();

  const testing::ProgramRun end = watcher.Stop();
  EXPECT_EQ(end.status, 0) << end.err;
  bool gone_told = false;
  for (const json& pass : Passes(end.out)) {
    gone_told = gone_told || (pass.at("prefix") == places + "/games" && pass.at("why") == "gone");
  }
  EXPECT_TRUE(gone_told) << end.out;
}

TEST(HostMenuWatch, AStopInThePassLeavesWholeFilesAndTheNextStartFinishes) {
  HostProgram host;
  const std::string bytes = LinkBytes(host);
  const std::string programs = host.prefix() + "/" + kPrograms;
  for (int i = 0; i < 1000; ++i) SaveLink(programs + "/Suite/Tool " + std::to_string(i) + ".lnk", bytes);
  {
    Watcher watcher(host, {"--prefix", host.prefix(), "menu", "watch"}, /*own_group=*/true);
    ASSERT_TRUE(Within(60, [&] { return EntryCount(host) > 0; }));
    const testing::ProgramRun end = watcher.Stop(/*group=*/true);  // as systemd stops a service
    EXPECT_EQ(end.status, 0) << end.err;
  }
  const std::string applications = host.data_home() + "/applications";
  for (const std::string& file : FilesEndingIn(applications, ".desktop")) {
    const std::string text = Read(file);
    EXPECT_EQ(text.compare(0, 16, "[Desktop Entry]\n"), 0) << file;
    EXPECT_TRUE(Contains(text, "\nExec=") && text.back() == '\n') << file << ":\n" << text;
  }
  for (const auto& entry : fs::recursive_directory_iterator(host.data_home())) {
    const std::string name = entry.path().filename().string();
    EXPECT_TRUE(name.find(".tmp") == std::string::npos && name.find('~') == std::string::npos) << entry.path();
  }

  Watcher again(host, {"--prefix", host.prefix(), "menu", "watch"}, false, "again");
  EXPECT_TRUE(Within(60, [&] { return EntryCount(host) == 1000; })) << EntryCount(host) << again.errors();
}

// Places in a Start menu that give no entry: each is made in `folder` and
// true when it could be (some need what an unprivileged user lacks); what
// the warning about it says.
struct BadPlace {
  const char* what;
  std::function<bool(const std::string& folder)> make;
  const char* warning;
};

bool Unprivileged() {
  return ::geteuid() != 0;
}

const std::vector<BadPlace>& BadPlaces() {
  static const std::vector<BadPlace> places = {
      {"a FIFO", [](const std::string& folder) { return ::mkfifo((folder + "/Pipe.lnk").c_str(), 0644) == 0; },
       "Pipe.lnk: not a readable shortcut (is a FIFO, not a file)"},
      {"a socket",
       [](const std::string& folder) {
         const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         const std::string path = folder + "/Socket.lnk";
         if (path.size() >= sizeof address.sun_path) return false;
         path.copy(address.sun_path, path.size());
         const bool bound = ::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
         ::close(listening);
         return bound;
       },
       "Socket.lnk: not a readable shortcut (No such device or address)"},
      {"a device",  // /dev/null's numbers; only a privileged user may make one
       [](const std::string& folder) {
         return ::mknod((folder + "/Device.lnk").c_str(), S_IFCHR | 0644, ::makedev(1, 3)) == 0;
       },
       "Device.lnk: not a readable shortcut (is a device, not a file)"},
      {"a loop of symbolic links",
       [](const std::string& folder) {
         return ::symlink("Ring.lnk", (folder + "/Round.lnk").c_str()) == 0 &&
                ::symlink("Round.lnk", (folder + "/Ring.lnk").c_str()) == 0;
       },
       "Round.lnk: a loop of symbolic links, not followed"},
      {"a link to the folder it is in",
       [](const std::string& folder) { return ::symlink(".", (folder + "/Again").c_str()) == 0; },
       "Again: a symbolic link, not followed"},
      {"a file that is no link",
       [](const std::string& folder) {
         Write(folder + "/Text.lnk", "not a link\n");
         return true;
       },
       "Text.lnk: not a readable shortcut (not a valid link file)"},
      {"a file that cannot be read",
       [](const std::string& folder) {
         Write(folder + "/Locked.lnk", "");
         return Unprivileged() && ::chmod((folder + "/Locked.lnk").c_str(), 0) == 0;
       },
       "Locked.lnk: not a readable shortcut (Permission denied)"},
      {"a folder that cannot be read",
       [](const std::string& folder) {
         fs::create_directory(folder + "/Closed");
         return Unprivileged() && ::chmod((folder + "/Closed").c_str(), 0) == 0;
       },
       "Closed: the folder cannot be read: Permission denied"},
  };
  return places;
}

// Each skipped with a warning, said once; the rest kept in step; a link
// written in small writes gets its entry from the finished file; a prefix
// folder replaced by a file is said and followed. None stops the watcher.
TEST(HostMenuWatch, BadPlacesAreSkippedWithAWarningAndTheRestKeptInStep) {
  HostProgram host;
  const std::string bytes = LinkBytes(host);
  const std::string programs = host.prefix() + "/" + kPrograms;
  fs::create_directories(programs + "/Bad");
  std::vector<const BadPlace*> made;
  for (const BadPlace& place : BadPlaces()) {
    if (place.make(programs + "/Bad")) made.push_back(&place);
  }
  Watcher watcher(host, {"--json", "--prefix", host.prefix(), "menu", "watch"});
  SaveLink(programs + "/Bad/Fine.lnk", bytes);
  EXPECT_TRUE(Within(20, [&] { return HasEntryNamed(host, "Fine"); })) << watcher.errors();
  for (const BadPlace* place : made) {
    EXPECT_TRUE(Within(10, [&] { return Contains(watcher.errors(), place->warning); }))
        << place->what << ": " << watcher.errors();
  }

  // Half a link, its writer not done: skipped; once it is closed, its entry.
  const std::string slow = programs + "/Slow.lnk";
  const int writing = ::open(slow.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  ASSERT_GE(writing, 0);
  const std::size_t half = bytes.size() / 2;
  for (std::size_t at = 0; at < half; at += 7) {
    ASSERT_GT(::write(writing, bytes.data() + at, std::min<std::size_t>(7, half - at)), 0);
  }
  EXPECT_TRUE(Within(20, [&] { return Contains(watcher.errors(), "Slow.lnk: not a readable shortcut"); }))
      << watcher.errors();
  EXPECT_FALSE(HasEntryNamed(host, "Slow"));
  for (std::size_t at = half; at < bytes.size(); at += 7) {
    ASSERT_GT(::write(writing, bytes.data() + at, std::min<std::size_t>(7, bytes.size() - at)), 0);
  }
  ::close(writing);
  EXPECT_TRUE(Within(20, [&] { return HasEntryNamed(host, "Slow"); })) << watcher.errors();

  fs::remove(programs + "/Bad/Fine.lnk");
  EXPECT_TRUE(Within(20, [&] { return !HasEntryNamed(host, "Fine"); })) << watcher.errors();

  // The prefix's folder replaced by a file, then made again.
  if (Unprivileged()) ::chmod((programs + "/Bad/Closed").c_str(), 0755);
  fs::remove_all(host.prefix());
  Write(host.prefix(), "no prefix\n");
  EXPECT_TRUE(Within(20, [&] { return Contains(watcher.errors(), "no Wine prefix: it is no folder"); }))
      << watcher.errors();
  fs::remove(host.prefix());
  MakePrefix(host.prefix());
  SaveLink(programs + "/Back.lnk", bytes);
  EXPECT_TRUE(Within(20, [&] { return HasEntryNamed(host, "Back"); })) << watcher.errors();

  const testing::ProgramRun end = watcher.Stop();
  EXPECT_EQ(end.status, 0) << end.err;
  // Said once, not again at every pass that finds it still there.
  for (const BadPlace* place : made) {
    EXPECT_EQ(end.err.find(place->warning), end.err.rfind(place->warning)) << place->what << ": " << end.err;
  }
}

// A prefix the configuration file comes to name is watched (the file is);
// SIGHUP reads the configuration again and syncs, and ends nothing.
TEST(HostMenuWatch, TheConfigurationIsFollowedAndReadAgainOnHangUp) {
  HostProgram host;
  const std::string bytes = LinkBytes(host);
  ScratchHome(host);
  const std::string named = host.root() + "/named";
  MakePrefix(named);
  SaveLink(named + "/" + kPrograms + "/Named.lnk", bytes);
  MakePrefix(host.data_home() + "/wineprefixes/first");
  Watcher all(host, {"--json", "menu", "watch", "--all"});
  ASSERT_TRUE(Within(20, [&] { return !all.passes().empty(); })) << all.errors();  // watching
  EXPECT_FALSE(HasEntryNamed(host, "Named"));
  Write(host.config_home() + "/tavlek/config.toml", "[[prefix]]\npath = '" + named + "'\n");
  EXPECT_TRUE(Within(20, [&] { return HasEntryNamed(host, "Named"); })) << all.errors();
  EXPECT_EQ(all.Stop().status, 0);

  Watcher one(host, {"--json", "--prefix", named, "menu", "watch"}, false, "one");
  ASSERT_TRUE(Within(20, [&] { return one.passes().size() >= 2; })) << one.errors();
  ASSERT_EQ(::kill(one.pid(), SIGHUP), 0);
  EXPECT_TRUE(Within(20, [&] { return one.HadPass("why", "reload"); })) << one.errors();
  EXPECT_EQ(one.Stop().status, 0);
}

TEST(HostMenuWatch, APrefixAnotherTavlekHoldsIsSyncedOnceItLetsGo) {
  HostProgram host;
  const std::string bytes = LinkBytes(host);
  const int held = ::open(host.prefix().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  ASSERT_GE(held, 0);
  ASSERT_EQ(::flock(held, LOCK_EX), 0);  // as a run of tavlek holds it
  SaveLink(host.prefix() + "/" + kPrograms + "/Held.lnk", bytes);
  Watcher watcher(host, {"--json", "--prefix", host.prefix(), "menu", "watch"});
  ASSERT_TRUE(Within(20, [&] { return watcher.HadPass("locked", true); })) << watcher.errors();
  EXPECT_FALSE(HasEntryNamed(host, "Held"));
  ::close(held);
  EXPECT_TRUE(Within(20, [&] { return HasEntryNamed(host, "Held"); })) << watcher.errors();
  EXPECT_EQ(watcher.Stop().status, 0);
}

// Past the queue's length while the watcher cannot read it: the notices are
// lost, and the watcher syncs the prefix whole.
TEST(HostMenuWatch, AFloodedQueueLeadsToAFullSync) {
  const std::string limit = Read("/proc/sys/fs/inotify/max_queued_events");
  const long queued = std::strtol(limit.c_str(), nullptr, 10);
  if (queued <= 0 || queued > 200000) GTEST_SKIP() << "max_queued_events is " << limit;
  HostProgram host;
  const std::string bytes = LinkBytes(host);
  Watcher watcher(host, {"--json", "--prefix", host.prefix(), "menu", "watch"});
  ASSERT_TRUE(Within(20, [&] { return watcher.passes().size() >= 2; })) << watcher.errors();
  ASSERT_EQ(::kill(watcher.pid(), SIGSTOP), 0);
  const std::string programs = host.prefix() + "/" + kPrograms;
  for (int i = 0; i < 10; ++i) SaveLink(programs + "/Kept " + std::to_string(i) + ".lnk", bytes);
  for (long i = 0; i < queued / 2 + 10; ++i) {  // a notice for each file made, and one for each removed
    const std::string churn = programs + "/churn-" + std::to_string(i);
    ::close(::open(churn.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
    ::unlink(churn.c_str());
  }
  ASSERT_EQ(::kill(watcher.pid(), SIGCONT), 0);
  EXPECT_TRUE(Within(30, [&] { return watcher.HadPass("why", "overflow"); })) << watcher.errors();
  EXPECT_TRUE(Within(20, [&] { return EntryCount(host) == 10; })) << EntryCount(host);
  EXPECT_EQ(watcher.Stop().status, 0);
}

// As the system answers at its limit of watches: none for any folder of the
// prefix at `unwatchable`; the rest as ever.
std::string unwatchable;
int WatchBelowTheLimit(int descriptor, const char* path, std::uint32_t mask) {
  if (std::string(path).compare(0, unwatchable.size(), unwatchable) == 0) {
    errno = ENOSPC;
    return -1;
  }
  return sys::RealSystemCalls().inotify_add_watch(descriptor, path, mask);
}

// A child watcher the test did not stop is killed when the test ends.
struct KilledAtTheEnd {
  pid_t pid;
  ~KilledAtTheEnd() {
    if (pid <= 0) return;
    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
  }
};

// The watcher run in a child of this process, where `add_watch` stands for
// the system's; each pass runs the program as ever. It writes to
// child-watcher.out and .err in the host's root.
pid_t StartWatcherInAChild(const HostProgram& host, const std::vector<std::string>& prefixes,
                           std::chrono::milliseconds rescan, int (*add_watch)(int, const char*, std::uint32_t)) {
  const std::string out = host.root() + "/child-watcher.out";
  const std::string err = host.root() + "/child-watcher.err";
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child != 0) return child;
  ::dup2(::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666), 1);
  ::dup2(::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666), 2);
  ::setenv("XDG_DATA_HOME", host.data_home().c_str(), 1);
  ::setenv("XDG_CONFIG_HOME", host.config_home().c_str(), 1);
  ::unsetenv("TAVLEK_WINE");
  sys::SystemCalls calls = sys::RealSystemCalls();
  calls.inotify_add_watch = add_watch;
  sys::UseSystemCalls(calls);
  watch::WatchOptions options;
  options.prefixes = prefixes;
  options.program = TAVLEK_HOST_PROGRAM;
  options.run_options = {"--library", TAVLEK_LIBRARY_FILE};
  options.rescan = rescan;
  watch::WatchOutput output;
  output.warning = [](const std::string& text) { std::fprintf(stderr, "tavlek: warning: %s\n", text.c_str()); };
  output.pass = [](const std::string&) {};
  output.json = [](const std::string& line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
  };
  const watch::WatchEnd end = watch::WatchMenus(options, output);
  std::fflush(nullptr);
  ::_exit(end.ok ? 0 : 1);
}

// At the system's limit of watches: said once, with the limit and how to
// raise it; the prefix that could not be watched is rescanned, and the
// others are still watched.
TEST(HostMenuWatch, AtTheWatchLimitWhatCannotBeWatchedIsRescanned) {
  const std::string limit = Read("/proc/sys/fs/inotify/max_user_watches");
  if (std::strtol(limit.c_str(), nullptr, 10) <= 0) GTEST_SKIP() << "no inotify limit to read";
  HostProgram host;
  const std::string bytes = LinkBytes(host);
  const std::string watched = fs::canonical(host.prefix()).string();
  const std::string rescanned = host.root() + "/rescanned";
  MakePrefix(rescanned);
  unwatchable = fs::canonical(rescanned).string();
  KilledAtTheEnd running{
      StartWatcherInAChild(host, {watched, unwatchable}, std::chrono::milliseconds(500), &WatchBelowTheLimit)};
  const pid_t watcher = running.pid;
  const auto passes = [&] { return Passes(Read(host.root() + "/child-watcher.out")); };
  const auto errors = [&] { return Read(host.root() + "/child-watcher.err"); };
  const auto had_pass = [&](const std::string& prefix, const std::string& why) {
    for (const json& pass : passes()) {
      if (pass.at("prefix") == prefix && pass.at("why") == why && !pass.at("made").empty()) return true;
    }
    return false;
  };
  ASSERT_TRUE(Within(30, [&] { return passes().size() >= 4; })) << errors();  // each prefix's start passes

  SaveLink(rescanned + "/" + kPrograms + "/Rescanned.lnk", bytes);
  SaveLink(watched + "/" + kPrograms + "/Watched.lnk", bytes);
  EXPECT_TRUE(Within(30, [&] { return HasEntryNamed(host, "Rescanned") && HasEntryNamed(host, "Watched"); }))
      << errors();
  EXPECT_TRUE(Within(10, [&] { return had_pass(unwatchable, "rescan"); })) << Read(host.root() + "/child-watcher.out");
  EXPECT_TRUE(had_pass(watched, "change")) << Read(host.root() + "/child-watcher.out");
  // A second change of the rescanned prefix, after more rescans: still one message.
  SaveLink(rescanned + "/" + kPrograms + "/Later.lnk", bytes);
  EXPECT_TRUE(Within(30, [&] { return HasEntryNamed(host, "Later"); })) << errors();

  ASSERT_EQ(::kill(watcher, SIGTERM), 0);
  const auto end = tavlek::testing::WaitWithin(watcher, std::chrono::seconds(30), std::chrono::milliseconds(10));
  running.pid = -1;
  ASSERT_FALSE(end.timed_out);
  EXPECT_TRUE(WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0) << errors();
  const std::string said = errors();
  const std::string told = "the system's limit of " + std::to_string(std::strtol(limit.c_str(), nullptr, 10)) +
                           " folder watches (fs.inotify.max_user_watches) is reached";
  EXPECT_TRUE(Contains(said, told)) << said;
  EXPECT_EQ(said.find(told), said.rfind(told)) << "said once: " << said;
  EXPECT_TRUE(Contains(said, "sysctl fs.inotify.max_user_watches=")) << said;
  EXPECT_TRUE(Contains(said, "every 500 ms")) << said;
}

// A folder made after the look that lists a new folder of a Start menu and
// before that folder's watch raises no notice: the watcher looks again after
// its watches are set, so a link saved into it later still comes.
std::string watch_made_late;
int WatchAfterAFolderIsMade(int descriptor, const char* path, std::uint32_t mask) {
  if (!watch_made_late.empty() && path == watch_made_late) {
    fs::create_directory(watch_made_late + "/Inner");
    watch_made_late.clear();
  }
  return sys::RealSystemCalls().inotify_add_watch(descriptor, path, mask);
}

TEST(HostMenuWatch, AFolderMadeBeforeItsParentsWatchIsWatched) {
  HostProgram host;
  const std::string bytes = LinkBytes(host);
  const std::string prefix = fs::canonical(host.prefix()).string();
  const std::string programs = prefix + "/" + kPrograms;
  watch_made_late = programs + "/Suite";
  KilledAtTheEnd running{StartWatcherInAChild(host, {prefix}, std::chrono::hours(1), &WatchAfterAFolderIsMade)};
  const auto passes = [&] { return Passes(Read(host.root() + "/child-watcher.out")); };
  const auto errors = [&] { return Read(host.root() + "/child-watcher.err"); };
  ASSERT_TRUE(Within(30, [&] { return passes().size() >= 2; })) << errors();  // the start passes
  fs::create_directory(programs + "/Suite");
  ASSERT_TRUE(Within(20, [&] { return fs::is_directory(programs + "/Suite/Inner") && passes().size() >= 3; }))
      << errors();
  SaveLink(programs + "/Suite/Inner/Inside.lnk", bytes);
  EXPECT_TRUE(Within(20, [&] { return HasEntryNamed(host, "Inside"); })) << errors();
}

// A setup program under Wine, in a prefix wineboot made, saving links through
// Wine's shell link object, and Wine's cmd renaming and deleting them; Wine's
// own menu builder switched off, as the manual says.
TEST(HostMenuWatch, EntriesFollowAProgramUnderWine) {
  if (!HaveTool("wine") || std::string(TAVLEK_WINE_LINKS_EXE).empty()) {
    GTEST_SKIP() << "needs wine and MinGW (tools/install-deps installs both)";
  }
  HostProgram host;
  const std::string prefix = host.root() + "/real";
  const std::string home = host.root() + "/home";
  fs::create_directories(home);
  host.SetEnvironment("HOME", home);
  host.SetEnvironment("USER", "someone");
  const std::string environment =
      "env HOME=" + ShellQuoted(home) + " USER=someone XDG_DATA_HOME=" + ShellQuoted(host.data_home()) +
      " XDG_CONFIG_HOME=" + ShellQuoted(host.config_home()) + " WINEPREFIX=" + ShellQuoted(prefix) +
      " WINEDLLOVERRIDES='winemenubuilder.exe=d;winedbg.exe=d' WINEDEBUG=-all DISPLAY= ";
  const std::string group = R"(C:\users\someone\AppData\Roaming\Microsoft\Windows\Start Menu\Programs\Acme)";
  const auto wine = [&](const std::string& words) {
    return Shell(environment + "wine " + words + " && " + environment + "wineserver -w");
  };
  const auto [made, made_output] = Shell(environment + "wineboot --init && " + environment + "wineserver -w");
  ASSERT_EQ(made, 0) << made_output;
  fs::create_directories(prefix + "/drive_c/users/someone/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Acme");

  Watcher watcher(host, {"--json", "--prefix", prefix, "menu", "watch"});
  ASSERT_TRUE(Within(30, [&] { return watcher.passes().size() >= 2; })) << watcher.errors();
  const std::string program = ShellQuoted(TAVLEK_WINE_LINKS_EXE);
  EXPECT_EQ(wine(program + " save " + ShellQuoted(group + R"(\Draw.lnk)") + R"( 'C:\windows\notepad.exe')").first, 0);
  EXPECT_EQ(wine(program + " save " + ShellQuoted(group + R"(\Paint.lnk)") + R"( 'C:\windows\regedit.exe')").first, 0);
  EXPECT_TRUE(Within(30, [&] { return HasEntryNamed(host, "Draw") && HasEntryNamed(host, "Paint"); }))
      << watcher.errors();
  EXPECT_EQ(wine("cmd /c ren " + ShellQuoted(group + R"(\Paint.lnk)") + " Sketch.lnk").first, 0);
  EXPECT_TRUE(Within(30, [&] { return HasEntryNamed(host, "Sketch") && !HasEntryNamed(host, "Paint"); }))
      << watcher.errors();
  EXPECT_EQ(wine("cmd /c del " + ShellQuoted(group + R"(\Draw.lnk)")).first, 0);
  EXPECT_TRUE(Within(30, [&] { return !HasEntryNamed(host, "Draw"); })) << watcher.errors();
  Shell(environment + "wineserver -k");
  EXPECT_EQ(watcher.Stop().status, 0);
  EXPECT_EQ(EntryCount(host), 1u) << "Wine's menu builder wrote none of its own";
}

}  // namespace
}  // namespace tavlek::cli
