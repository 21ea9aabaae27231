#include "cli/command.h"

namespace tavlek::cli {
namespace {

const OptionDefinition* FindOption(const CommandDefinition& definition, std::string_view name) {
  for (const OptionDefinition& option : definition.options) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

std::string ArgumentNames(const CommandDefinition& definition) {
  std::string names;
  for (const char* argument : definition.arguments) names += std::string(names.empty() ? "" : " ") + argument;
  return names;
}

}  // namespace

const std::vector<CommandDefinition>& Commands() {
  static const std::vector<CommandDefinition> commands = [] {
    std::vector<CommandDefinition> all;
    for (auto family : {&GroupCommands, &ItemCommands, &TreeCommands, &HotkeyCommands, &ScriptCommands,
                        &UninstallCommands, &MenuCommands, &PrefixesCommands, &HelpCommands, &CompletionCommands}) {
      for (CommandDefinition& definition : family()) all.push_back(std::move(definition));
    }
    return all;
  }();
  return commands;
}

const std::vector<OptionDefinition>& GlobalOptions() {
  static const std::vector<OptionDefinition> options = {
      {"prefix", "FOLDER", "the Wine prefix whose Start menu is managed (natively; default $WINEPREFIX, else ~/.wine)"},
      {"registry", nullptr, "find the Programs folder in the registry first (the default)"},
      {"no-registry", nullptr, "take the Windows folder's Start Menu\\Programs instead"},
      {"group-type", "N", "the group type given to the library"},
      {"log", "FILE", "append what is made to this install log, for uninstall"},
      {"force-delete", nullptr, "let delete-group remove a group that holds more than shortcuts"},
      {"library", "FILE", "the library to load (default: the one installed with this program)"},
      {"create-prefix", nullptr,
       "natively: make the Wine prefix when it does not exist (by the Wine's wineboot --init when one is at hand)"},
      {"wait", "SECONDS", "how long to wait for another tavlek on the same prefix (default 10)"},
      {"menu", nullptr, "natively: give every shortcut written below Programs its desktop menu entry"},
      {"wine", "COMMAND",
       "the Wine that menu entries run, a command line split as a shell splits it (default: the configuration, "
       "$TAVLEK_WINE, the Wine the entries name, else wine)"},
      {"json", nullptr, "report as one JSON object on standard output, errors too"},
      {"quiet", nullptr, "no report of what was done and no progress line; errors and warnings still", 'q'},
      {"verbose", nullptr, "run: report every command of the script", 'v'},
      {"help", nullptr, "the help: of the program, or of the command it follows", 'h'},
      {"version", nullptr, "the program's version", 'V'},
  };
  return options;
}

const CommandDefinition* FindCommand(const std::string& name) {
  for (const CommandDefinition& definition : Commands()) {
    if (name == definition.name) return &definition;
  }
  return nullptr;
}

std::string UsageOf(const CommandDefinition& definition) {
  std::string usage = definition.name;
  if (!definition.arguments.empty()) usage += " " + ArgumentNames(definition);
  if (definition.optional_argument != nullptr) usage += std::string(" [") + definition.optional_argument + "]";
  for (const OptionDefinition& option : definition.options) {
    usage += std::string(" [--") + option.name + (option.value != nullptr ? std::string(" ") + option.value : "") + "]";
  }
  return usage;
}

std::optional<ParsedCommand> ShapeCommand(const CommandDefinition& definition, const std::vector<std::string>& words,
                                          const std::vector<bool>& is_option, std::string* error) {
  std::vector<CommandWord> shaped;
  shaped.reserve(words.size());
  for (std::size_t i = 0; i < words.size(); ++i) shaped.push_back({words[i], is_option[i]});
  ParsedCommand command;
  if (!ShapeCommandInto(definition, shaped, command, error)) return std::nullopt;
  return command;
}

bool ShapeCommandInto(const CommandDefinition& definition, const std::vector<CommandWord>& words,
                      ParsedCommand& command, std::string* error) {
  command.name = definition.name;
  // The first `arguments` and `options` entries are this command's; the
  // rest are storage left from the last one.
  std::size_t arguments = 0;
  std::size_t options = 0;
  const auto given = [&](std::string_view name) {
    for (std::size_t i = 0; i < options; ++i) {
      if (command.options[i].first == name) return true;
    }
    return false;
  };
  const auto add_option = [&](std::string_view name, std::string_view value) {
    if (options == command.options.size()) command.options.emplace_back();
    command.options[options].first.assign(name);
    command.options[options].second.assign(value);
    ++options;
  };
  const auto shaped = [&](bool whole) {
    command.arguments.resize(arguments);
    command.options.resize(options);
    return whole;
  };
  bool options_ended = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i].text;
    const bool may_be_option = !options_ended && words[i].may_be_option;
    if (may_be_option && word == "--") {
      options_ended = true;
      continue;
    }
    if (!may_be_option || word.size() < 3 || word.substr(0, 2) != "--") {
      if (arguments == command.arguments.size()) command.arguments.emplace_back();
      command.arguments[arguments++].assign(word);
      continue;
    }
    const auto equals = word.find('=');
    const std::string_view name =
        word.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
    const OptionDefinition* option = FindOption(definition, name);
    if (option == nullptr) {
      *error = "unknown option --" + std::string(name) + " for " + definition.name;
      return shaped(false);
    }
    if (given(name)) {
      *error = "--" + std::string(name) + " is given twice";
      return shaped(false);
    }
    if (option->value == nullptr) {
      if (equals != std::string_view::npos) {
        *error = "--" + std::string(name) + " takes no value";
        return shaped(false);
      }
      add_option(name, "");
    } else if (equals != std::string_view::npos) {
      add_option(name, word.substr(equals + 1));
    } else if (i + 1 < words.size()) {
      add_option(name, words[++i].text);
    } else {
      *error = "--" + std::string(name) + " needs a value (" + option->value + ")";
      return shaped(false);
    }
  }
  const std::size_t most = definition.arguments.size() + (definition.optional_argument != nullptr ? 1 : 0);
  if (arguments < definition.arguments.size() || arguments > most) {
    const bool too_few = arguments < definition.arguments.size();
    *error = most == 0 ? std::string(definition.name) + " takes no arguments"
             : too_few ? std::string(definition.name) + " needs " + ArgumentNames(definition)
                       : "too many arguments for " + std::string(definition.name) + " " + ArgumentNames(definition) +
                             " (quote a text that holds blanks)";
    return shaped(false);
  }
  return shaped(true);
}

}  // namespace tavlek::cli
