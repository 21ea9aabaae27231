#include "watch/menu_watcher.h"

#include <sys/stat.h>

#include <chrono>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "config/configuration.h"
#include "config/user_configuration.h"
#include "host-services/change_notices.h"
#include "prefixes/discovery.h"
#include "prefixes/program_run.h"
#include "watch/folder_interests.h"
#include "watch/sync_part.h"

namespace tavlek::cli::watch {
namespace {

using Clock = std::chrono::steady_clock;
using json = nlohmann::ordered_json;

// A burst ends when nothing has changed for this long...
constexpr auto kQuiet = std::chrono::milliseconds(300);
// ...or, for a writer that never pauses, this long after it began.
constexpr auto kLongestBurst = std::chrono::seconds(2);
// More paths than this that changed: their folders are synced instead.
constexpr std::size_t kMostPaths = 256;
// A part's argument is one word, which Linux takes up to 128 KiB.
constexpr std::size_t kLongestPartArgument = 100000;
// A prefix that another tavlek holds is tried again after this.
constexpr auto kLockedRetry = std::chrono::seconds(1);
// Looks after setting watches, to catch folders made meanwhile; a writer
// that keeps making folders is caught by the notices of those watched.
constexpr int kSettlingRounds = 8;

// The owner of the watches for prefixes to come; no prefix's folder is this.
const std::string kPlaces = "\n";
// The entries of a prefix's folder that matter: its drive and its registry
// (which names the Programs folder).
const std::set<std::string> kPrefixEntries = {"drive_c", "user.reg", "system.reg"};

bool LeadsToFolder(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// A line of another run's standard error without the program's name.
std::string Said(const std::string& line) {
  return line.compare(0, 8, "tavlek: ") == 0 ? line.substr(8) : line;
}

std::string Interval(std::chrono::milliseconds interval) {
  const auto ms = interval.count();
  return ms % 1000 == 0 ? std::to_string(ms / 1000) + " s" : std::to_string(ms) + " ms";
}

json ReportOf(const prefixes::ProgramRun& run) {
  json report = json::parse(run.out, nullptr, /*allow_exceptions=*/false);
  return report.is_object() ? report : json::object();
}

std::string TextAt(const json& object, const char* key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_string() ? found->get<std::string>() : "";
}

struct Prefix {
  std::string folder;
  std::string label;
  std::string programs;          // the Programs folder (a Linux path) its last pass named
  std::string listing;           // how `tavlek prefixes` listed it, to see a change of its settings
  std::string programs_watched;  // the Programs folder as the watches name it (resolved)
  bool due = false;
  std::string why;               // what the next pass is for
  bool whole = false;            // the next pass syncs all of its Start menu...
  ChangedPaths part;             // ...or the paths below its Programs folder that changed
  bool unwatched = false;        // the watch limit was reached: rescanned instead
  bool locked = false;           // another tavlek held it: tried again at `retry`
  Clock::time_point retry;       //
  bool pruned = false;           // it is gone and its entries with it
  std::set<std::string> told;    // what its last pass warned of: said again only once it has gone
  std::set<std::string> warned;  // the rest that was said of it, once
};

class Watcher {
 public:
  Watcher(const WatchOptions& options, const WatchOutput& output)
      : options_(options), output_(output), interests_(folders_) {}

  WatchEnd Run() {
    WatchEnd end;
    if (!folders_.ok() || !signals_.ok()) {
      end.ok = false;
      end.message = folders_.ok() ? "the stop signals cannot be caught" : folders_.why();
      return end;
    }
    if (options_.all) {
      WatchPlaces();
      Discover("start");
    } else {
      for (const std::string& folder : options_.prefixes) {
        Prefix& prefix = prefixes_[prefixes::PrefixKey(folder)];
        prefix.folder = prefixes::PrefixKey(folder);
        prefix.label = prefixes::LabelOf(prefix.folder, config::UserConfiguration());
        Due(prefix, "start");
      }
    }
    while (!stopping_) {
      DoWhatIsDue();
      if (stopping_) break;
      const int timeout = TimeoutMs();
      const std::vector<bool> ready = sys::WaitForAny({folders_.descriptor(), signals_.descriptor()}, timeout);
      ReadSignals();
      if (ready[0]) Take(folders_.Read());
    }
    end.passes = passes_;
    end.message = "stopped after " + std::to_string(passes_) + " pass(es)";
    return end;
  }

 private:
  // A pass for `why`; a lost notice is what a pass that was due already is
  // for too, as it says more.
  void Due(Prefix& prefix, const std::string& why) {
    if (!prefix.due || why == "overflow") prefix.why = why;
    prefix.due = true;
    prefix.whole = true;
  }

  // A pass for what changed at `path` below the Programs folder alone.
  void DueAt(Prefix& prefix, const std::string& path) {
    if (!prefix.due) prefix.why = "change";
    prefix.due = true;
    if (prefix.whole) return;
    prefix.part.Add(path);
  }

  // The path below the Programs folder of `prefix` that a change is of; none
  // for a change elsewhere (the prefix's files, the folders on the way) or of
  // the Programs folder itself.
  std::optional<std::string> PathOfChange(const Prefix& prefix, const sys::FolderChange& change) const {
    const std::string folder = interests_.FolderOf(change.watch);
    const std::string& programs = prefix.programs_watched;
    if (programs.empty() || folder.empty()) return std::nullopt;
    std::string path;
    if (folder.compare(0, programs.size() + 1, programs + "/") == 0) {
      path = folder.substr(programs.size() + 1);
    } else if (folder != programs) {
      return std::nullopt;
    }
    if (!change.name.empty()) path += (path.empty() ? "" : "/") + change.name;
    if (path.empty()) return std::nullopt;
    return path;
  }

  // A folder that came into a Start menu is watched at once, one that left is
  // not watched any more: no pass walks the whole tree for it.
  void FollowFolder(Prefix& prefix, const sys::FolderChange& change) {
    if (!change.folder || change.name.empty()) return;
    const std::string folder = interests_.FolderOf(change.watch) + "/" + change.name;
    if (change.left) interests_.DropBelow(prefix.folder, folder);
    if (change.arrived) {
      const auto look = [&] { return WishesOfTree(folder); };
      const WatchTrouble trouble =
          Settle([&](const std::vector<Wish>& wishes) { return interests_.Add(prefix.folder, wishes); }, look);
      prefix.unwatched = Report(&prefix, trouble) || prefix.unwatched;
    }
  }

  // What the next pass of `prefix` hands its sync: the paths that changed,
  // those of a long list as their folders; none for a whole sync.
  std::optional<std::vector<std::string>> PartToSync(const Prefix& prefix) const {
    if (prefix.whole || prefix.part.empty()) return std::nullopt;
    return prefix.part.AtMost(kMostPaths);
  }

  void Warn(Prefix* prefix, const std::string& text) {
    if (prefix != nullptr && !prefix->warned.insert(text).second) return;  // said already
    output_.warning(prefix != nullptr ? prefix->folder + ": " + text : text);
  }

  void ReadSignals() {
    for (const sys::SignalNotice notice : signals_.Read()) {
      if (notice == sys::SignalNotice::kStop) stopping_ = true;
      if (notice == sys::SignalNotice::kReload) reload_ = true;
    }
  }

  prefixes::ProgramRun RunSelf(std::vector<std::string> arguments) {
    std::vector<std::string> words = options_.run_options;
    words.insert(words.end(), arguments.begin(), arguments.end());
    return prefixes::RunThisProgram(words, options_.program);
  }

  // The places where prefixes appear, their subfolders that may become one,
  // the home folder for ~/.wine and the configuration file.
  void WatchPlaces() {
    Report(nullptr,
           Settle([&](const std::vector<Wish>& wishes) { return interests_.Set(kPlaces, wishes); }, PlaceWishes));
  }

  static std::vector<Wish> PlaceWishes() {
    std::string why;
    const auto home = prefixes::HomeFromEnvironment(&why);
    if (!home) return {};
    std::vector<Wish> wishes = {{home->home, {".wine"}}};
    for (const prefixes::PlaceFolder& place : prefixes::PlaceFolders(*home)) {
      for (Wish& wish : WishesOnTheWayTo(place.folder, {})) wishes.push_back(std::move(wish));
      if (!LeadsToFolder(place.folder)) continue;
      std::set<std::string> names = {"drive_c", "system.reg"};
      if (!place.below.empty()) names.insert(place.below);
      for (const std::string& sub : SubfoldersOf(place.folder)) {
        for (Wish& wish : WishesOnTheWayTo(sub, names)) wishes.push_back(std::move(wish));
        if (!place.below.empty() && LeadsToFolder(sub + "/" + place.below)) {
          for (Wish& wish : WishesOnTheWayTo(sub + "/" + place.below, {"drive_c", "system.reg"})) {
            wishes.push_back(std::move(wish));
          }
        }
      }
    }
    const std::string file = config::ConfigurationFile();
    if (!file.empty()) {
      const std::size_t slash = file.find_last_of('/');
      for (Wish& wish : WishesOnTheWayTo(file.substr(0, slash), {file.substr(slash + 1)})) {
        wishes.push_back(std::move(wish));
      }
    }
    return wishes;
  }

  // The watches `look` finds wanted, set by `watch`, and set again while a
  // look after them finds other folders: a folder made between a look and
  // the watch of the folder above it raises no notice, so it is watched
  // only if a look after that watch finds it.
  template <typename SetWatches, typename Look>
  static WatchTrouble Settle(SetWatches watch, Look look) {
    const auto keys = [](const std::vector<Wish>& wishes) {
      std::set<std::string> keys;
      for (const Wish& wish : wishes) {
        std::string key = wish.folder;
        for (const std::string& name : wish.names) key += "\n" + name;
        keys.insert(std::move(key));
      }
      return keys;
    };
    std::vector<Wish> wishes = look();
    WatchTrouble trouble;
    for (int round = 0; round < kSettlingRounds; ++round) {
      trouble = watch(wishes);
      std::vector<Wish> again = look();
      if (keys(again) == keys(wishes)) break;
      wishes = std::move(again);
    }
    return trouble;
  }

  std::vector<Wish> PrefixWishes(Prefix& prefix) const {
    std::vector<Wish> wishes = WishesOnTheWayTo(prefix.folder, kPrefixEntries);
    if (!prefix.programs.empty() && LeadsToFolder(prefix.folder + "/drive_c")) {
      std::vector<Wish> tree = WishesOfTree(prefix.programs);
      prefix.programs_watched = tree.empty() ? "" : tree.front().folder;
      if (tree.empty()) tree = WishesOnTheWayTo(prefix.programs, {}, prefix.folder);
      for (Wish& wish : tree) wishes.push_back(std::move(wish));
    }
    return wishes;
  }

  void WatchPrefix(Prefix& prefix) {
    const auto look = [&] { return PrefixWishes(prefix); };
    prefix.unwatched = Report(
        &prefix, Settle([&](const std::vector<Wish>& wishes) { return interests_.Set(prefix.folder, wishes); }, look));
  }

  // True when the limit of watches was reached.
  bool Report(Prefix* prefix, const WatchTrouble& trouble) {
    for (const std::string& failure : trouble.failures) Warn(prefix, "not watched: " + failure);
    if (trouble.limit_reached && !limit_told_) {
      limit_told_ = true;
      const long limit = sys::FolderWatchLimit();
      Warn(nullptr, "the system's limit of " + (limit < 0 ? std::string("inotify") : std::to_string(limit)) +
                        " folder watches (fs.inotify.max_user_watches) is reached: what cannot be watched is "
                        "looked at every " +
                        Interval(options_.rescan) +
                        " instead; raise the limit with `sysctl fs.inotify.max_user_watches=" +
                        std::to_string(limit < 0 ? 524288 : limit * 2) + "` (for good in a file in /etc/sysctl.d/)");
    }
    return trouble.limit_reached;
  }

  // --all: the prefixes as `tavlek prefixes` lists them now; a pass for
  // each new one and each whose settings changed, and the watches of those
  // that are no longer listed (or whose menu is not kept) dropped.
  void Discover(const std::string& why) {
    const prefixes::ProgramRun run = RunSelf({"--json", "prefixes"});
    const json report = ReportOf(run);
    if (!report.contains("prefixes")) {
      for (const std::string& line : Lines(run.err)) Warn(nullptr, "tavlek prefixes: " + Said(line));
      return;
    }
    std::set<std::string> listed;
    for (const json& item : report["prefixes"]) {
      if (!item.value("menu", false)) continue;
      const std::string folder = TextAt(item, "path");
      listed.insert(folder);
      const bool known = prefixes_.count(folder) != 0;
      Prefix& prefix = prefixes_[folder];
      json settings = item;
      settings.erase("shortcuts");
      settings.erase("entries");
      settings.erase("exists");
      settings.erase("state");
      const std::string listing = settings.dump();
      if (!known || listing != prefix.listing) Due(prefix, known ? "settings" : why);
      prefix.folder = folder;
      prefix.label = TextAt(item, "label");
      if (prefix.programs.empty()) prefix.programs = TextAt(item, "programs");
      prefix.listing = listing;
    }
    for (auto at = prefixes_.begin(); at != prefixes_.end();) {
      if (listed.count(at->first) != 0) {
        ++at;
        continue;
      }
      interests_.Set(at->first, {});
      at = prefixes_.erase(at);
    }
  }

  // Changes: the prefixes they concern are due once the burst is over.
  void Take(const std::vector<sys::FolderChange>& changes) {
    if (changes.empty()) return;
    const auto now = Clock::now();
    for (const sys::FolderChange& change : changes) {
      if (change.overflow) {
        // Notices were lost: every prefix is synced whole, every folder watched again.
        for (auto& [folder, prefix] : prefixes_) Due(prefix, "overflow");
        rediscover_ = options_.all;
        continue;
      }
      if (change.unwatched) {
        interests_.Forget(change.watch);
        continue;
      }
      for (const std::string& owner : interests_.OwnersOf(change)) {
        if (owner == kPlaces) {
          rediscover_ = true;
        } else if (auto found = prefixes_.find(owner); found != prefixes_.end()) {
          Prefix& prefix = found->second;
          const auto path = PathOfChange(prefix, change);
          if (path) {
            DueAt(prefix, *path);
            FollowFolder(prefix, change);
          } else {
            Due(prefix, "change");
          }
        }
      }
    }
    if (!in_burst_) burst_began_ = now;
    in_burst_ = true;
    last_change_ = now;
  }

  Clock::time_point BurstEnd() const { return std::min(last_change_ + kQuiet, burst_began_ + kLongestBurst); }

  int TimeoutMs() const {
    std::optional<Clock::time_point> next;
    const auto sooner = [&](Clock::time_point at) { next = next ? std::min(*next, at) : at; };
    if (in_burst_) sooner(BurstEnd());
    for (const auto& [folder, prefix] : prefixes_) {
      if (prefix.due) sooner(in_burst_ ? BurstEnd() : Clock::now());
      if (prefix.locked) sooner(prefix.retry);
      if (prefix.unwatched) sooner(next_rescan_);
    }
    if (!next) return -1;  // nothing to wait for but a notice
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*next - Clock::now()).count();
    return left <= 0 ? 0 : static_cast<int>(left) + 1;
  }

  void DoWhatIsDue() {
    const auto now = Clock::now();
    if (in_burst_ && now < BurstEnd()) return;
    in_burst_ = false;
    if (reload_) {
      reload_ = false;
      if (options_.all) {
        WatchPlaces();
        Discover("reload");
      } else {
        for (auto& [folder, prefix] : prefixes_) Due(prefix, "reload");
      }
    }
    if (rediscover_) {
      rediscover_ = false;
      WatchPlaces();
      Discover("new");
    }
    const bool rescan = now >= next_rescan_;
    if (rescan) next_rescan_ = now + options_.rescan;
    for (auto& [folder, prefix] : prefixes_) {
      if (prefix.unwatched && rescan) Due(prefix, "rescan");
      if (prefix.locked && now >= prefix.retry && !prefix.due) {
        prefix.due = true;  // what was due when it was held, no more
        prefix.why = "locked";
      }
    }
    for (auto& [folder, prefix] : prefixes_) {
      ReadSignals();
      if (stopping_) return;
      if (!prefix.due) continue;
      prefix.due = false;
      Pass(prefix);
    }
  }

  void Pass(Prefix& prefix) {
    std::string why;
    const auto state = prefixes::StateOfFolder(prefix.folder, &why);
    if (!state) Warn(&prefix, "no Wine prefix: " + why);
    if (state != prefixes::PrefixState::kPresent) {
      prefix.whole = true;  // once it is back, all of it
      prefix.part.clear();
      if (state == prefixes::PrefixState::kGone && !prefix.pruned) Prune(prefix);
      WatchPrefix(prefix);
      return;
    }
    prefix.pruned = false;
    std::optional<std::vector<std::string>> part = PartToSync(prefix);
    const std::string argument = part ? PartArgument(*part) : "";
    if (argument.size() > kLongestPartArgument) part.reset();
    // Before a whole sync every folder is watched again, so that what changes while it runs is seen;
    // the folders of a part were watched as they came.
    if (!part) WatchPrefix(prefix);
    std::vector<std::string> words = {"--prefix", prefix.folder, "--wait", "1", "--json"};
    if (part) {
      words.insert(words.end(), {kSyncPartCommand, argument});
    } else {
      words.insert(words.end(), {"menu", "sync"});
    }
    const prefixes::ProgramRun run = RunSelf(words);
    ++passes_;
    ReadSignals();  // a sync that a stop cut short is no failure
    const json report = ReportOf(run);
    prefix.locked = false;
    if (run.status != 0 && run.err.find("still working on the prefix") != std::string::npos) {
      prefix.locked = true;  // what was due stays due
      prefix.retry = Clock::now() + kLockedRetry;
      if (output_.json) output_.json(json{{"prefix", prefix.folder}, {"why", prefix.why}, {"locked", true}}.dump());
      return;
    }
    // After a failure the next pass, whenever a change brings it, is of all of it.
    prefix.whole = run.status != 0;
    prefix.part.clear();
    std::set<std::string> told;
    const auto tell = [&](const std::string& text) {
      if (told.insert(text).second && prefix.told.count(text) == 0) output_.warning(prefix.folder + ": " + text);
    };
    json line = {{"prefix", prefix.folder}, {"label", prefix.label}, {"why", prefix.why}, {"status", run.status}};
    json made = json::array(), rewritten = json::array(), removed = json::array(), skipped = json::array(),
         failed = json::array();
    for (const json& action : report.value("actions", json::array())) {
      const std::string kind = TextAt(action, "action");
      const json thing = {{"link", TextAt(action, "link")}, {"reason", TextAt(action, "reason")}};
      if (kind == "create") made.push_back(TextAt(action, "file"));
      if (kind == "update") rewritten.push_back(TextAt(action, "file"));
      if (kind == "remove") removed.push_back(TextAt(action, "file"));
      if (kind == "skip") skipped.push_back(thing);
      if (kind == "fail") failed.push_back(thing);
      if (kind == "skip" || kind == "fail") {
        tell((kind == "skip" ? "skipped " : "no entry for ") + TextAt(action, "link") + ": " +
             TextAt(action, "reason"));
      }
    }
    for (const std::string& said : Lines(run.err)) {
      const std::string text = Said(said);
      if (text.compare(0, 9, "warning: ") == 0) tell(text.substr(9));
    }
    if (run.status != 0 && failed.empty() && !stopping_) {
      const std::string error = TextAt(report, "error");
      const std::vector<std::string> said = Lines(run.err);
      tell("menu sync failed: " + (error.empty() ? (said.empty() ? "" : Said(said.back())) : error));
    }
    // A part's pass says nothing of the rest, which keeps what was said of it.
    if (part) told.insert(prefix.told.begin(), prefix.told.end());
    prefix.told = std::move(told);
    if (part) line["part"] = *part;
    line["links"] = report.value("links", 0);
    line["made"] = made;
    line["rewritten"] = rewritten;
    line["removed"] = removed;
    line["skipped"] = skipped;
    line["failed"] = failed;
    if (output_.json) output_.json(line.dump());
    if (!made.empty() || !rewritten.empty() || !removed.empty()) {
      output_.pass(prefix.label + " (" + prefix.folder + "): " + std::to_string(made.size()) + " made, " +
                   std::to_string(rewritten.size()) + " rewritten, " + std::to_string(removed.size()) + " removed");
    }
    const std::string programs = TextAt(report, "programs");
    if (!programs.empty() && programs != prefix.programs) {
      // The registry moved it (or this pass was the first to name it):
      // watched from now on, and synced again for what came before its watch.
      const bool moved = !prefix.programs.empty();
      prefix.programs = programs;
      WatchPrefix(prefix);
      Due(prefix, moved ? "moved" : "start");
    }
  }

  // A prefix that is gone: its entries go as menu prune clears them.
  void Prune(Prefix& prefix) {
    const prefixes::ProgramRun run = RunSelf({"--json", "menu", "prune"});
    ++passes_;
    prefix.pruned = run.status == 0;
    const json report = ReportOf(run);
    const json removed = report.value("removed", json::array());
    if (run.status != 0) Warn(&prefix, "menu prune failed: " + TextAt(report, "error"));
    if (output_.json) {
      output_.json(json{{"prefix", prefix.folder},
                        {"label", prefix.label},
                        {"why", "gone"},
                        {"status", run.status},
                        {"made", json::array()},
                        {"rewritten", json::array()},
                        {"removed", removed},
                        {"skipped", json::array()},
                        {"failed", json::array()}}
                       .dump());
    }
    if (!removed.empty()) {
      output_.pass(prefix.label + " (" + prefix.folder + "): gone, " + std::to_string(removed.size()) + " removed");
    }
  }

  const WatchOptions& options_;
  const WatchOutput& output_;
  sys::FolderWatcher folders_;
  sys::SignalNotices signals_;
  FolderInterests interests_;
  std::map<std::string, Prefix> prefixes_;
  bool stopping_ = false;
  bool reload_ = false;
  bool rediscover_ = false;
  bool limit_told_ = false;
  bool in_burst_ = false;
  Clock::time_point burst_began_;
  Clock::time_point last_change_;
  Clock::time_point next_rescan_ = Clock::now() + options_.rescan;
  int passes_ = 0;
};

}  // namespace

WatchEnd WatchMenus(const WatchOptions& options, const WatchOutput& output) {
  return Watcher(options, output).Run();
}

}  // namespace tavlek::cli::watch
