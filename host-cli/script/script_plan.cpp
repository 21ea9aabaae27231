#include "script/script_plan.h"

#include "command/command.h"
#include "host-services/system.h"
#include "script/script_lexer.h"

namespace tavlek::cli {
namespace {

// Every line, without its line end, until `each` answers false; a byte order
// mark at the start is skipped.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!each(line)) return;
  }
}

// A fault's column is that of the word it is about, counted only for the
// message.
std::optional<TextFault> SetVariable(std::string_view line, const LineWords& words, ScriptVariables& variables) {
  if (words.size() != 3) return TextFault{0, "set needs NAME VALUE (quote a value that holds blanks)"};
  if (!IsVariableName(words[1].text)) {
    return TextFault{ColumnOf(line, words[1].start), Quoted(words[1].text) + " is not a variable name"};
  }
  variables[words[1].text] = words[2].text;
  return std::nullopt;
}

// What shaping a line's command needs, kept from line to line.
struct ShapingSpace {
  std::vector<CommandWord> words;
  std::vector<std::string> converted;  // the words that are not ASCII, in the code page
};

// One command line: its command, shaped and checked, into `planned`.
bool PlanCommand(int line, std::string_view text, const LineWords& words, PlannedCommand& planned, ShapingSpace& space,
                 TextFault* error) {
  const std::string& name = words[0].text;
  const CommandDefinition* definition = FindCommand(name);
  if (definition == nullptr || !definition->in_scripts) {
    *error = {ColumnOf(text, words[0].start),
              definition == nullptr ? UnknownCommand(name, /*in_script=*/true) : name + " cannot be used in a script"};
    return false;
  }
  space.words.clear();
  if (space.converted.size() < words.size()) space.converted.resize(words.size());  // never moved while viewed
  for (std::size_t i = 1; i < words.size(); ++i) {
    std::string_view text = words[i].text;
    if (!sys::IsAsciiText(text)) {  // ASCII is the same text in every ANSI code page
      space.converted[i] = sys::AnsiFromUtf8(text);
      text = space.converted[i];
    }
    space.words.push_back({text, !words[i].quoted});
  }
  if (!ShapeCommandInto(*definition, space.words, planned.command, &error->why)) return false;
  if (auto bad = definition->check(planned.command)) {
    error->why = *bad;
    return false;
  }
  planned.line = line;
  planned.definition = definition;
  return true;
}

}  // namespace

bool WalkScript(std::string_view text, PlanError* error, const std::function<bool(const PlannedCommand&)>& each) {
  ScriptVariables variables;
  const CharacterFits fits = &sys::FitsAnsi;
  LineWords words;
  ShapingSpace space;
  PlannedCommand planned{0, nullptr, {}};
  TextFault why;
  int number = 0;
  bool read_whole = true;
  ForEachLine(text, [&](std::string_view line) {
    ++number;
    why.column = 0;
    why.why.clear();  // keeps its storage from line to line
    const bool split = SplitScriptLine(line, variables, words, &why, fits);
    if (split && words.empty()) return true;
    if (split && words[0].text == "set" && !words[0].quoted) {
      if (auto bad = SetVariable(line, words, variables)) {
        why = *bad;
      } else {
        return true;
      }
    } else if (split) {
      if (PlanCommand(number, line, words, planned, space, &why)) return each(planned);
    }
    *error = PlanError{number, why.why, why.column};
    read_whole = false;
    return false;
  });
  return read_whole;
}

std::optional<std::vector<PlannedCommand>> PlanScript(std::string_view text, PlanError* error) {
  std::vector<PlannedCommand> plan;
  if (!WalkScript(text, error, [&](const PlannedCommand& command) {
        plan.push_back(command);
        return true;
      })) {
    return std::nullopt;
  }
  return plan;
}

}  // namespace tavlek::cli
