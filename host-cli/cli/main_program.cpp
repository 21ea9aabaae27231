/*
 * Turns the process's arguments into one command run and an exit status. RunCommandLine first
 * answers requests for help and the version, then splits global options from the command's words,
 * converts those words to the code page, shapes and checks them, and only then builds a session to
 * run the command. Mistakes found before the session exists return at once with nothing run; later
 * ones are gathered in the outcome, which is reported after the log is closed. RunHost finally
 * checks that standard output took the report.
 */
#include "cli/main_program.h"

#include <cstdio>

#include "cli/console.h"
#include "cli/help_text.h"
#include "cli/report.h"
#include "command/command.h"
#include "config/user_configuration.h"
#include "host-services/system.h"
#include "script/script_text.h"

namespace tavlek::cli {
namespace {

// A short form is exactly two characters, so -hV is not read as two options. A long name must
// match whole, which is why ParseCommandLine cuts off "=value" before it asks.
const OptionDefinition* FindGlobal(const std::string& word) {
  for (const OptionDefinition& option : GlobalOptions()) {
    if (word.size() == 2 && word[0] == '-' && word[1] == option.short_name) return &option;
    if (word.size() > 2 && word.compare(0, 2, "--") == 0 && word.compare(2, std::string::npos, option.name) == 0) {
      return &option;
    }
  }
  return nullptr;
}

// A text value is stored first and refused at the end when it is empty, so --log= fails here; wait
// and group-type return earlier, after their own number check. After false the line is not to be
// used.
bool Apply(CommandLine& line, const std::string& name, const std::string& value, std::string* error) {
  Settings& s = line.settings;
  if (name == "prefix") {
    s.prefix = value;
    // The last --prefix is the one in force, while the list keeps each one given, in order.
    s.prefixes.push_back(value);
  }
  if (name == "registry") s.use_registry = 1;
  if (name == "no-registry") s.use_registry = 0;
  if (name == "log") s.log_file = value;
  if (name == "library") s.library_file = value;
  if (name == "force-delete") s.force_delete = true;
  if (name == "json") s.json = true;
  if (name == "menu") s.menu = true;
  if (name == "wine") s.wine = value;
  if (name == "verbose") s.verbose = true;
  if (name == "quiet") s.quiet = true;
  if (name == "help") line.help = true;
  if (name == "version") line.version = true;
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
  // FindGlobal finds the option here, as ParseCommandLine passes the name of one that it has just
  // looked up.
  if (FindGlobal("--" + name)->value != nullptr && value.empty()) {
    *error = "--" + name + " needs a value";
    return false;
  }
  return true;
}

// What a command line asks for before it is read: help and the version win
// over any mistake in the rest of it, and --json shapes even a usage error.
struct Wishes {
  bool help = false;
  bool version = false;
  bool json = false;
  const CommandDefinition* command = nullptr;  // the first word that names one
};

Wishes WishesOf(const std::vector<std::string>& arguments) {
  Wishes wishes;
  for (const std::string& word : arguments) {
    // Words after -- are text for the command, even when one of them reads --help.
    if (word == "--") break;
    wishes.help = wishes.help || word == "-h" || word == "--help";
    wishes.version = wishes.version || word == "-V" || word == "--version";
    wishes.json = wishes.json || word == "--json";
    const CommandDefinition* named = FindCommand(word);
    // A hidden command is passed over; when no other word names a command, --help prints the
    // program's help.
    if (wishes.command == nullptr && named != nullptr && !named->hidden) wishes.command = named;
  }
  return wishes;
}

}  // namespace

// Global options are taken both before and after the command. Another word that looks like an
// option is an error before the command, but after it joins the words for ShapeCommand, which is
// how --workdir reaches add-item.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& arguments, std::string* error) {
  CommandLine line;
  bool options_ended = false;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string& word = arguments[i];
    // A -- after the command also stays among the words, so ShapeCommand gets to see it; before
    // the command it is an unknown option.
    options_ended = options_ended || (word == "--" && !line.command.empty());
    const bool long_form = !options_ended && word.size() > 2 && word.compare(0, 2, "--") == 0;
    // With --log=run.txt, equals is 5: the lookup gets --log and the value becomes run.txt.
    // Without a '=' it is npos, and substr gives the whole word.
    const auto equals = long_form ? word.find('=') : std::string::npos;
    const OptionDefinition* option = options_ended ? nullptr : FindGlobal(word.substr(0, equals));
    if (option == nullptr) {
      const bool looks_like_option = long_form || (!options_ended && word.size() > 1 && word[0] == '-');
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
    const std::string name = option->name;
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
      // The next argument is the value whatever it looks like, and stepping i keeps it from being
      // read again as a word.
      value = arguments[++i];
    }
    if (!Apply(line, name, value, error)) return std::nullopt;
  }
  return line;
}

