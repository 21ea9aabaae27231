// One command of the host, from the command line or a script line: its
// shape (arguments and options), its check of the values before anything
// runs, and its run. The model that the commands (cli/), the script reader
// (script/) and the desktop menu (desktop/) share, below all three.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "report/json.h"

namespace tavlek::cli {

class Session;

enum class Status { kOk = 0, kFailed = 1, kUsage = 2, kEnvironment = 3 };

// A warning, and the place in a file it is about ("FILE:LINE:", "" for none),
// which comes before "warning:" on standard error.
struct Warning {
  Warning(std::string text, std::string place = "")  // NOLINT: a text converts
      : text(std::move(text)), place(std::move(place)) {}
  std::string text;
  std::string place;
};

struct Outcome {
  Status status = Status::kOk;
  std::string message;             // one line: what was done, or why it failed
  std::vector<std::string> lines;  // further output (a tree, group names)
  // A line for each thing done (a menu file written or removed, a step of an
  // uninstall), after `lines`; left out under --quiet, as `message` is.
  std::vector<std::string> steps;
  std::vector<Warning> warnings;
  // The desktop menu could not be kept in step (the warnings say why): the
  // command's work stands, and under --menu the program fails at its end.
  bool menu_out_of_step = false;
  json::Value json = json::Value::Object();
  // Members written after those of `json`, as they are made (a tree of
  // thousands of links is never held as JSON whole).
  std::function<void(json::StreamWriter&)> json_members;

  static Outcome Failed(std::string why, Status status = Status::kFailed) {
    Outcome outcome;
    outcome.status = status;
    outcome.message = std::move(why);
    return outcome;
  }
  bool ok() const { return status == Status::kOk; }
};

struct OptionDefinition {
  const char* name;   // without the leading "--"
  const char* value;  // the value's name in the usage text; nullptr for a flag
  const char* help;
  char short_name = 0;  // the one-letter form ("-h"), global options only
  // The words the value may be, which the completions offer (a number may
  // be given too where the help says so).
  std::vector<const char*> choices = {};
};

struct ParsedCommand {
  std::string name;
  std::vector<std::string> arguments;
  // The options given, each once: its name and its value (a flag's is "").
  // A command has a handful, so a list is looked through faster than a map.
  std::vector<std::pair<std::string, std::string>> options;
  bool Has(std::string_view option) const { return Find(option) != nullptr; }
  std::string Option(std::string_view option, const std::string& fallback = "") const {
    const std::string* value = Find(option);
    return value == nullptr ? fallback : *value;
  }
  const std::string* Find(std::string_view option) const {
    for (const auto& [name, value] : options) {
      if (name == option) return &value;
    }
    return nullptr;
  }
};

struct CommandDefinition {
  const char* name;
  std::vector<const char*> arguments;  // required, in order
  std::vector<OptionDefinition> options;
  bool in_scripts;
  const char* summary;
  // Checks option values without touching anything; the reason when one is bad.
  std::function<std::optional<std::string>(const ParsedCommand&)> check;
  std::function<Outcome(Session&, const ParsedCommand&)> run;
  // One command line that shows the command at work, for its help and the man page.
  const char* example = "";
  // An argument that may follow the required ones ("help [COMMAND]").
  const char* optional_argument = nullptr;
  // Left out of the help, the man page and the completions: the completions' own feed.
  bool hidden = false;
  // The words the first argument may be, when it is one of a few (menu's ACTION).
  std::vector<const char*> first_argument_choices = {};
};

// How a message names a value given by the user: in double quotes.
std::string Quoted(const std::string& text);
// A whole decimal number within 32 bits, as an option's value.
std::optional<std::int32_t> ParseNumber(const std::string& text);

// A value given by its name or as a number (--show, --window).
struct NamedNumber {
  const char* name;
  std::int32_t number;
};
std::optional<std::int32_t> NamedOrNumber(const std::string& text, const std::vector<NamedNumber>& named);
std::vector<const char*> NamesOf(const std::vector<NamedNumber>& named);

// The check of a command whose options need none.
inline std::optional<std::string> NothingToCheck(const ParsedCommand&) {
  return std::nullopt;
}

// Every command, and the options that come before any command (or anywhere
// on the command line, but never in a script). Help, man page and
// completions are all made from these two tables (cli/command_table.cpp).
const std::vector<CommandDefinition>& Commands();
const std::vector<OptionDefinition>& GlobalOptions();
const CommandDefinition* FindCommand(const std::string& name);
// `unknown command "NAME"`, with the nearest command that a user may give
// there (in a script, one that scripts take) when one is close.
std::string UnknownCommand(const std::string& name, bool in_script);
std::string UsageOf(const CommandDefinition& definition);

// Shapes the words after the command's name into a command: options known to
// it, the right number of arguments. `is_option[i]` says whether words[i]
// may be an option (a quoted script word may not). nullopt and `error` else.
std::optional<ParsedCommand> ShapeCommand(const CommandDefinition& definition, const std::vector<std::string>& words,
                                          const std::vector<bool>& is_option, std::string* error);
// One word after the command's name, and whether it may be an option.
struct CommandWord {
  std::string_view text;
  bool may_be_option;
};
// The same shaping into `command`, whose storage is reused (a script shapes
// a command a line): false and `error` else, `command` then unspecified.
bool ShapeCommandInto(const CommandDefinition& definition, const std::vector<CommandWord>& words,
                      ParsedCommand& command, std::string* error);
}  // namespace tavlek::cli
