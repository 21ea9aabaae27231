#include "script/script_plan.h"

#include "cli/command_helpers.h"
#include "script/script_lexer.h"
#include "system.h"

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

std::optional<std::string> SetVariable(const std::vector<ScriptWord>& words, ScriptVariables& variables) {
  if (words.size() != 3) return "set needs NAME VALUE (quote a value that holds blanks)";
  if (!IsVariableName(words[1].text)) return Quoted(words[1].text) + " is not a variable name";
  variables[words[1].text] = words[2].text;
  return std::nullopt;
}

// One command line: its command, shaped and checked.
std::optional<PlannedCommand> PlanCommand(int line, const std::vector<ScriptWord>& words, std::string* error) {
  const std::string name = words[0].text;
  const CommandDefinition* definition = FindCommand(name);
  if (definition == nullptr) {
    *error = "unknown command " + Quoted(name);
    return std::nullopt;
  }
  if (!definition->in_scripts) {
    *error = name + " cannot be used in a script";
    return std::nullopt;
  }
  std::vector<std::string> texts;
  std::vector<bool> is_option;
  for (std::size_t i = 1; i < words.size(); ++i) {
    texts.push_back(sys::AnsiFromUtf8(words[i].text));
    is_option.push_back(!words[i].quoted);
  }
  auto command = ShapeCommand(*definition, texts, is_option, error);
  if (!command) return std::nullopt;
  if (auto bad = definition->check(*command)) {
    *error = *bad;
    return std::nullopt;
  }
  return PlannedCommand{line, definition, std::move(*command)};
}

}  // namespace

bool WalkScript(std::string_view text, PlanError* error, const std::function<bool(const PlannedCommand&)>& each) {
  ScriptVariables variables;
  int number = 0;
  bool read_whole = true;
  ForEachLine(text, [&](std::string_view line) {
    ++number;
    std::string why;
    const auto words = SplitScriptLine(line, variables, &why, &sys::FitsAnsi);
    if (words && words->empty()) return true;
    if (words && (*words)[0].text == "set" && !(*words)[0].quoted) {
      if (auto bad = SetVariable(*words, variables)) {
        why = *bad;
      } else {
        return true;
      }
    } else if (words) {
      if (auto command = PlanCommand(number, *words, &why)) return each(*command);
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
