// The words of one setup script line. Scripts are UTF-8; the syntax is ASCII,
// so it is read before the words meet the library's code page, which every
// character written in a word must fit (script_text.h).
//
//  - Words are separated by blanks and tabs.
//  - "..." keeps blanks; inside it "" stands for one double quote and
//    ${NAME} is replaced. A backslash is an ordinary character (paths).
//  - '...' keeps everything as written: no replacement, no escapes.
//  - ${NAME} outside quotes is replaced too; a "$" without "{" is itself.
//  - Pieces written next to each other make one word: "C:\Program Files"\x.
//  - "#" at the start of a word begins a comment that runs to the line's end.
//
// A word with a quoted piece is never taken for an --option.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "script/script_text.h"

namespace tavlek::cli {

struct ScriptWord {
  std::string text;
  bool quoted = false;
};

using ScriptVariables = std::map<std::string, std::string>;

// nullopt and `error` for an unterminated quote, a malformed ${...} or an
// unknown variable; for text that is no UTF-8 or holds a NUL, a character
// written in a word that `fits` refuses (comments may hold any), and a word
// that grows past what the library takes as variables are replaced.
std::optional<std::vector<ScriptWord>> SplitScriptLine(std::string_view line, const ScriptVariables& variables,
                                                       std::string* error, const CharacterFits& fits = nullptr);

// A variable name: a letter or "_", then letters, digits and "_".
bool IsVariableName(std::string_view name);

}  // namespace tavlek::cli
