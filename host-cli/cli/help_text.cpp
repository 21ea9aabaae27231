/*
 * Builds the help and version texts as lists of lines and leaves the printing to the caller.
 * Commands and options are read from Commands(), GlobalOptions() and the definition at hand, so a
 * new table entry appears without a change here. ProgramHelp() and CommandHelp() both put options
 * through OptionShape() for the left column and Row() for the alignment, and the exit statuses
 * share that layout.
 */
#include "cli/help_text.h"

#include <algorithm>

namespace tavlek::cli {
namespace {

// The width of the left column, not counting the two blanks that indent it.
constexpr std::size_t kShapeWidth = 24;

// Pads the shape so that the help texts line up: "-q, --quiet" has 11 characters and gets 13
// blanks. A shape of 24 characters or more gets two blanks instead, which also keeps the
// subtraction from wrapping below zero.
std::string Row(const std::string& shape, const char* help) {
  std::string row = "  " + shape;
  row += shape.size() < kShapeWidth ? std::string(kShapeWidth - shape.size(), ' ') : "  ";
  return row + help;
}

}  // namespace

const std::vector<ExitStatus>& ExitStatuses() {
  static const std::vector<ExitStatus> statuses = {
      {0, "done"},
      {1, "the operation failed or was refused"},
      {2, "a usage error: unknown command or option, missing argument, a script or log that does not read"},
      {3, "no library, a file that cannot be read, no prefix, or a prefix another tavlek holds"},
  };
  return statuses;
}

std::string ProgramUsage() {
  return "tavlek [OPTION...] COMMAND [ARGUMENT...]";
}

// A short name of 0 means there is none, and a null value means the option takes no argument.
std::string OptionShape(const OptionDefinition& option) {
  std::string shape = option.short_name != 0 ? std::string("-") + option.short_name + ", " : "";
  shape += std::string("--") + option.name;
  if (option.value != nullptr) shape += std::string(" ") + option.value;
  return shape;
}

// The pointers lead into the command table and are not copies, so they must not outlive it.
std::vector<const CommandDefinition*> VisibleCommands() {
  std::vector<const CommandDefinition*> visible;
  for (const CommandDefinition& definition : Commands()) {
    if (!definition.hidden) visible.push_back(&definition);
  }
  return visible;
}

// Hidden commands are left out by VisibleCommands(). The options listed are those that go before
// the command; a command's own are in CommandHelp().
std::vector<std::string> ProgramHelp() {
  std::vector<std::string> lines = {"usage: " + ProgramUsage(), "", "commands:"};
  for (const CommandDefinition* definition : VisibleCommands()) {
    lines.push_back("  " + UsageOf(*definition));
    lines.push_back(std::string("      ") + definition->summary);
  }
  lines.push_back("");
  lines.push_back("options:");
  for (const OptionDefinition& option : GlobalOptions()) lines.push_back(Row(OptionShape(option), option.help));
  lines.push_back("");
  lines.push_back("exit status:");
  for (const ExitStatus& status : ExitStatuses()) lines.push_back(Row(std::to_string(status.code), status.meaning));
  lines.push_back("");
  lines.push_back(
      "tavlek help COMMAND (or COMMAND --help) shows a command's options and an example; man tavlek has all.");
  return lines;
}

// Does not ask whether the command is hidden; a caller that must not show one has to test that
// first, as the help command does.
std::vector<std::string> CommandHelp(const CommandDefinition& definition) {
  std::vector<std::string> lines = {"usage: tavlek [OPTION...] " + UsageOf(definition), "", definition.summary};
  if (!definition.options.empty()) {
    lines.push_back("");
    lines.push_back("options:");
    for (const OptionDefinition& option : definition.options) lines.push_back(Row(OptionShape(option), option.help));
  }
  // The example is read without a null test, so a command without one must have "" here.
  if (*definition.example != '\0') {
    lines.push_back("");
    lines.push_back("example:");
    lines.push_back(std::string("  ") + definition.example);
  }
  lines.push_back("");
  lines.push_back(definition.in_scripts ? "It may also be a line of a setup script."
                                        : "It is a command of the command line only, not of setup scripts.");
  lines.push_back("The options before the command (tavlek --help lists them) apply to it too.");
  return lines;
}

const char* ProgramVersion() {
  return TAVLEK_VERSION_TEXT;
}

const char* ProgramLicense() {
  return TAVLEK_LICENSE_NAME;
}

std::vector<std::string> VersionText() {
  return {std::string("tavlek ") + ProgramVersion(), std::string("Copyright (c) ") + TAVLEK_COPYRIGHT_TEXT,
          std::string("Released under the ") + ProgramLicense() + " licence."};
}

}  // namespace tavlek::cli
