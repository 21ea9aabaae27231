#include "cli/main_program.h"

#include <cstdio>

#include "cli/command.h"
#include "cli/command_helpers.h"
#include "cli/console.h"
#include "script/script_text.h"
#include "system.h"

namespace tavlek::cli {
namespace {

struct GlobalOption {
  const char* name;
  const char* value;
  const char* help;
};
constexpr GlobalOption kGlobalOptions[] = {
    {"prefix", "FOLDER", "the Wine prefix whose Start menu is managed (natively; default $WINEPREFIX, ~/.wine)"},
    {"registry", nullptr, "find the Programs folder in the registry first (the default)"},
    {"no-registry", nullptr, "use the Windows folder's Start Menu\\Programs"},
    {"group-type", "N", "the group type given to the library"},
    {"log", "FILE", "append every event the library reports to this install log"},
    {"force-delete", nullptr, "let delete-group remove a group that holds more than shortcuts"},
    {"library", "FILE", "the library to load (default: the one next to this program)"},
    {"create-prefix", nullptr, "make the Wine prefix when it does not exist (natively)"},
    {"wait", "SECONDS", "how long to wait for another tavlek on the same prefix (default 10)"},
    {"json", nullptr, "report as JSON on standard output"},
    {"verbose", nullptr, "run: report every command of the script"},
    {"help", nullptr, "this text"},
};

const GlobalOption* FindGlobal(const std::string& name) {
  for (const GlobalOption& option : kGlobalOptions) {
    if (name == option.name) return &option;
  }
  return nullptr;
}

bool Apply(CommandLine& line, const std::string& name, const std::string& value, std::string* error) {
  Settings& s = line.settings;
  if (name == "prefix") s.prefix = value;
  if (name == "registry") s.use_registry = 1;
  if (name == "no-registry") s.use_registry = 0;
  if (name == "log") s.log_file = value;
  if (name == "library") s.library_file = value;
  if (name == "force-delete") s.force_delete = true;
  if (name == "json") s.json = true;
  if (name == "verbose") s.verbose = true;
  if (name == "help") line.help = true;
  if (name == "create-prefix") s.create_prefix = true;
  if (name == "wait") {
    const auto seconds = ParseNumber(value);
    if (!seconds || *seconds < 0) *error = "--wait takes a whole number of seconds, not " + Quoted(value);
    if (seconds) s.wait_seconds = *seconds;
    return seconds && *seconds >= 0;
  }
  if (name == "group-type") {
    s.group_type = ParseNumber(value);
    if (!s.group_type) *error = "--group-type takes a whole number, not " + Quoted(value);
    return s.group_type.has_value();
  }
  if (FindGlobal(name)->value != nullptr && value.empty()) {
    *error = "--" + name + " needs a value";
    return false;
  }
  return true;
}

void PrintHelp() {
  std::printf("usage: tavlek [OPTION...] COMMAND [ARGUMENT...]\n\ncommands:\n");
  for (const CommandDefinition& definition : Commands()) {
    std::printf("  %s\n      %s\n", UsageOf(definition).c_str(), definition.summary);
  }
  std::printf("\noptions:\n");
  for (const GlobalOption& option : kGlobalOptions) {
    const std::string shape = std::string("--") + option.name + (option.value ? std::string(" ") + option.value : "");
    std::printf("  %-22s %s\n", shape.c_str(), option.help);
  }
  std::printf("\nexit status: 0 done, 1 failed, 2 usage error, 3 no library, file or prefix\n");
}

void Report(const Outcome& outcome, const ParsedCommand& command, const Settings& settings) {
  for (const std::string& warning : outcome.warnings) PrintLine(stderr, "tavlek: warning: " + warning);
  if (settings.json) {
    json::Value json = json::Value::Object();
    json.Set("command", command.name);
    json.Set("ok", outcome.ok());
    if (!outcome.ok()) json.Set("error", outcome.message);
    json.Merge(outcome.json);
    if (!outcome.warnings.empty()) {
      json::Value warnings = json::Value::Array();
      for (const std::string& warning : outcome.warnings) warnings.Add(warning);
      json.Set("warnings", std::move(warnings));
    }
    std::fputs((json.Write() + "\n").c_str(), stdout);
  } else {
    for (const std::string& line : outcome.lines) PrintLine(stdout, line);
    if (outcome.ok() && !outcome.message.empty()) PrintLine(stdout, outcome.message);
  }
  if (!outcome.ok()) PrintLine(stderr, "tavlek: " + outcome.message);
}

int Usage(const std::string& message) {
  PrintLine(stderr, "tavlek: " + message);
  return static_cast<int>(Status::kUsage);
}

}  // namespace

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments, std::string* error) {
  CommandLine line;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    options_ended = options_ended || (word == "--" && !line.command.empty());
    const bool looks_like_option = !options_ended && word.size() > 2 && word.compare(0, 2, "--") == 0;
    const auto equals = word.find('=');
    const std::string name =
        looks_like_option ? word.substr(2, equals == std::string::npos ? std::string::npos : equals - 2) : "";
    const GlobalOption* option = looks_like_option ? FindGlobal(name) : nullptr;
    if (option == nullptr) {
      if (line.command.empty() && looks_like_option) {
        *error = "unknown option " + word;
        return std::nullopt;
      }
      if (line.command.empty())
        line.command = word;
      else
        line.words.push_back(word);
      continue;
    }
    std::string value;
    if (equals != std::string::npos) {
      if (option->value == nullptr) {
        *error = "--" + name + " takes no value";
        return std::nullopt;
      }
      value = word.substr(equals + 1);
    } else if (option->value != nullptr) {
      if (i + 1 == arguments.size()) {
        *error = "--" + name + " needs a value (" + option->value + ")";
        return std::nullopt;
      }
      value = arguments[++i];
    }
    if (!Apply(line, name, value, error)) return std::nullopt;
  }
  return line;
}

int RunHost(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  std::string error;
  auto line = ParseCommandLine(arguments, &error);
  if (!line) return Usage(error + " (tavlek --help lists the options)");
  if (line->help || line->command.empty() || line->command == "help") {
    PrintHelp();
    return line->command.empty() && !line->help ? static_cast<int>(Status::kUsage) : 0;
  }
  const CommandDefinition* definition = FindCommand(line->command);
  if (definition == nullptr) return Usage("unknown command " + Quoted(line->command) + " (tavlek --help lists them)");

  std::vector<std::string> words;
  for (std::size_t i = 0; i < line->words.size(); ++i) {
    const std::string& word = line->words[i];
    if (sys::ArgumentsAreUtf8()) {
      if (auto problem = TextProblem(word, &sys::FitsAnsi)) {
        return Usage("argument " + std::to_string(i + 1) + " of " + line->command + ", " + *problem);
      }
    }
    words.push_back(sys::AnsiFromArgument(word.c_str()));
  }
  auto command = ShapeCommand(*definition, words, std::vector<bool>(words.size(), true), &error);
  if (!command) return Usage(error + "; usage: tavlek " + UsageOf(*definition));
  if (auto bad = definition->check(*command)) return Usage(*bad);
  if (!line->settings.prefix.empty() && !sys::UsePrefix(line->settings.prefix)) {
    return Usage("--prefix names a Wine prefix, and there is none here");
  }

  Session session(line->settings);
  session.BeginCommand();
  Outcome outcome = session.Settle(definition->run(session, *command));
  if (!session.CloseLog() && outcome.ok()) outcome = session.Settle(std::move(outcome));
  Report(outcome, *command, line->settings);
  return static_cast<int>(outcome.status);
}

}  // namespace tavlek::cli
