// A prefix that Wine has not booted yet: drive_c and no registry files, as
// tavlek --create-prefix leaves it without a Wine at hand. Wine's first boot
// (measured with Wine 8.0) keeps what drive_c holds and gives the user the
// Programs folder C:\users\LOGIN\AppData\Roaming\Microsoft\Windows\Start
// Menu\Programs, LOGIN being $USER (else the account's name); shortcuts put there
// before are the ones Wine's programs find afterwards.
#pragma once

#include <optional>
#include <string>

namespace tavlek::prefix {

// C:\users\LOGIN\AppData\Roaming\Microsoft\Windows\Start Menu\Programs (ANSI).
std::string FirstBootProgramsFolder();
// The folders of that path below the prefix's drive_c, as a Linux path.
std::string FirstBootProgramsLinuxPath();
// For the prefix in use: FirstBootProgramsFolder() when it has drive_c, no
// user.reg or system.reg, and that folder exists; nullopt otherwise.
std::optional<std::string> ProgramsFolderBeforeFirstBoot();

}  // namespace tavlek::prefix
