// The man pages and the shell completions, as the build made them, against
// the command table and the public header they describe; and the bash
// completion at work on a prefix's groups.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "cli/help_text.h"
#include "command/command.h"
#include "host_program.h"

namespace tavlek::cli {
namespace {

using testing::Contains;
using testing::HostProgram;

std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file.good()) << path;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A man page's roff as plain words: font changes and escapes taken out.
std::string ManText(const std::string& page) {
  std::string text = std::regex_replace(page, std::regex(R"(\\f[BIRP]|\\f\[[A-Z]*\]|\\&)"), "");
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  return std::regex_replace(text, std::regex(R"(\\e|\\\\)"), "\\");
}

std::vector<std::string> Forms(const OptionDefinition& option) {
  std::vector<std::string> forms{std::string("--") + option.name};
  if (option.short_name != 0) forms.push_back(std::string("-") + option.short_name);
  return forms;
}

TEST(HostManPage, TheProgramsPageHasEveryCommandOptionAndExitStatusOfTheTable) {
  const std::string page = ManText(ReadText(TAVLEK_DOCUMENTS_DIR "/man1/tavlek.1"));
  for (const CommandDefinition* definition : VisibleCommands()) {
    std::string term = definition->name;
    for (const char* argument : definition->arguments) term += std::string(" ") + argument;
    EXPECT_TRUE(Contains(page, "\n" + term + "\n") || Contains(page, "\n" + term + " [")) << term;
    EXPECT_TRUE(Contains(page, definition->example)) << definition->name;
    for (const OptionDefinition& option : definition->options) {
      EXPECT_TRUE(
          Contains(page, std::string("--") + option.name + (option.value ? std::string(" ") + option.value : "")))
          << definition->name << " --" << option.name;
    }
  }
  for (const OptionDefinition& option : GlobalOptions()) {
    for (const std::string& form : Forms(option)) EXPECT_TRUE(Contains(page, form)) << form;
  }
  for (const ExitStatus& status : ExitStatuses()) {
    EXPECT_TRUE(Contains(page, "\n" + std::to_string(status.code) + "\n")) << status.code;
  }
  for (const char* setting : {"WINEPREFIX", "TAVLEK_CODEPAGE", "TAVLEK_FOLDER_OPENER", "NO_COLOR"}) {
    EXPECT_TRUE(Contains(page, setting)) << setting;
  }
  EXPECT_FALSE(Contains(page, "__complete")) << "the completions' feed is no command for users";
}

TEST(HostManPage, TheLibrarysPageHasEveryExportAndEverySlotOfTheHeader) {
  const std::string page = ManText(ReadText(TAVLEK_DOCUMENTS_DIR "/man3/tavlek.3"));
  const std::string header = ReadText(TAVLEK_SOURCE_DIR "/include/tavlek.h");
  std::set<std::string> names;
  const std::regex exported(R"(TAVLEK_API int32_t TAVLEK_CALL (\w+)\()");
  const std::regex slot(R"(/\*\s*\d+ \*/ [^;]*?(?:TAVLEK_CALL\* (\w+)\)|(\w+);))");
  for (auto it = std::sregex_iterator(header.begin(), header.end(), exported); it != std::sregex_iterator(); ++it) {
    names.insert((*it)[1]);
  }
  std::size_t slots = 0;
  for (auto it = std::sregex_iterator(header.begin(), header.end(), slot); it != std::sregex_iterator(); ++it) {
    names.insert((*it)[1].matched ? (*it)[1] : (*it)[2]);
    ++slots;
  }
  EXPECT_EQ(slots, 35u) << "the header's slots were all found";
  EXPECT_EQ(names.size(), 35u + 11u);
  for (const std::string& name : names) EXPECT_TRUE(Contains(page, name)) << name;
}

TEST(HostReadme, TheReadmesTablesHaveEveryCommandAndOption) {
  const std::string readme = ReadText(TAVLEK_SOURCE_DIR "/README.md");
  for (const CommandDefinition* definition : VisibleCommands()) {
    EXPECT_TRUE(Contains(readme, std::string("\n| `") + definition->name)) << definition->name;
  }
  for (const OptionDefinition& option : GlobalOptions()) {
    EXPECT_TRUE(Contains(readme, std::string("| `--") + option.name) ||
                Contains(readme, std::string(", `--") + option.name))
        << option.name;
  }
}

class HostCompletion : public ::testing::Test {
 protected:
  static std::string Completion(const char* file) {
    return ReadText(std::string(TAVLEK_DOCUMENTS_DIR "/completions/") + file);
  }
};

TEST_F(HostCompletion, EveryShellsCompletionKnowsEveryCommandAndOption) {
  for (const char* file : {"tavlek", "_tavlek", "tavlek.fish"}) {
    SCOPED_TRACE(file);
    const std::string completion = Completion(file);
    for (const CommandDefinition* definition : VisibleCommands()) {
      EXPECT_TRUE(Contains(completion, definition->name)) << definition->name;
      for (const OptionDefinition& option : definition->options) EXPECT_TRUE(Contains(completion, option.name));
    }
    for (const OptionDefinition& option : GlobalOptions()) {
      EXPECT_TRUE(Contains(completion, option.name)) << option.name;
    }
    EXPECT_TRUE(Contains(completion, "__complete-groups"));
  }
}

TEST_F(HostCompletion, ZshAndFishReadTheirCompletions) {
  const HostProgram scratch;  // a home of their own for the shells
  const std::string home = scratch.prefix() + "/..";
  for (const auto& [shell, file] : {std::pair<const char*, const char*>{"zsh", "_tavlek"}, {"fish", "tavlek.fish"}}) {
    if (std::system((std::string("command -v ") + shell + " >/dev/null").c_str()) != 0) {
      ADD_FAILURE() << shell << " is not installed (tools/install-deps installs it)";
      continue;
    }
    const std::string check = "HOME=" + home + " XDG_CONFIG_HOME=" + home + " XDG_DATA_HOME=" + home + " " + shell +
                              " -n " TAVLEK_DOCUMENTS_DIR "/completions/" + file;
    EXPECT_EQ(std::system(check.c_str()), 0) << check;
  }
}

TEST_F(HostCompletion, FishOffersThePrefixsGroupsAndTheCommandsOptions) {
  HostProgram host;
  ASSERT_EQ(host.Run({"create-group", "Acme Studio\\Tools"}).status, 0);
  const std::string program = TAVLEK_HOST_PROGRAM;
  const std::string line = program + " --prefix " + host.prefix();
  const std::string script = "source " TAVLEK_DOCUMENTS_DIR
                             "/completions/tavlek.fish\n"
                             "complete -C'" +
                             line +
                             " delete-group '\necho ==\n"
                             "complete -C'" +
                             line + " add-item --ic'\n";
  const std::string file = host.WriteFile("complete.fish", script);
  const std::string home = host.prefix() + "/..";
  ASSERT_EQ(std::system(("HOME=" + home + " XDG_CONFIG_HOME=" + home + " XDG_DATA_HOME=" + home + " fish --no-config " +
                         file + " >" + file + ".out 2>&1")
                            .c_str()),
            0);
  EXPECT_EQ(ReadText(file + ".out"),
            "Acme Studio\nAcme Studio\\Tools\n==\n--icon\tthe file that holds the icon\n"
            "--icon-index\tthe icon's index in that file (0 unless given)\n");
}

// What the bash completion offers for a command line whose last word is
// being completed.
std::string BashOffers(const HostProgram& host, const std::vector<std::string>& words) {
  std::string script = "source '" TAVLEK_DOCUMENTS_DIR "/completions/tavlek'\nCOMP_WORDS=(";
  for (const std::string& word : words) {
    script += " '";
    for (const char c : word) script += c == '\'' ? std::string("'\\''") : std::string(1, c);
    script += "'";
  }
  script += " )\nCOMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n_tavlek\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n";
  const std::string file = host.WriteFile("complete.bash", script);
  const std::string out = file + ".out";
  if (std::system(("bash " + file + " >" + out + " 2>&1").c_str()) != 0) return "bash failed";
  return ReadText(out);
}

TEST_F(HostCompletion, BashOffersCommandsOptionsAndThePrefixsGroupsWhereAGroupIsWanted) {
  HostProgram host;
  ASSERT_EQ(host.Run({"create-group", "Acme Studio\\Tools"}).status, 0);
  ASSERT_EQ(host.Run({"create-group", "Zeta"}).status, 0);
  const std::string program = TAVLEK_HOST_PROGRAM;
  const std::string prefix = host.prefix();
  struct Case {
    std::vector<std::string> words;
    const char* offers;
  };
  const Case cases[] = {
      {{program, "cr"}, "create-group\n"},
      {{program, "--prefix", prefix, "--no"}, "--no-registry\n"},
      {{program, "add-item", "--ic"}, "--icon\n--icon-index\n"},
      {{program, "--prefix", prefix, "add-item", ""}, "Acme\\ Studio\nAcme\\ Studio\\\\Tools\nZeta\n"},
      {{program, "--prefix", prefix, "delete-group", "Acme\\ Studio\\\\"}, "Acme\\ Studio\\\\Tools\n"},
      {{program, "--prefix", prefix, "--log", "x.log", "show", "--window", "normal", "Z"}, "Zeta\n"},
      // After an opening quote readline inserts the name as it is.
      {{program, "--prefix", prefix, "delete-group", "'Acme Studio\\T"}, "Acme Studio\\Tools\n"},
      {{program, "--prefix", prefix, "delete-group", "\"Acme"}, "Acme Studio\nAcme Studio\\Tools\n"},
      {{program, "--prefix", prefix, "add-item", "Zeta", ""}, "\n"},
      {{program, "help", "unin"}, "uninstall\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.back());
    EXPECT_EQ(BashOffers(host, c.words), c.offers);
  }
}

}  // namespace
}  // namespace tavlek::cli
