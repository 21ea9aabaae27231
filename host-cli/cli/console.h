// Writing to the console: library text converted for it, and a progress line
// that only a terminal gets.
#pragma once

#include <cstdio>
#include <string>

namespace tavlek::cli {

void PrintLine(std::FILE* stream, const std::string& ansi);
// Writes text as it is, at once; a failure is kept for OutputFailure().
void PrintRaw(std::FILE* stream, const std::string& text);
// Why a write to standard output failed; "" when none did.
const std::string& OutputFailure();

// Diagnostics on standard error, in one form: "tavlek: message" (a message
// about a file starts "FILE:LINE: ") and "tavlek: warning: message". The
// prefix is in colour on a terminal that shows it, never when NO_COLOR is set.
void PrintError(const std::string& ansi);
void PrintWarning(const std::string& ansi);
bool ColourWanted(std::FILE* stream);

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
