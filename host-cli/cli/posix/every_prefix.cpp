/*
 * Carries out one menu action on every prefix whose menu is kept, by running this program again
 * for each with --prefix and gathering the results into one Outcome. Prefixes are discovered
 * first; those not present are reported as skipped, the others are run one after another. A run
 * that fails is counted and its messages become warnings, but the loop goes on to the next prefix.
 */
#include "cli/every_prefix.h"

#include <sstream>

#include "cli/session.h"
#include "config/user_configuration.h"
#include "host-services/system.h"
#include "menu/layout.h"
#include "prefixes/entry_index.h"
#include "prefixes/program_run.h"

namespace tavlek::cli {
namespace {

// Blank lines inside the text are kept, while a final newline adds none: "a\n\nb\n" gives "a", ""
// and "b", and an empty text gives no lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream stream(text);
  for (std::string line; std::getline(stream, line);) lines.push_back(line);
  return lines;
}

// The command line of one prefix's run: the options in force, that prefix.
std::vector<std::string> ArgumentsFor(const std::string& prefix, const Session& session, const ParsedCommand& command) {
  const Settings& settings = session.settings();
  std::vector<std::string> arguments = {"--prefix", prefix, "--wait",
                                        std::to_string(static_cast<long long>(settings.wait_seconds))};
  // The run has to speak JSON when this one does, since its output is then parsed into the report.
  if (settings.json) arguments.push_back("--json");
  if (!settings.wine.empty()) arguments.insert(arguments.end(), {"--wine", settings.wine});
  if (settings.use_registry == 0) arguments.push_back("--no-registry");
  arguments.insert(arguments.end(), {"menu", command.arguments[0]});
  // What is not added here does not reach the run. --all in particular must stay out: together
  // with --prefix it would be refused as a usage error.
  if (command.Has("dry-run")) arguments.push_back("--dry-run");
  return arguments;
}

}  // namespace

Outcome MenuForEveryPrefix(Session& session, const ParsedCommand& command) {
  if (!session.settings().prefix.empty()) {
    return Outcome::Failed("--all is every prefix; --prefix names one", Status::kUsage);
  }
  std::string why;
  const auto home = prefixes::HomeFromEnvironment(&why);
  // The second lookup is made only if the first succeeded, so `why` still tells of the first one
  // that failed.
  const auto place = home ? menu::PlaceFromEnvironment(&why) : std::nullopt;
  if (!home || !place) return Outcome::Failed("no Wine prefixes to look for: " + why, Status::kEnvironment);
  const prefixes::EntryIndex index = prefixes::IndexEntries(*place);
  // The entries are indexed beforehand because discovery takes the prefixes they name as one of
  // its inputs.
  const prefixes::Discovery discovery = prefixes::DiscoverPrefixes(*home, config::UserConfiguration(), index.named);

  Outcome outcome;
  for (const std::string& warning : discovery.warnings) outcome.warnings.push_back(sys::AnsiFromUtf8(warning));
  json::Value reports = json::Value::Array();
  int done = 0;
  int failed = 0;
  for (const prefixes::FoundPrefix& prefix : discovery.prefixes) {
    // A prefix without a kept menu is passed over silently, with neither a line nor a report.
    if (!prefix.menu) continue;
    json::Value item = json::Value::Object();
    item.Set("path", sys::AnsiFromUtf8(prefix.folder));
    item.Set("label", sys::AnsiFromUtf8(prefix.label));
    const std::string heading = prefix.label + " (" + prefix.folder + ")";
    if (prefix.state != prefixes::PrefixState::kPresent) {
      // Its entries are menu prune's to clear; a gone prefix is no failure here.
      item.Set("reason",
               std::string("it is ") + prefixes::StateName(prefix.state) + " (menu prune clears its entries)");
      // A skipped prefix appears in `runs` with a reason instead of a status and adds to neither
      // count: with three kept prefixes, one of them gone, the closing message speaks of 2.
      outcome.lines.push_back(sys::AnsiFromUtf8("skip " + heading + ": it is " + prefixes::StateName(prefix.state)));
      reports.Add(std::move(item));
      continue;
    }
    const prefixes::ProgramRun run = prefixes::RunThisProgram(ArgumentsFor(prefix.folder, session, command));
    ++(run.status == 0 ? done : failed);
    item.Set("status", run.status);
    if (session.settings().json) {
      auto report = json::Value::Parse(run.out);
      // Output that does not parse becomes an empty object, so under --json each run's item has a
      // report key, and the status still tells how it went.
      item.Set("report", report ? std::move(*report) : json::Value::Object());
    }
    reports.Add(std::move(item));
    outcome.lines.push_back(sys::AnsiFromUtf8("== " + heading));
    if (!session.settings().json) {
      for (const std::string& line : Lines(run.out)) outcome.lines.push_back(sys::AnsiFromUtf8("   " + line));
    }
    for (const std::string& line : Lines(run.err)) {
      // Takes off the run's own program prefix, so that it does not stand in the middle of the
      // merged warning.
      const std::string said = line.compare(0, 8, "tavlek: ") == 0 ? line.substr(8) : line;
      // A failed run passes on all it said on stderr, a successful one just its warnings. For
      // prefix /p, "tavlek: warning: x" becomes "/p: x".
      if (run.status != 0 || said.compare(0, 9, "warning: ") == 0) {
        outcome.warnings.push_back(
            sys::AnsiFromUtf8(prefix.folder + ": " + (said.compare(0, 9, "warning: ") == 0 ? said.substr(9) : said)));
      }
    }
  }
  outcome.json.Set("runs", std::move(reports));
  outcome.message = "menu " + command.arguments[0] + " of " + std::to_string(done + failed) + " prefix(es)";
  // One failure is enough to fail the whole command, though the other prefixes were done: two good
  // runs and one bad give "menu sync of 3 prefix(es); 1 failed (see the warnings)".
  if (failed > 0) {
    outcome.status = Status::kFailed;
    outcome.message += "; " + std::to_string(failed) + " failed (see the warnings)";
  }
  return outcome;
}

}  // namespace tavlek::cli
