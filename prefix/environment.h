// The environment strings a Windows program of the prefix starts with, and
// their expansion, as ExpandEnvironmentStrings does it there.
//
// The variables come from the prefix itself, never from the Linux process:
// the system-wide ones (SystemRoot, windir, SystemDrive, ProgramFiles,
// CommonProgramFiles, ALLUSERSPROFILE, ProgramData, PUBLIC, and on a 64-bit
// prefix ProgramFiles(x86), CommonProgramFiles(x86), ProgramW6432), the
// user's profile (USERPROFILE, APPDATA, LOCALAPPDATA, HOMEDRIVE, HOMEPATH,
// USERNAME, TEMP, TMP), then what system.reg's
// System\CurrentControlSet\Control\Session Manager\Environment and user.reg's
// Environment key define, the user's values last. Values the registry files
// hold win over the defaults a fresh prefix would have; expandable values
// (str(2)) are expanded against what came before them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tavlek::prefix {

namespace testing {
// The value of one variable (the name without regard to letter case);
// nullopt when the prefix does not define it.
std::optional<std::u16string> EnvironmentValue(std::u16string_view name);
}  // namespace testing

// `text` with every %NAME% of a defined variable replaced by its value. An
// undefined %NAME% stays as written and the scan goes on after its closing
// percent sign; a percent sign without a partner stays too.
std::u16string ExpandEnvironmentText(std::u16string_view text);

}  // namespace tavlek::prefix
