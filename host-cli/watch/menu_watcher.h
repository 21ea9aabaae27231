// menu watch: the desktop entries of the watched prefixes kept in step with
// their Start menus while the process runs, whoever changes them. Each pass
// is this program's own `menu sync` of one prefix, run as a program of its
// own so that it takes the prefix's lock for that pass alone; changes that
// come in a burst are one pass. Natively only.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace tavlek::cli::watch {

struct WatchOptions {
  std::vector<std::string> prefixes;     // the folders to watch; none with `all`
  bool all = false;                      // every prefix whose menu is kept, as `tavlek prefixes` lists them
  std::vector<std::string> run_options;  // the options every run of this program gets (--wine, --no-registry)
  // For tests that run the watcher in their own process: the program each
  // pass runs ("" for this one), and how often what cannot be watched is
  // looked at.
  std::string program;
  std::chrono::milliseconds rescan = std::chrono::seconds(30);
};

struct WatchOutput {
  std::function<void(const std::string&)> warning;  // UTF-8, a diagnostic
  std::function<void(const std::string&)> pass;     // UTF-8, one line a pass that changed something
  std::function<void(const std::string&)> json;     // one JSON object a pass, one line; nullptr without --json
};

struct WatchEnd {
  bool ok = true;
  std::string message;
  int passes = 0;
};

// Runs until SIGTERM or SIGINT.
WatchEnd WatchMenus(const WatchOptions& options, const WatchOutput& output);

}  // namespace tavlek::cli::watch
