// Writing to the console: library text converted for it, and a progress line
// that only a terminal gets.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace tavlek::cli {

void PrintLine(std::FILE* stream, const std::string& ansi);
// Many lines through the stream's buffer, flushed once at the end.
void PrintLines(std::FILE* stream, const std::vector<std::string>& ansi_lines);
// Writes text as it is, at once; a failure is kept for OutputFailure().
void PrintRaw(std::FILE* stream, const std::string& text);
// Flushes what was written through the stream's buffer; a failure is kept
// for OutputFailure().
void FlushOutput(std::FILE* stream);
// Why a write to standard output failed; "" when none did.
const std::string& OutputFailure();

// Diagnostics on standard error, in the form compilers give them, so that
// editors find the place: "tavlek: message", where a message about a place
// in a file starts with FilePlace's "FILE:LINE:COLUMN: ", and "tavlek:
// warning: message", or "tavlek: FILE:LINE: warning: message" for a warning
// about a place. "tavlek:" and "warning:" are in colour on a terminal that
// shows it, never when NO_COLOR is set.
void PrintError(const std::string& ansi);
void PrintWarning(const std::string& ansi, const std::string& place = "");
bool ColourWanted(std::FILE* stream);
// "FILE:LINE:COLUMN:", or "FILE:LINE:" when no column (0) is known; columns
// count characters from 1.
std::string FilePlace(const std::string& file, int line, std::size_t column = 0);

// "[3/12] line 7: add-item ..." on standard error, rewritten in place; a
// line of output clears it first. Nothing at all when it is not a terminal.
class Progress {
 public:
  explicit Progress(bool wanted = true);
  ~Progress() { Clear(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void Show(const std::string& ansi);
  void Clear();
  // False when nothing is shown: callers need not compose the text.
  bool enabled() const { return enabled_; }

 private:
  bool enabled_;
  bool shown_ = false;
};

}  // namespace tavlek::cli