namespace {

int RunCommandLine(const std::vector<std::string>& arguments) {
  const Wishes wishes = WishesOf(arguments);
  if (wishes.help) {
    PrintLines(stdout, wishes.command != nullptr ? CommandHelp(*wishes.command) : ProgramHelp());
    return 0;
  }
  if (wishes.version) {
    ReportVersion(wishes.json);
    return 0;
  }

  std::string error;
  auto line = ParseCommandLine(arguments, &error);
  if (!line) return ReportUsageError(error, nullptr, wishes.json);
  if (line->command.empty()) return ReportUsageError("no command given", nullptr, wishes.json);
  const CommandDefinition* definition = FindCommand(line->command);
  if (definition == nullptr) {
    return ReportUsageError(UnknownCommand(line->command, /*in_script=*/false), nullptr, wishes.json);
  }

  // Without its converter all text of the code page would be taken for text
  // it cannot hold.
  if (const std::string why = sys::WhyTextCannotBeConverted(); !why.empty()) {
    return ReportEnvironmentError("cannot load the code-page converter: " + why, definition, wishes.json);
  }
  std::vector<std::string> words;
  for (std::size_t i = 0; i < line->words.size(); ++i) {
    const std::string& word = line->words[i];
    // Has to come before AnsiFromArgument, so that a character the code page lacks is reported
    // with its argument and column instead of being converted.
    if (sys::ArgumentsAreUtf8()) {
      if (auto problem = TextProblem(word, &sys::FitsAnsi)) {
        return ReportUsageError("argument " + std::to_string(i + 1) + " of " + line->command + ", column " +
                                    std::to_string(problem->column) + ": " + problem->why,
                                definition, wishes.json);
      }
    }
    words.push_back(sys::AnsiFromArgument(word.c_str()));
  }
  auto command = ShapeCommand(*definition, words, std::vector<bool>(words.size(), true), &error);
  if (!command) return ReportUsageError(error, definition, wishes.json);
  if (auto bad = definition->check(*command)) return ReportUsageError(*bad, definition, wishes.json);
  if (!line->settings.prefix.empty() && !sys::UsePrefix(line->settings.prefix)) {
    return ReportUsageError("--prefix names a Wine prefix, and there is none here", definition, wishes.json);
  }

  // Done before the session is built, so that a refused configuration stops the command before it
  // has changed anything.
  if (config::CommandReadsConfiguration(definition->name, line->settings.menu)) {
    if (auto refused = config::LoadUserConfiguration()) {
      Outcome failed = Outcome::Failed(sys::AnsiFromUtf8(*refused), Status::kUsage);
      ReportOutcome(failed, *command, line->settings);
      return static_cast<int>(Status::kUsage);
    }
    if (auto bad = config::WineCommandProblem(line->settings.wine)) {
      return ReportUsageError(sys::AnsiFromUtf8(*bad), definition, wishes.json);
    }
  }

  Session session(line->settings);
  session.BeginCommand();
  Outcome outcome = session.Settle(definition->run(session, *command));
  std::vector<std::string> warnings;
  for (const std::string& unknown_key : config::UserConfiguration().warnings) {
    warnings.push_back(sys::AnsiFromUtf8(unknown_key));
  }
  outcome.warnings.insert(outcome.warnings.begin(), warnings.begin(), warnings.end());
  // Closing can bring out a write error that had not shown before; a success is then settled again
  // to take the log's failure in. An outcome that has failed already keeps its own reason.
  if (!session.CloseLog() && outcome.ok()) outcome = session.Settle(std::move(outcome));
  outcome = session.MakeDurable(std::move(outcome));
  // Counts only when --menu was given; without it the warnings stand alone and the status stays.
  if (outcome.ok() && outcome.menu_out_of_step && line->settings.menu) {
    outcome.status = Status::kFailed;
    outcome.message += "; but the desktop menu is not in step with it (see the warnings)";
  }
  ReportOutcome(outcome, *command, line->settings);
  return static_cast<int>(outcome.status);
}

}  // namespace

// A report that did not reach standard output is no success.
int RunHost(int argc, char** argv) {
  const int status = RunCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  if (std::fflush(stdout) != 0) PrintRaw(stdout, "");  // keeps the reason
  if (OutputFailure().empty() && std::ferror(stdout) == 0) return status;
  PrintError("cannot write to standard output: " + (OutputFailure().empty() ? "a write failed" : OutputFailure()));
  // A command that failed keeps its own status; only a success is turned into kFailed.
  return status == 0 ? static_cast<int>(Status::kFailed) : status;
}

}  // namespace tavlek::cli
