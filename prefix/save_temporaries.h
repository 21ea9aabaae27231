// The temporary files of a save: a file is written in full beside its target
// as ".tavlek-save-PID-N" and then renamed over it. A process killed between
// the two leaves its temporary behind; nothing may count it as the user's
// file, and the next save into that folder removes it once its process is gone.
#pragma once

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace tavlek::prefix {

// The start of the names this process gives its temporaries.
std::string SaveTemporaryStem();
// Whether the name begins as every temporary's does (of any process).
bool HasSaveTemporaryStem(std::string_view name);
// The process that made a temporary of this name; nullopt for any other name.
std::optional<pid_t> SaveTemporaryOwner(std::string_view name);
// A temporary whose process no longer exists.
bool IsStaleSaveTemporary(std::string_view name);
// Removes the stale temporaries of a Linux folder; how many went.
int RemoveStaleSaveTemporaries(const std::string& folder);

}  // namespace tavlek::prefix
