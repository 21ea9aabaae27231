#include "cli/command_helpers.h"

#include <cerrno>
#include <cstdlib>

#include "cli/session.h"
#include "services/folder_tree.h"
#include "services/path_text.h"
#include "services/windows_path.h"
#include "system.h"

namespace tavlek::cli {
namespace {

const char* EventName(std::int32_t code) {
  switch (code) {
    case TAVLEK_EVENT_GROUP_CREATED: return "group-created";
    case TAVLEK_EVENT_ITEM_ADDED: return "item-added";
    case TAVLEK_EVENT_ITEM_REPLACED: return "item-replaced";
    // A code without a name here still reaches the report, since EventsJson writes the number
    // beside the name.
    default: return "unknown";
  }
}

}  // namespace

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

json::Value EventsJson(const std::vector<HostEvent>& events) {
  json::Value list = json::Value::Array();
  for (const HostEvent& event : events) {
    json::Value entry = json::Value::Object();
    entry.Set("event", EventName(event.code));
    entry.Set("code", static_cast<int>(event.code));
    entry.Set("group", event.group);
    // Without an item the key is left out altogether, so a reader can tell that from an empty
    // name.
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

// The result is inverted: nullopt means the library is bound and the command may go on, while an
// Outcome is the failure to return.
std::optional<Outcome> BindOrFail(Session& session) {
  std::string error;
  if (session.Bind(&error)) return std::nullopt;
  return Outcome::Failed(error, Status::kEnvironment);
}

Outcome LibraryFailure(const Session& session, const std::string& what, const std::string& detail) {
  std::string message = what;
  // The first reason that is not empty follows a colon and the next a semicolon: "what: detail;
  // reason", or "what: reason" when `detail` is empty.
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

namespace {

const char* Before(bool there) {
  return there ? kWasThere : kWasMissing;
}

}  // namespace

bool IntendGroup(Session& session, const std::string& group) {
  if (!session.Logging()) return true;
  const bool there = folders::IsFolder(GroupFolderPath(session.ProgramsFolder(), group));
  return session.Intend({LogKind::kCreatingGroup, {group, Before(there)}});
}

bool IntendItem(Session& session, const std::string& group, const std::string& item) {
  if (!session.Logging()) return true;
  const bool there = sys::KindOf(ItemLinkPath(session.ProgramsFolder(), group, item)).has_value();
  // The item's presence is read first, then the group's record goes ahead of the item's. If the
  // group's cannot be written, the item's is not tried.
  return IntendGroup(session, group) && session.Intend({LogKind::kAddingItem, {group, item, Before(there)}});
}

bool IntendReplacement(Session& session, const std::string& group, const std::string& old_item,
                       const std::string& new_item) {
  if (!session.Logging()) return true;
  // The name looked for is the new one: what matters is whether the replacement lands on a link
  // that already exists.
  const bool there = sys::KindOf(ItemLinkPath(session.ProgramsFolder(), group, new_item)).has_value();
  return session.Intend({LogKind::kReplacingItem, {group, old_item, new_item, Before(there)}});
}

// The message is true only if the caller returns this before it calls the library.
Outcome NotBegun(const Session& session, const std::string& what) {
  return Outcome::Failed("not " + what + ": " + session.LogFailure() + "; nothing was done");
}

std::optional<std::int32_t> ParseNumber(const std::string& text) {
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an older error would
  // reject a good number.
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // "12x" stops at the x and is refused, as is text without digits. 2147483648 may parse without
  // error, so the 32-bit range is checked separately.
  if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> NamedOrNumber(const std::string& text, const std::vector<NamedNumber>& named) {
  for (const NamedNumber& value : named) {
    if (text == value.name) return value.number;
  }
  return ParseNumber(text);
}

std::vector<const char*> NamesOf(const std::vector<NamedNumber>& named) {
  std::vector<const char*> names;
  for (const NamedNumber& value : named) names.push_back(value.name);
  return names;
}

std::string GroupFolderPath(const std::string& programs_folder, const std::string& group) {
  // A group with a drive or a leading backslash is a path of its own and is not put under the
  // Programs folder.
  if (text::HasDrive(group.c_str()) != 0 || group.rfind('\\', 0) == 0) return paths::WithTrailingBackslash(group);
  // `programs_folder` comes back unchanged, so it must already end in a backslash: ItemLinkPath
  // appends the item's name directly.
  if (group.empty() || paths::SameName(group, "Programs")) return programs_folder;
  return paths::WithTrailingBackslash(paths::Child(programs_folder, group));
}

std::string FolderPathTooLong(const std::string& programs_folder, const std::string& group) {
  const std::size_t length = GroupFolderPath(programs_folder, group).size();
  // The length includes the trailing backslash, and one byte of the buffer is kept for the
  // terminator. An empty answer means the path fits.
  if (length < TAVLEK_PATH_BUFFER) return "";
  return "its folder path would be " + std::to_string(length) + " characters long, and at most " +
         std::to_string(TAVLEK_PATH_BUFFER - 1) + " fit";
}

std::string ItemLinkPath(const std::string& programs_folder, const std::string& group, const std::string& item) {
  const std::string link = GroupFolderPath(programs_folder, group) + item;
  // "Editor" becomes "Editor.lnk" and "Editor.txt" becomes "Editor.txt.lnk", while "Editor.lnk"
  // stays as it is.
  return paths::SameName(paths::ExtensionOf(item), "lnk") ? link : link + ".lnk";
}

}  // namespace tavlek::cli
