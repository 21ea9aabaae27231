/*
 * Fills the man page template with scdoc text made from the visible commands, the global options
 * and the exit statuses. Table words pass through Text before the markup is put around them, so
 * only the markup added here takes effect; examples stand in literal blocks and pass through
 * Literal instead. Leading tabs carry the structure, placing a command's options one level below
 * the command.
 */
#include "docgen/man_page.h"

#include <cctype>

#include "cli/help_text.h"
#include "command/command.h"

namespace tavlek::docgen {
namespace {

using cli::CommandDefinition;
using cli::OptionDefinition;

// Running text: scdoc takes \, * and _ as markup.
std::string Text(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\' || c == '*' || c == '_') out += '\\';
    out += c;
  }
  return out;
}

// A literal block keeps markup characters but still takes \ as an escape.
std::string Literal(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\\' ? std::string("\\\\") : std::string(1, c);
  return out;
}

// The stars and underscores are added after escaping, so they stay markup. Short name p, long name
// prefix and value FOLDER give *-p*, *--prefix* _FOLDER_.
std::string OptionTerm(const OptionDefinition& option) {
  std::string term = option.short_name != 0 ? std::string("*-") + option.short_name + "*, " : "";
  term += std::string("*--") + Text(option.name) + "*";
  if (option.value != nullptr) term += std::string(" _") + Text(option.value) + "_";
  return term;
}

std::string CommandTerm(const CommandDefinition& definition) {
  std::string term = std::string("*") + Text(definition.name) + "*";
  for (const char* argument : definition.arguments) term += std::string(" _") + Text(argument) + "_";
  if (definition.optional_argument != nullptr) term += std::string(" [_") + Text(definition.optional_argument) + "_]";
  return term;
}

std::string Sentence(const std::string& text) {
  if (text.empty()) return text;
  std::string sentence = text;
  // The cast matters for bytes above 127: toupper is undefined for negative values other than EOF,
  // and char may be signed.
  sentence[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(sentence[0])));
  return sentence + ".";
}

std::string Commands() {
  std::string out;
  for (const CommandDefinition* definition : cli::VisibleCommands()) {
    out += CommandTerm(*definition) + "\n\t" + Text(Sentence(definition->summary)) + "\n\n";
    for (const OptionDefinition& option : definition->options) {
      out += "\t" + OptionTerm(option) + "\n\t\t" + Text(Sentence(option.help)) + "\n\n";
    }
    out += definition->in_scripts ? "\tAlso a line of a setup script.\n\n" : "\tNot a command of setup scripts.\n\n";
    // An empty example gets no block. The pointer is read without a check, so a definition must
    // hold an empty string, not null, when it has no example.
    if (*definition->example != '\0') out += "\t```\n\t" + Literal(definition->example) + "\n\t```\n\n";
  }
  return out;
}

std::string Options() {
  std::string out;
  for (const OptionDefinition& option : cli::GlobalOptions()) {
    out += OptionTerm(option) + "\n\t" + Text(Sentence(option.help)) + "\n\n";
  }
  return out;
}

std::string ExitStatus() {
  std::string out;
  for (const cli::ExitStatus& status : cli::ExitStatuses()) {
    out += "*" + std::to_string(status.code) + "*\n\t" + Text(Sentence(status.meaning)) + "\n\n";
  }
  return out;
}

}  // namespace

std::optional<std::string> FillManPage(const std::string& page_template, std::string* error) {
  // Filled in a copy, so a missing placeholder returns no half-filled page.
  std::string page = page_template;
  const std::pair<const char*, std::string> parts[] = {
      {"@COMMANDS@", Commands()}, {"@OPTIONS@", Options()}, {"@EXIT_STATUS@", ExitStatus()}};
  for (const auto& [placeholder, text] : parts) {
    // Only the first occurrence is replaced, so the template should name each placeholder once.
    const auto at = page.find(placeholder);
    if (at == std::string::npos) {
      *error = std::string("the man page's source has no ") + placeholder;
      return std::nullopt;
    }
    page.replace(at, std::string(placeholder).size(), text);
  }
  return page;
}

}  // namespace tavlek::docgen
