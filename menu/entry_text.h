// Text as a freedesktop desktop entry wants it in a value: UTF-8, its
// escapes for backslash and the white space a line cannot hold, and the
// quoting of the arguments of an Exec key. Text that no escape can carry
// (invalid UTF-8, control characters other than tab, newline and carriage
// return) is refused with the reason; nothing is written broken.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlek::menu {

// Why `text` cannot go into a desktop entry or a menu file; nullopt when it can.
std::optional<std::string> UnfitText(std::string_view text);

// A string or localestring value: \\, \n, \t, \r, and \s for a leading blank.
// The text must be fit (UnfitText).
std::string EscapeValue(std::string_view text);
// The reverse, for values read back; an unknown escape keeps its character.
std::string UnescapeValue(std::string_view value);

// One Exec argument: double-quoted when it holds a reserved character, with
// ", `, $ and \ escaped inside the quotes, and % doubled, so that no field
// code is seen. The result still needs EscapeValue for the file.
std::string QuoteExecArgument(std::string_view argument);
// The value of an Exec key for `arguments` (escaped for the file).
std::string ExecValue(const std::vector<std::string>& arguments);

// An Exec value read from a file (still escaped) split into its arguments,
// the way launchers split it: double and single quotes, backslash escapes,
// %% as %, field codes dropped, a "%" before any other character kept (as
// Wine writes it). nullopt for an unterminated quote.
std::optional<std::vector<std::string>> SplitExecValue(std::string_view value);
// Whether an Exec value holds a "%" that is no "%%": a launcher takes it for
// a field code and runs something else than the words SplitExecValue gives.
bool ExecHasLonePercent(std::string_view value);

}  // namespace tavlek::menu
