#include "cli/command.h"

namespace tavlek::cli {
namespace {

const OptionSpec* FindOption(const CommandSpec& spec, const std::string& name) {
  for (const OptionSpec& option : spec.options) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

std::string ArgumentNames(const CommandSpec& spec) {
  std::string names;
  for (const char* argument : spec.arguments) names += std::string(names.empty() ? "" : " ") + argument;
  return names;
}

}  // namespace

const std::vector<CommandSpec>& Commands() {
  static const std::vector<CommandSpec> commands = [] {
    std::vector<CommandSpec> all;
    for (auto family : {&GroupCommands, &ItemCommands, &TreeCommands, &HotkeyCommands, &ScriptCommands,
                        &UninstallCommands}) {
      for (CommandSpec& spec : family()) all.push_back(std::move(spec));
    }
    return all;
  }();
  return commands;
}

const CommandSpec* FindCommand(const std::string& name) {
  for (const CommandSpec& spec : Commands()) {
    if (name == spec.name) return &spec;
  }
  return nullptr;
}

std::string UsageOf(const CommandSpec& spec) {
  std::string usage = spec.name;
  if (!spec.arguments.empty()) usage += " " + ArgumentNames(spec);
  for (const OptionSpec& option : spec.options) {
    usage += std::string(" [--") + option.name + (option.value != nullptr ? std::string(" ") + option.value : "") + "]";
  }
  return usage;
}

std::optional<ParsedCommand> ShapeCommand(const CommandSpec& spec, const std::vector<std::string>& words,
                                          const std::vector<bool>& is_option, std::string* error) {
  ParsedCommand command;
  command.name = spec.name;
  bool options_ended = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string& word = words[i];
    const bool may_be_option = !options_ended && is_option[i];
    if (may_be_option && word == "--") {
      options_ended = true;
      continue;
    }
    if (!may_be_option || word.size() < 3 || word.compare(0, 2, "--") != 0) {
      command.arguments.push_back(word);
      continue;
    }
    const auto equals = word.find('=');
    const std::string name = word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
    const OptionSpec* option = FindOption(spec, name);
    if (option == nullptr) {
      *error = "unknown option --" + name + " for " + spec.name;
      return std::nullopt;
    }
    if (command.Has(name)) {
      *error = "--" + name + " is given twice";
      return std::nullopt;
    }
    if (option->value == nullptr) {
      if (equals != std::string::npos) {
        *error = "--" + name + " takes no value";
        return std::nullopt;
      }
      command.options[name] = "";
    } else if (equals != std::string::npos) {
      command.options[name] = word.substr(equals + 1);
    } else if (i + 1 < words.size()) {
      command.options[name] = words[++i];
    } else {
      *error = "--" + name + " needs a value (" + option->value + ")";
      return std::nullopt;
    }
  }
  if (command.arguments.size() != spec.arguments.size()) {
    const bool too_few = command.arguments.size() < spec.arguments.size();
    *error = spec.arguments.empty() ? std::string(spec.name) + " takes no arguments"
             : too_few ? std::string(spec.name) + " needs " + ArgumentNames(spec)
                       : "too many arguments for " + std::string(spec.name) + " " + ArgumentNames(spec) +
                             " (quote a text that holds blanks)";
    return std::nullopt;
  }
  return command;
}

}  // namespace tavlek::cli
