#include "cli/session.h"

#include <algorithm>

#include "cli/console.h"
#include "host-services/system.h"
#include "host-services/windows_path.h"
#include "prefixes/prefix_creation.h"

namespace tavlek::cli {

Session::Session(Settings settings) : settings_(std::move(settings)) {
  HostContext& host = HostContext::Current();
  host.use_registry = settings_.use_registry;
  host.force_delete = settings_.force_delete;
  host.ForgetProgramsFolder();
  host.on_event = [this](const HostEvent& event) { OnEvent(event); };
  host.on_folder_made = [this](const std::string& folder) { OnFolderMade(folder); };
  host.before_making_folder = [this](const std::string& folder) { return OnFolderMaking(folder); };
}

Session::~Session() {
  HostContext& host = HostContext::Current();
  host.on_event = nullptr;
  host.on_folder_made = nullptr;
  host.before_making_folder = nullptr;
}

namespace {

void SayWaiting(const std::string& locked) {
  PrintLine(stderr, "tavlek: waiting for another tavlek to finish with the prefix " + locked);
}

}  // namespace

bool Session::Prepare(std::string* error) {
  if (prepared_) return true;
  if (settings_.create_prefix) {
    if (auto failed = prefixes::MakePrefixWithWine(sys::PrefixInUse(), settings_.wine)) {
      *error = *failed;
      return false;
    }
  }
  if (!sys::CheckPrefix(settings_.create_prefix) || !sys::LockPrefix(settings_.wait_seconds, &SayWaiting)) {
    *error = sys::LastSystemError();
    return false;
  }
  prepared_ = true;
  return true;
}

bool Session::Bind(std::string* error) {
  if (api_) return true;
  if (!Prepare(error)) return false;
  if (!settings_.log_file.empty() && !log_.is_open()) {
    if (!log_.Open(settings_.log_file)) {
      *error = log_.failure() + "; nothing was done";
      return false;
    }
    if (std::string why = LogIsForAnother(sys::PrefixIdentity()); !why.empty()) {
      *error = "not adding to the install log " + settings_.log_file + ": " + why + "; nothing was done";
      return false;
    }
  }
  return BindLibrary(error);
}

// The records that say for which Start menu the records after them are:
// written before the first intent of a run, so that a run that makes
// nothing leaves the log as it was.
bool Session::WriteLogHeading() {
  heading_at_ = log_.size();
  const std::string prefix = sys::PrefixIdentity();
  return (prefix.empty() || log_.Write({LogKind::kPrefix, {prefix}})) &&
         log_.Write({LogKind::kProgramsFolder, {ProgramsFolder()}});
}

// One log takes back the runs of one prefix and Programs folder: what it
// already holds from others would make uninstall refuse all of it.
std::string Session::LogIsForAnother(const std::string& prefix) {
  const auto text = sys::ReadWholeFile(settings_.log_file, kLargestInstallLog, sys::Source::kRegularFile);
  if (!text) return "it cannot be read: " + sys::LastSystemError();
  std::string error;
  const auto records = ParseInstallLog(*text, &error);
  if (!records) return "it is no install log (line " + error + ")";
  return WrittenElsewhere(*records, prefix, ProgramsFolder());
}

bool Session::BindForProbe(std::string* error) {
  return api_ || BindLibrary(error);
}

bool Session::BindLibrary(std::string* error) {
  auto api = LoadLibraryApi(settings_.library_file, error);
  if (!api) return false;
  const TavlekHostServices table = MakeHostTable();
  if (api->setup(&table, settings_.use_registry) != 1) {
    *error = "the library refused the host table";
    return false;
  }
  if (settings_.group_type && api->define_group_type(*settings_.group_type) != 1) {
    *error = "the library refused the group type";
    return false;
  }
  api_ = api;
  return true;
}

bool Session::Intend(const LogRecord& record) {
  if (!Logging()) return true;
  if (announcing_) {
    if (record.kind == LogKind::kMakingFolder) announced_folders_.push_back(record.fields[0]);
    announced_.push_back(record);
    return true;
  }
  if (!step_start_) step_start_ = log_.size();
  if (!heading_at_ && !WriteLogHeading()) return false;
  // On the disk before the change it announces: a crash of the machine
  // between the two must not leave the change without its record.
  const bool announced = announced_at_ && (record.kind != LogKind::kMakingFolder || WasAnnounced(record.fields[0]));
  return log_.Write(record) && (announced || log_.Flush());
}

bool Session::WasAnnounced(const std::string& folder) const {
  const std::string bare = paths::WithoutTrailingBackslash(folder);
  return std::any_of(announced_folders_.begin(), announced_folders_.end(),
                     [&](const std::string& known) { return paths::SameName(known, bare); });
}

bool Session::Announce() {
  announcing_ = false;
  if (!Logging() || announced_.empty()) return true;
  announced_at_ = log_.size();
  if (!heading_at_ && !WriteLogHeading()) return false;
  return log_.Write(announced_) && log_.Flush();
}

namespace {

LogRecord RetractionOf(const LogRecord& intent) {
  const std::vector<std::string>& f = intent.fields;
  switch (intent.kind) {
    case LogKind::kCreatingGroup: return {LogKind::kGroupNotCreated, {f[0]}};
    case LogKind::kAddingItem: return {LogKind::kItemNotAdded, {f[0], f[1]}};
    default: return {LogKind::kItemNotReplaced, {f[0], f[1], f[2]}};
  }
}

}  // namespace

// What the script made is confirmed by then: a retraction forgets only
// what nothing confirmed.
void Session::EndAnnounced() {
  if (!announced_at_) return;
  if (!made_in_run_) {
    if (log_.RollBack(*announced_at_) && heading_at_ && *heading_at_ >= *announced_at_) heading_at_.reset();
  } else {
    std::vector<LogRecord> retractions;
    // A folder has no retraction: an empty one is all that uninstall removes.
    for (const LogRecord& intent : announced_) {
      if (intent.kind != LogKind::kMakingFolder) retractions.push_back(RetractionOf(intent));
    }
    log_.Write(retractions);
  }
  announced_.clear();
  announced_folders_.clear();
  announced_at_.reset();
}

void Session::Refused(const LogRecord& retraction) {
  if (!logging_ || !step_start_) return;
  if (made_in_step_ || !events_.empty()) {
    log_.Write(retraction);  // a retraction the log cannot take leaves an intent that names too much, never too little
  } else if (log_.RollBack(*step_start_) && heading_at_ && *heading_at_ >= *step_start_) {
    heading_at_.reset();  // taken back with the step: the next intent writes it again
  }
}

namespace {

// A step done all the same, which fails for `why` after it.
Outcome FailedAfter(Outcome outcome, const std::string& why) {
  Outcome failed = Outcome::Failed(outcome.message + ", but " + why);
  failed.json = std::move(outcome.json);
  failed.warnings = std::move(outcome.warnings);
  failed.steps = std::move(outcome.steps);
  return failed;
}

}  // namespace

Outcome Session::Settle(Outcome outcome) const {
  if (LogFailure().empty() || !outcome.ok()) return outcome;
  return FailedAfter(std::move(outcome), "the install log stops there: " + LogFailure());
}

Outcome Session::MakeDurable(Outcome outcome) const {
  if (!prepared_) return outcome;  // the prefix was never locked: nothing was written
  std::vector<std::string> written = MenuFolders(settings_);
  written.push_back(sys::PrefixInUse());
  if (!settings_.log_file.empty()) written.push_back(settings_.log_file);
  written.erase(std::remove(written.begin(), written.end(), std::string()), written.end());
  if (sys::FlushFileSystems(written) || !outcome.ok()) return outcome;
  return FailedAfter(std::move(outcome), "what it wrote may not be on the disk: " + sys::LastSystemError());
}

void Session::BeginCommand() {
  step_start_.reset();
  made_in_step_ = false;
  events_.clear();
  replacement_.clear();
  HostContext::Current().last_failure.clear();
  HostContext::Current().last_quiet_failure.clear();
  HostContext::Current().last_refusal.clear();
  HostContext::Current().folder_just_seen.reset();
}

std::string Session::FailureReason() const {
  const HostContext& host = HostContext::Current();
  if (!host.last_refusal.empty()) return "refused: " + host.last_refusal;
  return !host.last_failure.empty() ? host.last_failure : host.last_quiet_failure;
}

void Session::OnEvent(const HostEvent& event) {
  events_.push_back(event);
  made_in_run_ = true;
  if (!logging_) return;
  switch (event.code) {
    case TAVLEK_EVENT_GROUP_CREATED: log_.Write({LogKind::kGroupCreated, {event.group}}); break;
    case TAVLEK_EVENT_ITEM_ADDED: log_.Write({LogKind::kItemAdded, {event.group, event.item}}); break;
    case TAVLEK_EVENT_ITEM_REPLACED:
      log_.Write({LogKind::kItemReplaced, {event.group, event.item, replacement_}});
      break;
    default: break;  // an event this host does not know is shown, not logged
  }
}

void Session::OnFolderMade(const std::string& folder) {
  made_in_step_ = true;
  made_in_run_ = true;
  if (logging_) log_.Write({LogKind::kFolderMade, {folder}});
}

bool Session::OnFolderMaking(const std::string& folder) {
  if (Intend({LogKind::kMakingFolder, {folder}})) return true;
  HostContext::Current().folder_refusal = log_.failure();
  return false;
}

}  // namespace tavlek::cli
