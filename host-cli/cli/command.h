// One command of the host, from the command line or a script line: its
// shape (arguments and options), its check of the values before anything
// runs, and its run.
#pragma once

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

struct Outcome {
  Status status = Status::kOk;
  std::string message;             // one line: what was done, or why it failed
  std::vector<std::string> lines;  // further output (a tree, group names)
  std::vector<std::string> warnings;
  // The desktop menu could not be kept in step (the warnings say why): the
  // command's work stands, and under --menu the program fails at its end.
  bool menu_out_of_step = false;
  json::Value json = json::Value::Object();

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
};

// The check of a command whose options need none.
inline std::optional<std::string> NothingToCheck(const ParsedCommand&) {
  return std::nullopt;
}

// Every command, and the options that come before any command (or anywhere
// on the command line, but never in a script). Help, man page and
// completions are all made from these two tables.
const std::vector<CommandDefinition>& Commands();
const std::vector<OptionDefinition>& GlobalOptions();
const CommandDefinition* FindCommand(const std::string& name);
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

// The commands of each family, for the table.
std::vector<CommandDefinition> GroupCommands();
std::vector<CommandDefinition> ItemCommands();
std::vector<CommandDefinition> TreeCommands();
std::vector<CommandDefinition> HotkeyCommands();
std::vector<CommandDefinition> ScriptCommands();
std::vector<CommandDefinition> UninstallCommands();
std::vector<CommandDefinition> MenuCommands();
std::vector<CommandDefinition> PrefixesCommands();
std::vector<CommandDefinition> HelpCommands();
std::vector<CommandDefinition> CompletionCommands();

}  // namespace tavlek::cli
