// The program as a Linux command-line tool: help from the command table
// everywhere it is asked for, the version, usage errors with the usage (and
// as JSON), --quiet, and colour only on a terminal without NO_COLOR.
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "cli/help_text.h"
#include "command/command.h"
#include "host_program.h"

namespace tavlek::cli {
namespace {

using testing::Contains;
using testing::HostProgram;
using testing::ProgramRun;

// What to expect is taken from the program's own tables, so a command, option or exit status added
// there but left out of the help fails without a change to this test.
TEST(HostHelp, TheProgramsHelpNamesEveryCommandAndOptionOfTheTable) {
  HostProgram host;
  for (const std::vector<std::string>& asking : {std::vector<std::string>{"--help"}, {"-h"}, {"help"}}) {
    SCOPED_TRACE(asking[0]);
    const ProgramRun run = host.RunPlain(asking);
    EXPECT_EQ(run.status, 0) << run.err;
    for (const CommandDefinition* definition : VisibleCommands()) {
      // The two spaces before and the line break after pin a whole line, so a usage that merely
      // begins another command's line does not pass.
      EXPECT_TRUE(Contains(run.out, "  " + UsageOf(*definition) + "\n")) << definition->name;
    }
    for (const OptionDefinition& option : GlobalOptions()) EXPECT_TRUE(Contains(run.out, OptionShape(option)));
    for (const ExitStatus& status : ExitStatuses()) EXPECT_TRUE(Contains(run.out, status.meaning));
    EXPECT_FALSE(Contains(run.out, "__complete")) << "the completions' feed is no command for users";
  }
}

// The output of "help NAME" is checked in detail once and then serves as the measure for the other
// ways of asking, which must match it to the letter.
TEST(HostHelp, EachCommandsHelpIsTheSameWhereverItIsAskedForAndShowsItsOptionsAndAnExample) {
  HostProgram host;
  for (const CommandDefinition* definition : VisibleCommands()) {
    const std::string name = definition->name;
    SCOPED_TRACE(name);
    // The example is a C string; this looks at its first character, so an empty text fails.
    EXPECT_NE(*definition->example, '\0') << "every command has an example";
    const ProgramRun help = host.RunPlain({"help", name});
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_TRUE(Contains(help.out, "usage: tavlek [OPTION...] " + UsageOf(*definition) + "\n")) << help.out;
    EXPECT_TRUE(Contains(help.out, definition->summary));
    EXPECT_TRUE(Contains(help.out, definition->example));
    for (const OptionDefinition& option : definition->options) {
      EXPECT_TRUE(Contains(help.out, OptionShape(option))) << option.name;
      EXPECT_TRUE(Contains(help.out, option.help)) << option.name;
    }
    // Help wins over a command line that is otherwise wrong (too few arguments, a bad option).
    for (const std::vector<std::string>& asking : {std::vector<std::string>{name, "--help"},
                                                   {"--help", name},
                                                   {name, "-h", "--bogus"},
                                                   {"--json", name, "x", "y", "z", "w", "v", "--help"}}) {
      const ProgramRun run = host.RunPlain(asking);
      EXPECT_EQ(run.status, 0) << run.err;
      // This holds for the line with --json as well: help stays plain text there.
      EXPECT_EQ(run.out, help.out);
    }
  }
  // An unknown name after help is a usage error with status 2, not a reason to print the general
  // help.
  const ProgramRun unknown = host.RunPlain({"help", "make-group"});
  EXPECT_EQ(unknown.status, 2);
  EXPECT_TRUE(Contains(unknown.err, "tavlek: unknown command \"make-group\"")) << unknown.err;
}

TEST(HostVersion, TheVersionIsPrintedAsTextOrJson) {
  HostProgram host;
  const ProgramRun text = host.RunPlain({"--version"});
  EXPECT_EQ(text.status, 0);
  // regex_match must cover the whole output, so a line more or less than these three fails.
  EXPECT_TRUE(std::regex_match(text.out, std::regex("tavlek [0-9]+\\.[0-9]+\\.[0-9]+\n"
                                                    "Copyright \\(c\\) [0-9, -]+ The TAVLEK authors\n"
                                                    "Released under the MIT licence\\.\n")))
      << text.out;
  EXPECT_EQ(host.RunPlain({"-V"}).out, text.out);
  EXPECT_EQ(host.RunPlain({"tree", "--version"}).out, text.out) << "anywhere on the line";

  const ProgramRun json = host.RunPlain({"--json", "--version"});
  EXPECT_EQ(json.status, 0);
  const auto report = nlohmann::json::parse(json.out);
  // This "version" is the number 1, which the usage error reports carry as well; the program's own
  // version is in program_version.
  EXPECT_EQ(report.at("version"), 1);
  EXPECT_EQ(report.at("program"), "tavlek");
  // The first line of the text form must be made of the same version: "tavlek 1.2.3" goes with a
  // program_version of "1.2.3".
  EXPECT_EQ(text.out.substr(0, text.out.find('\n')), "tavlek " + report.at("program_version").get<std::string>());
  EXPECT_EQ(report.at("license"), "MIT");
}

TEST(HostUsage, AUsageErrorUnderJsonIsAnErrorObjectWithTheUsage) {
  HostProgram host;
  struct Case {
    std::vector<std::string> arguments;
    // It is null when no known command was settled on: an unknown word, no word at all, or a bad
    // option standing before the command.
    const char* command;  // nullptr: the program's usage
    const char* error;
  };
  // The last case has --json after the faulty --show value, so the option must be honoured even
  // when the error comes earlier on the line.
  const Case cases[] = {
      {{"--json", "make-group", "A"}, nullptr, "unknown command \"make-group\""},
      {{"--json", "--bogus", "tree"}, nullptr, "unknown option --bogus"},
      {{"--json"}, nullptr, "no command given"},
      {{"--json", "create-group"}, "create-group", "create-group needs GROUP"},
      {{"add-item", "A", "B", "C", "--show", "huge", "--json"}, "add-item", "--show takes normal"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    const ProgramRun run = host.Run(c.arguments);
    EXPECT_EQ(run.status, 2);
    const auto report = nlohmann::json::parse(run.out);
    EXPECT_EQ(report.at("version"), 1);
    EXPECT_EQ(report.at("ok"), false);
    EXPECT_EQ(report.at("status"), 2);
    EXPECT_TRUE(Contains(report.at("error").get<std::string>(), c.error)) << run.out;
    const std::string usage = report.at("usage");
    if (c.command != nullptr) {
      EXPECT_EQ(report.at("command"), c.command);
      EXPECT_EQ(usage, "tavlek [OPTION...] " + UsageOf(*FindCommand(c.command)));
    } else {
      // The key is left out altogether rather than set to null, so readers of the report must test
      // for its presence.
      EXPECT_FALSE(report.contains("command"));
      EXPECT_EQ(usage, ProgramUsage());
    }
    // JSON on standard output does not replace the message for people: standard error carries the
    // same error and usage text.
    EXPECT_TRUE(Contains(run.err, "tavlek: " + report.at("error").get<std::string>() + "\nusage: " + usage)) << run.err;
  }
}

TEST(HostQuiet, QuietLeavesOutTheReportButNotTheListingsOrTheErrors) {
  HostProgram host;
  ProgramRun run = host.Run({"--quiet", "create-group", "Acme"});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  // This relies on the group made by the quiet run above, and so also shows that the silent
  // command did its work.
  run = host.Run({"-q", "groups"});
  EXPECT_EQ(run.out, "Acme\n");
  run = host.Run({"-q", "delete-item", "Acme", "Gone"});
  // Status 1 is for a command that was understood but failed, as opposed to 2 for a usage error.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_TRUE(Contains(run.err, "tavlek: cannot delete item \"Gone\"")) << run.err;
}

// Runs the program with standard error on a terminal of its own.
std::string StandardErrorOnATerminal(const std::vector<std::string>& arguments, const std::vector<std::string>& env) {
  int terminal = -1;
  // forkpty puts all three standard streams of the child on the new terminal. The child therefore
  // sends its standard output to /dev/null, which leaves standard error as the one thing read
  // here.
  const pid_t child = ::forkpty(&terminal, nullptr, nullptr, nullptr);
  if (child == 0) {
    ::clearenv();
    // putenv keeps the pointer instead of copying the text; the strings in env last until execv,
    // so that is enough. Starting from a cleared environment keeps a NO_COLOR or TERM of the test
    // run out of the result.
    for (const std::string& setting : env) ::putenv(const_cast<char*>(setting.c_str()));
    std::vector<std::string> words{TAVLEK_HOST_PROGRAM};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers are taken after the last word is in the vector, since growing it could move the
    // strings.
    for (std::string& word : words) argv.push_back(word.data());
    // execv finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    ::freopen("/dev/null", "w", stdout);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  std::string text;
  char buffer[512];
  // On Linux, reading the terminal fails with EIO once the child has closed its side, so -1 is the
  // ordinary end here, not an error. Reading comes before waitpid because a child blocked on a
  // full terminal would not exit. The terminal may turn a line break into "\r\n", so callers
  // should look for text within a line.
  for (ssize_t got; (got = ::read(terminal, buffer, sizeof buffer)) > 0;) text.append(buffer, got);
  ::close(terminal);
  ::waitpid(child, nullptr, 0);
  return text;
}

TEST(HostColour, ColourIsOnlyForATerminalAndNeverWithNoColor) {
  HostProgram host;
  // Deleting from a group that was not made is a handy way to get an error message. The prefix is
  // given by hand because the program is started directly, not through HostProgram.
  const std::vector<std::string> failing{"--prefix", host.prefix(), "delete-item", "Acme", "Gone"};
  const std::string prefix = "WINEPREFIX=" + host.prefix();
  // Just the word "tavlek:" is coloured, and the reset code stands between it and the message.
  // That is why "tavlek: cannot" below can match plain output alone.
  EXPECT_TRUE(Contains(StandardErrorOnATerminal(failing, {"TERM=xterm", prefix}), "\033[1;31mtavlek:\033[0m"));
  for (const std::vector<std::string>& env :
       {std::vector<std::string>{"TERM=xterm", "NO_COLOR=1", prefix}, {"TERM=dumb", prefix}}) {
    const std::string err = StandardErrorOnATerminal(failing, env);
    EXPECT_TRUE(Contains(err, "tavlek: cannot delete item")) << err;
    // Any escape sequence counts, not just the red one. The second entry names the failing case:
    // NO_COLOR=1 in one, the prefix in the other.
    EXPECT_FALSE(Contains(err, "\033[")) << env[1];
  }
  EXPECT_FALSE(Contains(host.Run({"delete-item", "Acme", "Gone"}).err, "\033[")) << "not on a file";
}

}  // namespace
}  // namespace tavlek::cli
