// The Start menu Programs folder: found once per process, on the first group or
// item operation after set-up, and kept for the life of the process.
//
// With the registry flag of set-up non-zero and the host's registry available,
// it is the HKEY_CURRENT_USER Shell Folders value "Programs"; otherwise the
// Windows directory followed by "Start Menu\Programs\". It always ends in a
// backslash. A folder that does not fit its 262-byte block is not shortened:
// it leaves the Programs folder unusable, and every operation that needs it
// fails.
#pragma once

#include <cstdint>

namespace tavlek::folders {

inline constexpr int kProgramsBlockSize = 262;

// What the process remembers of its Programs folder.
struct ProgramsFolderState {
  std::int32_t use_registry = 0;  // set-up's flag: ask the host's registry first
  char* path = nullptr;           // 262-byte block; ends in a backslash once resolved
  bool resolved = false;
  bool usable = false;  // false when it could not be found or did not fit
};

// The process's one state; tests reset it to a fresh load's (keeping the block).
ProgramsFolderState& State();

// Set-up's registry flag, for the resolution still to come.
void UseRegistry(std::int32_t use_registry);

// Does the work on the first call only. True when the Programs folder is usable.
bool ResolveProgramsFolder();

// The resolved folder, ending in a backslash; "" when it is not usable.
const char* ProgramsFolderPath();

}  // namespace tavlek::folders
