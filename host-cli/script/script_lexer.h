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

#include <functional>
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
  std::size_t start = 0;  // the byte of the line it begins at
};

using ScriptVariables = std::map<std::string, std::string, std::less<>>;

// The words of one line, read into storage kept from line to line: a script
// of many lines is read without making and freeing its words again for each.
class LineWords {
 public:
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  const ScriptWord& operator[](std::size_t index) const { return words_[index]; }
  const ScriptWord* begin() const { return words_.data(); }
  const ScriptWord* end() const { return words_.data() + size_; }

  void Clear() { size_ = 0; }
  // A new empty word after the others, its storage reused.
  ScriptWord& Add();

 private:
  std::vector<ScriptWord> words_;  // the first size_ are this line's
  std::size_t size_ = 0;
};

// False and `error`, with the column it stands at, for an unterminated quote,
// a malformed ${...} or an unknown variable; for text that is no UTF-8 or
// holds a NUL, a character written in a word that `fits` refuses (comments
// may hold any), and a word that grows past what the library takes as
// variables are replaced.
bool SplitScriptLine(std::string_view line, const ScriptVariables& variables, LineWords& words, TextFault* error,
                     const CharacterFits& fits = nullptr);
// The same, into words of their own.
std::optional<std::vector<ScriptWord>> SplitScriptLine(std::string_view line, const ScriptVariables& variables,
                                                       TextFault* error, const CharacterFits& fits = nullptr);

// A variable name: a letter or "_", then letters, digits and "_".
bool IsVariableName(std::string_view name);

}  // namespace tavlek::cli
