/*
 * Walks the text once from left to right with one position passed along. ProgramName and Argument
 * each start on a non-blank character and leave the position at the blank that ended them, or at
 * the end of the text; SkipBlanks then moves it to the next start. The two read quotes
 * differently, since only Argument gives backslashes before a quote a meaning.
 */
#include "platform/posix/command_line.h"

namespace tavlek::platform::posix {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}

std::size_t SkipBlanks(std::string_view text, std::size_t at) {
  while (at < text.size() && IsBlank(text[at])) ++at;
  return at;
}

std::string ProgramName(std::string_view text, std::size_t* at) {
  std::string name;
  bool quoted = false;
  for (; *at < text.size(); ++*at) {
    const char c = text[*at];
    if (c == '"') {
      quoted = !quoted;
    } else if (IsBlank(c) && !quoted) {
      break;
    } else {
      name.push_back(c);
    }
  }
  return name;
}

// Takes the run of backslashes at `*at` and what it means before a quote.
void TakeBackslashes(std::string_view text, std::size_t* at, std::string* argument, bool* quoted) {
  std::size_t count = 0;
  while (*at < text.size() && text[*at] == '\\') {
    ++count;
    ++*at;
  }
  if (*at >= text.size() || text[*at] != '"') {
    argument->append(count, '\\');
    return;
  }
  // Zero backslashes count as even, so a bare quote only toggles. Three and a quote give one
  // backslash and a literal quote; four and a quote give two backslashes and a toggle.
  argument->append(count / 2, '\\');
  if (count % 2 == 1) {
    argument->push_back('"');
  } else {
    *quoted = !*quoted;
  }
  ++*at;
}

std::string Argument(std::string_view text, std::size_t* at) {
  std::string argument;
  bool quoted = false;
  while (*at < text.size()) {
    const char c = text[*at];
    if (c == '\\' || c == '"') {
      TakeBackslashes(text, at, &argument, &quoted);
    } else if (IsBlank(c) && !quoted) {
      break;
    } else {
      argument.push_back(c);
      ++*at;
    }
  }
  return argument;
}

}  // namespace

std::vector<std::string> SplitWindowsCommandLine(std::string_view command_line) {
  std::vector<std::string> arguments;
  std::size_t at = SkipBlanks(command_line, 0);
  // Without this a blank line would yield one empty program name.
  if (at >= command_line.size()) return arguments;
  arguments.push_back(ProgramName(command_line, &at));
  for (at = SkipBlanks(command_line, at); at < command_line.size(); at = SkipBlanks(command_line, at)) {
    arguments.push_back(Argument(command_line, &at));
  }
  return arguments;
}

}  // namespace tavlek::platform::posix
