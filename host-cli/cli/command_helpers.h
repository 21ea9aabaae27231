// Small pieces that every command uses to report.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/command.h"
#include "cli/install_log.h"
#include "services/host_table.h"

namespace tavlek::cli {

std::string Quoted(const std::string& text);
json::Value EventsJson(const std::vector<HostEvent>& events);
bool HasEvent(const std::vector<HostEvent>& events, std::int32_t code);

// Binds the session's library, or gives the outcome that says why it cannot.
std::optional<Outcome> BindOrFail(Session& session);
// A library call returned 0: `what` failed, for the host's own finding
// (`detail`) and the reason its services kept, if there are any.
Outcome LibraryFailure(const Session& session, const std::string& what, const std::string& detail = "");
// The longest link path the library saves: its wide form holds 260 units.
inline constexpr std::size_t kLongestLinkPath = 259;
// Why a group's folder path cannot be composed, when it is too long; "" else.
std::string FolderPathTooLong(const std::string& programs_folder, const std::string& group);
// A successful outcome with the command's name, its result and its events.
Outcome Succeeded(const Session& session, const ParsedCommand& command, std::int32_t result, std::string message);

// The intents of the install log, written before the library call that may
// make what they name; false when the log cannot take them.
bool IntendGroup(Session& session, const std::string& group);
bool IntendItem(Session& session, const std::string& group, const std::string& item);
bool IntendReplacement(Session& session, const std::string& group, const std::string& old_item,
                       const std::string& new_item);
// The step `what` was not begun, because the install log failed.
Outcome NotBegun(const Session& session, const std::string& what);

// A whole decimal number within 32 bits.
std::optional<std::int32_t> ParseNumber(const std::string& text);

// A value given by its name or as a number (--show, --window).
struct NamedNumber {
  const char* name;
  std::int32_t number;
};
std::optional<std::int32_t> NamedOrNumber(const std::string& text, const std::vector<NamedNumber>& named);
std::vector<const char*> NamesOf(const std::vector<NamedNumber>& named);

// The folder and link path that the library composes for a group and an
// item, the same way (for reasons and checks; the library's paths decide).
std::string GroupFolderPath(const std::string& programs_folder, const std::string& group);
std::string ItemLinkPath(const std::string& programs_folder, const std::string& group, const std::string& item);

}  // namespace tavlek::cli
