#include "cli/session.h"

namespace tavlek::cli {

Session::Session(Settings settings) : settings_(std::move(settings)) {
  HostContext& host = HostContext::Current();
  host.use_registry = settings_.use_registry;
  host.force_delete = settings_.force_delete;
  host.ForgetProgramsFolder();
  host.on_event = [this](const HostEvent& event) { OnEvent(event); };
  host.on_folder_made = [this](const std::string& folder) { OnFolderMade(folder); };
}

Session::~Session() {
  HostContext& host = HostContext::Current();
  host.on_event = nullptr;
  host.on_folder_made = nullptr;
}

bool Session::Bind(std::string* error) {
  if (api_) return true;
  if (!settings_.log_file.empty()) {
    if (!log_.Open(settings_.log_file)) {
      *error = "cannot open the install log " + settings_.log_file;
      return false;
    }
    log_.Write({LogKind::kProgramsFolder, {ProgramsFolder()}});
  }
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

void Session::BeginCommand() {
  events_.clear();
  replacement_.clear();
  HostContext::Current().last_failure.clear();
  HostContext::Current().last_refusal.clear();
}

std::string Session::FailureReason() const {
  const HostContext& host = HostContext::Current();
  if (!host.last_refusal.empty()) return "refused: " + host.last_refusal;
  return host.last_failure;
}

void Session::OnEvent(const HostEvent& event) {
  events_.push_back(event);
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
  if (logging_) log_.Write({LogKind::kFolderMade, {folder}});
}

}  // namespace tavlek::cli
