// The target of a link value: what the shell reports as the path a link
// runs, wherever the file keeps it.
//
// A link names its target in its link info (a local path, or a share and a
// path below it), or only in its environment block (HasExpString) as text
// with %VARIABLE%s: the links Windows puts in its own Start menu, such as
// "%windir%\system32\notepad.exe", have no link info at all. The
// environment block is the target when the link has no link info path, or
// when it says to prefer it (PreferEnvironmentPath); otherwise the link
// info is, as the environment block then only repeats it. A link info the
// link says to ignore (ForceNoLinkInfo) names nothing. A link with
// neither names its target by its ID list alone, which is read when it is
// the plain form of a drive path (lnk/id_list.h).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "lnk/link.h"

namespace tavlek::lnk {

// The text of the link's environment block: its UTF-16 form, or its ANSI
// one when that is empty; nullopt without the block and its flag.
std::optional<std::u16string> EnvironmentTarget(const LinkData& link);

// The target as stored, %VARIABLE%s and all (what SLGP_RAWPATH asks for).
std::u16string RawTargetOf(const LinkData& link);

// The target with the environment strings of the Wine prefix in use
// expanded, as the shell expands them there; the same as RawTargetOf for a
// target from the link info.
std::u16string TargetOf(const LinkData& link);

// An environment block holding `target` in the ANSI code page and in UTF-16;
// nullopt when either form does not fit its field with a NUL.
std::optional<ExtraBlock> BuildEnvironmentBlock(std::u16string_view target);

// True for a target that names an environment variable: a %NAME% pair.
bool NamesEnvironmentVariable(std::u16string_view target);

}  // namespace tavlek::lnk
