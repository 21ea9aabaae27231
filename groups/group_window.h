// Bringing a group's folder window up in the shell. Called after the set-up guard.
//
// An open shell folder window captioned with the folder's own name is shown,
// maximised, minimised or restored; without one, Explorer is started on the
// folder with the matching show command.
#pragma once

#include <cstdint>

namespace tavlek::groups {

// Show types 1 (show), 3 (maximise), 5 (normal), 6 (minimise) and 9 (restore).
// 1 when an open window was handled or Explorer was started; 0 when the
// folder path would not fit, the folder does not exist, the show type is
// another value, or Explorer could not be started.
std::int32_t ShowGroup(const char* group, std::int32_t show_type);

}  // namespace tavlek::groups
