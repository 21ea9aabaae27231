/*
 * Turns the words after a command's name into a ParsedCommand by that command's definition, and
 * makes the usage and error texts that go with it. ShapeCommand pairs each word with its flag and
 * hands over to ShapeCommandInto, which sorts the words into arguments and options in one pass and
 * counts the arguments at the end. Option values stay text here: ParseNumber and NamedOrNumber
 * turn one into a number when called. Nothing is kept between calls but the storage in the
 * caller's command.
 */
#include "command/command.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "command/near_names.h"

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

std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

std::optional<std::int32_t> ParseNumber(const std::string& text) {
  // strtoll reads nothing from an empty text and leaves `end` at its terminator, so without this
  // test it would pass as 0.
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  // strtoll sets errno on overflow but never clears it, so an old error would refuse a good
  // number.
  errno = 0;
  const long long value = std::strtoll(text.c_str(), &end, 10);
  // "12x" stops at the x and is refused; 2147483648 fits a long long and fails only the range
  // test.
  if (errno != 0 || *end != '\0' || value < INT32_MIN || value > INT32_MAX) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

std::optional<std::int32_t> NamedOrNumber(const std::string& text, const std::vector<NamedNumber>& named) {
  // Names match exactly, case included, and go before numbers.
  for (const NamedNumber& value : named) {
    if (text == value.name) return value.number;
  }
  return ParseNumber(text);
}

std::vector<const char*> NamesOf(const std::vector<NamedNumber>& named) {
  std::vector<const char*> names;
  for (const NamedNumber& value : named) names.push_back(value.name);
  return names;
}

std::string UnknownCommand(const std::string& name, bool in_script) {
  std::vector<std::string> names;
  for (const CommandDefinition& command : Commands()) {
    if (!command.hidden && (command.in_scripts || !in_script)) names.push_back(command.name);
  }
  return "unknown command " + Quoted(name) + DidYouMean(name, names);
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
  // Reads is_option[i] for each word, so that list must be at least as long as `words`.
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
    // Looks only at this command's entries: a name left from the last command would otherwise
    // count as given twice.
    for (std::size_t i = 0; i < options; ++i) {
      if (command.options[i].first == name) return true;
    }
    return false;
  };
  const auto add_option = [&](std::string_view name, std::string_view value) {
    // Grows the list only when no old entry is left to overwrite.
    if (options == command.options.size()) command.options.emplace_back();
    command.options[options].first.assign(name);
    command.options[options].second.assign(value);
    ++options;
  };
  const auto shaped = [&](bool whole) {
    // Each return goes through here, so that entries left from a longer command before are cut
    // off.
    command.arguments.resize(arguments);
    command.options.resize(options);
    return whole;
  };
  bool options_ended = false;
  for (std::size_t i = 0; i < words.size(); ++i) {
    const std::string_view word = words[i].text;
    const bool may_be_option = !options_ended && words[i].may_be_option;
    // Only the first "--" is dropped; a later one, or one that may not be an option, is an
    // argument.
    if (may_be_option && word == "--") {
      options_ended = true;
      continue;
    }
    // A single dash makes no option here, so "-5" is an argument.
    if (!may_be_option || word.size() < 3 || word.substr(0, 2) != "--") {
      if (arguments == command.arguments.size()) command.arguments.emplace_back();
      command.arguments[arguments++].assign(word);
      continue;
    }
    const auto equals = word.find('=');
    // In "--show=3" the equals sign is at 6: the name is the 4 characters from 2, the value starts
    // at 7.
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
      // Refuses "--name=" for a flag too, though its value is empty.
      if (equals != std::string_view::npos) {
        *error = "--" + std::string(name) + " takes no value";
        return shaped(false);
      }
      add_option(name, "");
    } else if (equals != std::string_view::npos) {
      // Only the first equals sign splits: "--name=a=b" gives "a=b", and "--name=" an empty value.
      add_option(name, word.substr(equals + 1));
    } else if (i + 1 < words.size()) {
      // Takes the next word whatever it looks like, even "--", and steps past it.
      add_option(name, words[++i].text);
    } else {
      *error = "--" + std::string(name) + " needs a value (" + option->value + ")";
      return shaped(false);
    }
  }
  const std::size_t most = definition.arguments.size() + (definition.optional_argument != nullptr ? 1 : 0);
  // With one required and one optional argument, 1 or 2 pass.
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
