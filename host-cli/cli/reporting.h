// How every command reports: its success, a library failure, and the
// events the library raised.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "command/command.h"
#include "host-services/host_table.h"

namespace tavlek::cli {

json::Value EventsJson(const std::vector<HostEvent>& events);
bool HasEvent(const std::vector<HostEvent>& events, std::int32_t code);

// Binds the session's library, or gives the outcome that says why it cannot.
std::optional<Outcome> BindOrFail(Session& session);
// A library call returned 0: `what` failed, for the host's own finding
// (`detail`) and the reason its services kept, if there are any.
Outcome LibraryFailure(const Session& session, const std::string& what, const std::string& detail = "");
// A successful outcome with the command's name, its result and its events.
Outcome Succeeded(const Session& session, const ParsedCommand& command, std::int32_t result, std::string message);

}  // namespace tavlek::cli
