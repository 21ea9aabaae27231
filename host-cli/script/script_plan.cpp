#include "script/script_plan.h"

#include "cli/command_helpers.h"
#include "script/script_lexer.h"
#include "system.h"

namespace tavlek::cli {
namespace {

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  while (true) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) return lines;
    text.remove_prefix(end + 1);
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

std::optional<std::vector<PlannedCommand>> PlanScript(std::string_view text, PlanError* error) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<PlannedCommand> plan;
  ScriptVariables variables;
  int number = 0;
  for (std::string_view line : Lines(text)) {
    ++number;
    std::string why;
    const auto words = SplitScriptLine(line, variables, &why);
    if (words && words->empty()) continue;
    if (words && (*words)[0].text == "set" && !(*words)[0].quoted) {
      if (auto bad = SetVariable(*words, variables))
        why = *bad;
      else
        continue;
    } else if (words) {
      if (auto command = PlanCommand(number, *words, &why)) {
        plan.push_back(std::move(*command));
        continue;
      }
    }
    *error = PlanError{number, why};
    return std::nullopt;
  }
  return plan;
}

}  // namespace tavlek::cli
