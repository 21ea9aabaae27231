// One run of the host: its settings, the library bound once, and what the
// library reported while the commands ran.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "binding/library.h"
#include "cli/install_log.h"
#include "command/command.h"
#include "desktop/desktop_menu.h"
#include "host-services/host_table.h"

namespace tavlek::cli {

struct Settings : MenuSettings {
  std::string prefix;                 // natively the Wine prefix; "" leaves WINEPREFIX as it is
  std::vector<std::string> prefixes;  // every --prefix given, for menu watch; the last is `prefix`
  std::int32_t use_registry = 1;      // the registry flag of set-up
  std::optional<std::int32_t> group_type;
  bool json = false;
  bool verbose = false;
  bool quiet = false;  // no report of what was done, no progress line
  bool force_delete = false;
  std::string log_file;
  std::string library_file;    // "" for the library next to this program
  bool create_prefix = false;  // natively: make a missing prefix instead of refusing it
  double wait_seconds = 10;    // how long to wait for another host's lock on the prefix
};

class Session {
 public:
  explicit Session(Settings settings);
  ~Session();
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

  const Settings& settings() const { return settings_; }

  // Makes sure the prefix is one (or makes it, when asked) and takes its
  // lock, once; false and `error` when either cannot be done. Every command
  // that reads or changes the prefix does this first.
  bool Prepare(std::string* error);
  // Prepares, then loads and binds the library on the first call; false and
  // `error` when it cannot be loaded or the log cannot be opened.
  bool Bind(std::string* error);
  // Binds the library for throw-away work in a scratch folder, which needs
  // no prefix, no lock and no log.
  bool BindForProbe(std::string* error);
  const LibraryApi& api() const { return *api_; }

  // Starts a command: forgets the previous command's events and reasons.
  void BeginCommand();
  const std::vector<HostEvent>& events() const { return events_; }
  // Why a folder service or the deletion policy refused during this command.
  std::string FailureReason() const;
  // The new name of the item being replaced, for the log's record.
  void ExpectReplacement(std::string new_item) { replacement_ = std::move(new_item); }

  // Off for throw-away work whose events are no part of an install.
  void set_logging(bool on) { logging_ = on; }

  // Writes what the next library call may make to the log before the call.
  // False when the log cannot take it: the call must not be made then.
  bool Intend(const LogRecord& record);
  // A script's intents, announced before its first line: between Begin and
  // Announce, Intend only gathers them; Announce writes them in one write
  // and flushes them once, after which a step's own intents need no flush
  // of their own (a folder's still do: the script's intents do not name
  // them). End retracts them once the script has run (a host killed before
  // leaves intents of things never made, which uninstall finds missing), or
  // takes them back when the run made nothing. False when the log fails.
  void BeginAnnouncing() { announcing_ = true; }
  bool Announcing() const { return announcing_; }
  bool Announce();
  void EndAnnounced();
  // Whether Intend records anything: what an intent says of the state before
  // a step need not be looked up when it is not written.
  bool Logging() const { return logging_ && log_.is_open(); }
  // The library refused the step now running, whose intents are `retraction`:
  // when the step made nothing, its records are taken back, so the log is as
  // it was before it; else `retraction` says that those intents made nothing.
  void Refused(const LogRecord& retraction);
  // Why the install log failed during this run; "" while it has not.
  const std::string& LogFailure() const { return log_.failure(); }
  // The outcome of a step, failed if the install log could not record it.
  Outcome Settle(Outcome outcome) const;
  // Closes the install log at the end of the run, checked.
  bool CloseLog() { return log_.Close(); }
  // Before a run that may have written reports done: what it wrote (links,
  // the log, the menu's files and the folders that changed) on the disk.
  // The outcome, failed with the reason when that cannot be had.
  Outcome MakeDurable(Outcome outcome) const;

  const std::string& ProgramsFolder() { return HostContext::Current().ProgramsFolder(); }

 private:
  bool BindLibrary(std::string* error);
  std::string LogIsForAnother(const std::string& prefix);
  bool WriteLogHeading();
  bool WasAnnounced(const std::string& folder) const;
  void OnEvent(const HostEvent& event);
  void OnFolderMade(const std::string& folder);
  bool OnFolderMaking(const std::string& folder);

  Settings settings_;
  std::optional<LibraryApi> api_;
  InstallLogWriter log_;
  std::vector<HostEvent> events_;
  std::string replacement_;
  bool logging_ = true;
  bool prepared_ = false;
  std::optional<long> step_start_;  // the log's size before the step's first intent
  std::vector<LogRecord> announced_;
  std::vector<std::string> announced_folders_;
  bool announcing_ = false;
  bool made_in_run_ = false;
  std::optional<long> announced_at_;  // where the script's intents (and their heading) begin
  std::optional<long> heading_at_;    // where this run's prefix and Programs folder records begin
  bool made_in_step_ = false;         // a folder made or an event reported during the step
};

}  // namespace tavlek::cli
