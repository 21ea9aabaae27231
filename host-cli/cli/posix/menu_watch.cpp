/*
 * Connects the command line to the watcher in both directions. MenuWatch turns the settings into
 * watch options and output callbacks, then stays in WatchMenus until the watch ends; it prepares
 * no prefix itself. MenuSyncPart does the work of a single pass: it decodes the changed paths,
 * prepares its one prefix and syncs that part of the menu.
 */
#include "cli/menu_watch.h"

#include <cstdio>
#include <cstdlib>

#include "cli/console.h"
#include "cli/session.h"
#include "desktop/desktop_menu.h"
#include "host-services/system.h"
#include "watch/menu_watcher.h"
#include "watch/sync_part.h"

namespace tavlek::cli {

Outcome MenuWatch(Session& session, const ParsedCommand& command) {
  const Settings& settings = session.settings();
  watch::WatchOptions options;
  options.all = command.Has("all");
  if (options.all && !settings.prefixes.empty()) {
    return Outcome::Failed("--all is every prefix; --prefix names one", Status::kUsage);
  }
  options.prefixes = settings.prefixes;
  // With no prefix given, a WINEPREFIX that is not empty wins, then .wine below HOME: HOME=/home/u
  // gives /home/u/.wine. A HOME that is unset or not absolute is not used.
  if (!options.all && options.prefixes.empty()) {
    const char* named = std::getenv("WINEPREFIX");
    const char* home = std::getenv("HOME");
    if (named != nullptr && *named != '\0') {
      options.prefixes.push_back(named);
    } else if (home != nullptr && *home == '/') {
      options.prefixes.push_back(std::string(home) + "/.wine");
    } else {
      return Outcome::Failed("no prefix to watch: give --prefix or --all", Status::kUsage);
    }
  }
  // This assignment replaces the whole list, so it must come before --no-registry is appended.
  if (!settings.wine.empty()) options.run_options = {"--wine", settings.wine};
  if (settings.use_registry == 0) options.run_options.push_back("--no-registry");

  watch::WatchOutput output;
  output.warning = [](const std::string& utf8) { PrintWarning(sys::AnsiFromUtf8(utf8)); };
  // Holds a reference to the settings, so the callback may be called during WatchMenus but not
  // after this function returns.
  output.pass = [&settings](const std::string& utf8) {
    if (!settings.json && !settings.quiet) PrintLine(stdout, sys::AnsiFromUtf8(utf8));
  };
  if (settings.json) {
    output.json = [](const std::string& line) {
      std::fputs(line.c_str(), stdout);
      std::fputc('\n', stdout);
      // The watch runs on for long and stdout may be a pipe; without the flush a reader would wait
      // for lines held in the buffer.
      std::fflush(stdout);
    };
  }
  const watch::WatchEnd end = watch::WatchMenus(options, output);
  Outcome outcome = end.ok ? Outcome{} : Outcome::Failed(end.message, Status::kEnvironment);
  if (end.ok) outcome.message = end.message;
  outcome.json.Set("passes", end.passes);
  return outcome;
}

Outcome MenuSyncPart(Session& session, const ParsedCommand& command) {
  // Decoded before Prepare, so a malformed argument is refused without touching the prefix.
  const auto part = watch::PartOfArgument(command.arguments[0]);
  if (!part) return Outcome::Failed("not paths of menu watch: " + Quoted(command.arguments[0]), Status::kUsage);
  std::string error;
  if (!session.Prepare(&error)) return Outcome::Failed(error, Status::kEnvironment);
  // Passes a pointer into the local `part`, which has to stay alive until MenuSync returns.
  Outcome outcome = MenuSync(session.settings(), /*dry_run=*/false, &*part);
  outcome.json.Set("action", "sync");
  outcome.json.Set("dry_run", false);
  return outcome;
}

}  // namespace tavlek::cli
