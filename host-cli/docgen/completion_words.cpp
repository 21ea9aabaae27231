#include "docgen/completion_words.h"

#include "cli/help_text.h"

namespace tavlek::docgen {

using cli::CommandDefinition;
using cli::OptionDefinition;

const char kMadeFrom[] = "Made from tavlek's command table by tavlek_docs: do not edit.";

std::string ShellQuoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string FishQuoted(const std::string& text) {
  std::string out = "'";
  for (const char c : text) {
    if (c == '\\' || c == '\'') out += '\\';
    out += c;
  }
  return out + "'";
}

std::string Join(const std::vector<std::string>& words) {
  std::string out;
  for (const std::string& word : words) out += (out.empty() ? "" : " ") + word;
  return out;
}

std::vector<std::string> Forms(const OptionDefinition& option) {
  std::vector<std::string> forms{std::string("--") + option.name};
  if (option.short_name != 0) forms.push_back(std::string("-") + option.short_name);
  return forms;
}

GlobalWords GlobalWordsOf() {
  GlobalWords words;
  for (const OptionDefinition& option : cli::GlobalOptions()) {
    for (const std::string& form : Forms(option)) {
      (option.value == nullptr ? words.flags : words.values).push_back(form);
      if (option.value != nullptr && std::string(option.value) == "FILE") words.files.push_back(form);
      if (option.value != nullptr && std::string(option.value) == "FOLDER") words.folders.push_back(form);
    }
  }
  return words;
}

std::vector<std::string> CommandNames() {
  std::vector<std::string> names;
  for (const CommandDefinition* definition : cli::VisibleCommands()) names.push_back(definition->name);
  return names;
}

std::vector<std::string> ArgumentNames(const CommandDefinition& definition) {
  std::vector<std::string> names(definition.arguments.begin(), definition.arguments.end());
  if (definition.optional_argument != nullptr) names.push_back(definition.optional_argument);
  return names;
}

namespace {

// The command's options, those that take a value (`values`) or not.
std::vector<std::string> CommandOptions(const CommandDefinition& definition, bool values) {
  std::vector<std::string> names;
  for (const OptionDefinition& option : definition.options) {
    if ((option.value != nullptr) == values) names.push_back(std::string("--") + option.name);
  }
  return names;
}

}  // namespace

std::vector<std::string> ValueOptions(const CommandDefinition& definition) {
  return CommandOptions(definition, true);
}
std::vector<std::string> FlagOptions(const CommandDefinition& definition) {
  return CommandOptions(definition, false);
}

std::vector<std::pair<std::string, std::string>> OptionChoices(const CommandDefinition& definition) {
  std::vector<std::pair<std::string, std::string>> choices;
  for (const OptionDefinition& option : definition.options) {
    if (!option.choices.empty()) {
      choices.emplace_back(std::string("--") + option.name,
                           Join(std::vector<std::string>(option.choices.begin(), option.choices.end())));
    }
  }
  return choices;
}

std::vector<std::string> FirstArgumentChoices(const CommandDefinition& definition) {
  return {definition.first_argument_choices.begin(), definition.first_argument_choices.end()};
}

}  // namespace tavlek::docgen
