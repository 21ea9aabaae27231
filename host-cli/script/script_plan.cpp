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

std::optional<std::string> SetVariable(const LineWords& words, ScriptVariables& variables) {
  if (words.size() != 3) return "set needs NAME VALUE (quote a value that holds blanks)";
  if (!IsVariableName(words[1].text)) return Quoted(words[1].text) + " is not a variable name";
  variables[words[1].text] = words[2].text;
  return std::nullopt;
}

// What shaping a line's command needs, kept from line to line.
struct ShapingSpace {
  std::vector<CommandWord> words;
  std::vector<std::string> converted;  // the words that are not ASCII, in the code page
};

// One command line: its command, shaped and checked, into `planned`.
bool PlanCommand(int line, const LineWords& words, PlannedCommand& planned, ShapingSpace& space, std::string* error) {
  const std::string& name = words[0].text;
  const CommandDefinition* definition = FindCommand(name);
  if (definition == nullptr) {
    *error = "unknown command " + Quoted(name);
    return false;
  }
  if (!definition->in_scripts) {
    *error = name + " cannot be used in a script";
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
  if (!ShapeCommandInto(*definition, space.words, planned.command, error)) return false;
  if (auto bad = definition->check(planned.command)) {
    *error = *bad;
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
  std::string why;
  int number = 0;
  bool read_whole = true;
  ForEachLine(text, [&](std::string_view line) {
    ++number;
    why.clear();
    const bool split = SplitScriptLine(line, variables, words, &why, fits);
    if (split && words.empty()) return true;
    if (split && words[0].text == "set" && !words[0].quoted) {
      if (auto bad = SetVariable(words, variables)) {
        why = *bad;
      } else {
        return true;
      }
    } else if (split) {
      if (PlanCommand(number, words, planned, space, &why)) return each(planned);
    }
    *error = PlanError{number, why};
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
