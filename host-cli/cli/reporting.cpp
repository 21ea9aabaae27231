/*
 * Builds the outcomes that commands hand back and the JSON list of library events inside them.
 * LibraryFailure and Succeeded read the events the session holds at that moment, so they must run
 * before the next BeginCommand clears them.
 */
#include "cli/reporting.h"

#include "cli/session.h"

namespace tavlek::cli {
namespace {

const char* EventName(std::int32_t code) {
  switch (code) {
    case TAVLEK_EVENT_GROUP_CREATED: return "group-created";
    case TAVLEK_EVENT_ITEM_ADDED: return "item-added";
    case TAVLEK_EVENT_ITEM_REPLACED: return "item-replaced";
    default: return "unknown";
  }
}

}  // namespace

// The numeric code stands beside the name, so an event named "unknown" can still be told apart;
// "item" is left out when the event has none.
json::Value EventsJson(const std::vector<HostEvent>& events) {
  json::Value list = json::Value::Array();
  for (const HostEvent& event : events) {
    json::Value entry = json::Value::Object();
    entry.Set("event", EventName(event.code));
    entry.Set("code", static_cast<int>(event.code));
    entry.Set("group", event.group);
    if (event.has_item) entry.Set("item", event.item);
    list.Add(std::move(entry));
  }
  return list;
}

bool HasEvent(const std::vector<HostEvent>& events, std::int32_t code) {
  for (const HostEvent& event : events) {
    if (event.code == code) return true;
  }
  return false;
}

// An empty optional means the library is bound and the command may go on; otherwise the caller
// returns the outcome held.
std::optional<Outcome> BindOrFail(Session& session) {
  std::string error;
  if (session.Bind(&error)) return std::nullopt;
  return Outcome::Failed(error, Status::kEnvironment);
}

Outcome LibraryFailure(const Session& session, const std::string& what, const std::string& detail) {
  std::string message = what;
  // While `message` still equals `what`, nothing was added, which picks the separator: "X" with
  // detail "a" and reason "b" gives "X: a; b", and with no detail "X: b".
  for (const std::string& why : {detail, session.FailureReason()}) {
    if (!why.empty()) message += (message == what ? ": " : "; ") + why;
  }
  if (message == what) message += " (the library answered 0)";
  Outcome outcome = Outcome::Failed(message);
  outcome.json.Set("result", 0);
  outcome.json.Set("events", EventsJson(session.events()));
  return outcome;
}

Outcome Succeeded(const Session& session, const ParsedCommand& command, std::int32_t result, std::string message) {
  Outcome outcome;
  outcome.message = std::move(message);
  if (!session.settings().json) return outcome;  // the report is read only with --json
  outcome.json.Set("command", command.name);
  outcome.json.Set("result", static_cast<int>(result));
  outcome.json.Set("events", EventsJson(session.events()));
  return outcome;
}

}  // namespace tavlek::cli
