// Writing to the console: library text converted for it, and a progress line
// that only a terminal gets.
#pragma once

#include <cstdio>
#include <string>

namespace tavlek::cli {

void PrintLine(std::FILE* stream, const std::string& ansi);

// "[3/12] line 7: add-item ..." on standard error, rewritten in place; a
// line of output clears it first. Nothing at all when it is not a terminal.
class Progress {
 public:
  Progress();
  ~Progress() { Clear(); }
  Progress(const Progress&) = delete;
  Progress& operator=(const Progress&) = delete;

  void Show(const std::string& ansi);
  void Clear();

 private:
  bool enabled_;
  bool shown_ = false;
};

}  // namespace tavlek::cli
