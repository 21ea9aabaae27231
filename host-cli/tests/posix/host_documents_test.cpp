// The man pages and the shell completions, as the build made them, against
// the command table and the public header they describe; and the bash
// completion at work on a prefix's groups.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened is recorded as a
// failure but does not stop the test: the result is then an empty string, and the caller's
// searches fail on it as well.
std::string ReadText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file.good()) << path;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// A man page's roff as plain words: font changes and escapes taken out.
std::string ManText(const std::string& page) {
  // Font changes go first, so that a word set in bold reads as one run of text: `\fB\-\-icon\fR`
  // becomes `\-\-icon` here and `--icon` in the next step.
  std::string text = std::regex_replace(page, std::regex(R"(\\f[BIRP]|\\f\[[A-Z]*\]|\\&)"), "");
  text = std::regex_replace(text, std::regex(R"(\\-)"), "-");
  // Backslashes have to come last. `\e-` ends as `\-`; if this step ran before the others, the
  // backslash it makes would be taken for the start of an escape and be lost.
  return std::regex_replace(text, std::regex(R"(\\e|\\\\)"), "\\");
}

// The table holds names without their dashes, and a short_name of 0 means that the option has no
// short form. So the result has one or two entries, the long form first.
std::vector<std::string> Forms(const OptionDefinition& option) {
  std::vector<std::string> forms{std::string("--") + option.name};
  if (option.short_name != 0) forms.push_back(std::string("-") + option.short_name);
  return forms;
}

TEST(HostManPage, TheProgramsPageHasEveryCommandOptionAndExitStatusOfTheTable) {
  const std::string page = ManText(ReadText(TAVLEK_DOCUMENTS_DIR "/man1/tavlek.1"));
  for (const CommandDefinition* definition : VisibleCommands()) {
    // The term is the command's name and its arguments in the table's order, with one space
    // between them, so a page that drops or swaps an argument no longer matches.
    std::string term = definition->name;
    for (const char* argument : definition->arguments) term += std::string(" ") + argument;
    // The term must begin a line and either fill it or go on with a bracketed part. A mention of
    // the command in running text does not count.
    EXPECT_TRUE(Contains(page, "\n" + term + "\n") || Contains(page, "\n" + term + " [")) << term;
    EXPECT_TRUE(Contains(page, definition->example)) << definition->name;
    for (const OptionDefinition& option : definition->options) {
      // An option with a null value is a plain flag and is sought by its name alone; otherwise the
      // value's name must follow after one space.
      EXPECT_TRUE(
          Contains(page, std::string("--") + option.name + (option.value ? std::string(" ") + option.value : "")))
          << definition->name << " --" << option.name;
    }
  }
  for (const OptionDefinition& option : GlobalOptions()) {
    for (const std::string& form : Forms(option)) EXPECT_TRUE(Contains(page, form)) << form;
  }
  for (const ExitStatus& status : ExitStatuses()) {
    // The code must stand on a line of its own, since a bare digit such as 1 would be found almost
    // anywhere in the page.
    EXPECT_TRUE(Contains(page, "\n" + std::to_string(status.code) + "\n")) << status.code;
  }
  EXPECT_FALSE(Contains(page, "__complete")) << "the completions' feed is no command for users";
}

// Every variable that the program or the library reads (a getenv of a
// name in their sources; the desktop menu's base folders are read by a
// name passed in), named in the ENVIRONMENT section.
TEST(HostManPage, TheEnvironmentSectionNamesEveryVariableTheProgramReads) {
  const std::string page = ManText(ReadText(TAVLEK_DOCUMENTS_DIR "/man1/tavlek.1"));
  // The assertion has to stop the test here: with npos as its start, the substr below would throw.
  const auto section = page.find("\n.SH ENVIRONMENT\n");
  ASSERT_NE(section, std::string::npos);
  // The search for FILES starts at the section, so the count is the section's length. If no FILES
  // heading follows, the count becomes very large and substr cuts it at the end of the page.
  const std::string environment = page.substr(section, page.find("\n.SH FILES\n", section) - section);
  // A set, because one variable may be read in several places. The two names put in here are the
  // ones that the search for literal names cannot find.
  std::set<std::string> variables = {"XDG_DATA_HOME", "XDG_CONFIG_HOME"};
  // The delimiter `re` is needed because the pattern itself contains `)"`, which would end a plain
  // raw string. Only a literal name of capitals and underscores is caught, so `getenv(name)` is
  // passed over.
  const std::regex read(R"re(getenv\("([A-Z_]+)"\))re");
  namespace fs = std::filesystem;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(TAVLEK_SOURCE_DIR)) {
    const std::string path = entry.path().string();
    const std::string relative = path.substr(std::string(TAVLEK_SOURCE_DIR).size());
    // The relative path keeps its leading slash, which `^/` relies on, so TAVLEK_SOURCE_DIR must
    // not end in one. The named folders are left out at the top of the tree only, but a tests
    // folder at any depth, as in `/host-cli/tests/posix/`.
    const bool elsewhere = std::regex_search(relative, std::regex("^/(build|tests|fuzz|bench|\\.git)/|/tests/"));
    if (elsewhere || !entry.is_regular_file() || !std::regex_search(path, std::regex(R"(\.(cpp|h)$)"))) continue;
    const std::string source = ReadText(path);
    for (auto it = std::sregex_iterator(source.begin(), source.end(), read); it != std::sregex_iterator(); ++it) {
      variables.insert((*it)[1]);
    }
  }
  // Two names are in the set from the start, so at least eight must come from the sources. Without
  // this floor, a search that matched nothing would leave the test checking those two alone.
  EXPECT_GE(variables.size(), 10u) << "the sources were read";
  for (const std::string& variable : variables) {
    // The newlines on both sides keep a name from being found inside a longer one, as HOME would
    // be in XDG_DATA_HOME.
    EXPECT_TRUE(Contains(environment, "\n" + variable + "\n")) << variable;
  }
}

TEST(HostManPage, TheLibrarysPageHasEveryExportAndEverySlotOfTheHeader) {
  const std::string page = ManText(ReadText(TAVLEK_DOCUMENTS_DIR "/man3/tavlek.3"));
  const std::string header = ReadText(TAVLEK_SOURCE_DIR "/include/tavlek.h");
  std::set<std::string> names;
  // This matches a declaration only when it is written with exactly these words and single spaces,
  // up to the opening parenthesis. An export laid out otherwise is missed, and the count of names
  // below then fails.
  const std::regex exported(R"(TAVLEK_API int32_t TAVLEK_CALL (\w+)\()");
  const std::regex slot(R"(/\*\s*\d+ \*/ [^;]*?(?:TAVLEK_CALL\* (\w+)\)|(\w+);))");
  for (auto it = std::sregex_iterator(header.begin(), header.end(), exported); it != std::sregex_iterator(); ++it) {
    names.insert((*it)[1]);
  }
  std::size_t slots = 0;
  for (auto it = std::sregex_iterator(header.begin(), header.end(), slot); it != std::sregex_iterator(); ++it) {
    names.insert((*it)[1].matched ? (*it)[1] : (*it)[2]);
    // Counted apart from the set, which would hide a name that occurs twice.
    ++slots;
  }
  EXPECT_EQ(slots, 35u) << "the header's slots were all found";
  // 35 slots and 11 exports, 46 names in all and no two alike: a name shared by a slot and an
  // export would make the set smaller. Whoever adds a slot or an export to the header has to raise
  // these numbers too.
  EXPECT_EQ(names.size(), 35u + 11u);
  for (const std::string& name : names) EXPECT_TRUE(Contains(page, name)) << name;
}

TEST(HostReadme, TheReadmesTablesHaveEveryCommandAndOption) {
  const std::string readme = ReadText(TAVLEK_SOURCE_DIR "/README.md");
  for (const CommandDefinition* definition : VisibleCommands()) {
    // The match starts at a table row and leaves the backtick open, so that arguments may follow
    // the name inside the same code span.
    EXPECT_TRUE(Contains(readme, std::string("\n| `") + definition->name)) << definition->name;
  }
  for (const OptionDefinition& option : GlobalOptions()) {
    // The long form may open a cell or come after another form and a comma.
    EXPECT_TRUE(Contains(readme, std::string("| `--") + option.name) ||
                Contains(readme, std::string(", `--") + option.name))
        << option.name;
  }
}

class HostCompletion : public ::testing::Test {
 protected:
  // The file names are those each shell uses: `tavlek` for bash, `_tavlek` for zsh and
  // `tavlek.fish` for fish.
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
      for (const OptionDefinition& option : definition->options) {
        // Sought without the dashes, because fish's `complete` takes a long option by its bare
        // name.
        EXPECT_TRUE(Contains(completion, option.name));
        for (const char* choice : option.choices) EXPECT_TRUE(Contains(completion, choice)) << choice;
      }
      for (const char* choice : definition->first_argument_choices) {
        EXPECT_TRUE(Contains(completion, choice)) << choice;
      }
    }
    for (const OptionDefinition& option : GlobalOptions()) {
      EXPECT_TRUE(Contains(completion, option.name)) << option.name;
    }
    // The names of groups and items depend on the prefix, so no completion can list them itself;
    // each has to ask the program through these two commands.
    EXPECT_TRUE(Contains(completion, "__complete-groups"));
    EXPECT_TRUE(Contains(completion, "__complete-items"));
  }
}

TEST_F(HostCompletion, ZshAndFishReadTheirCompletions) {
  const HostProgram scratch;  // a home of their own for the shells
  const std::string home = scratch.prefix() + "/..";
  for (const auto& [shell, file] : {std::pair<const char*, const char*>{"zsh", "_tavlek"}, {"fish", "tavlek.fish"}}) {
    // A missing shell fails the test instead of skipping it, and the loop still goes on to the
    // other shell.
    if (std::system((std::string("command -v ") + shell + " >/dev/null").c_str()) != 0) {
      ADD_FAILURE() << shell << " is not installed (tools/install-deps installs it)";
      continue;
    }
    // With `-n` the shell parses the file without running it, so this finds syntax errors only;
    // what the completions offer is left to the tests below.
    const std::string check = "HOME=" + home + " XDG_CONFIG_HOME=" + home + " XDG_DATA_HOME=" + home + " " + shell +
                              " -n " TAVLEK_DOCUMENTS_DIR "/completions/" + file;
    EXPECT_EQ(std::system(check.c_str()), 0) << check;
  }
}

// A prefix with nested groups and the shortcuts of one of them.
void FillPrefix(const HostProgram& host) {
  // The assertions leave only this function when they fail, and the caller goes on. Zeta gets no
  // shortcuts, which gives the cases a group with nothing to offer.
  ASSERT_EQ(host.Run({"create-group", "Acme Studio\\Tools"}).status, 0);
  ASSERT_EQ(host.Run({"create-group", "Zeta"}).status, 0);
  // "Read Me" has a space, to bring out each shell's quoting, and is added after "Studio" although
  // the cases expect it first.
  for (const char* item : {"Studio", "Read Me"}) {
    ASSERT_EQ(host.Run({"add-item", "Acme Studio", item, "C:\\windows\\notepad.exe"}).status, 0) << item;
  }
}

// Runs a shell script of the test's own, in a home of its own; its output.
std::string RunShell(const HostProgram& host, const std::string& shell, const std::string& name,
                     const std::string& script) {
  const std::string file = host.WriteFile(name, script);
  const std::string home = host.root();
  // The shell's name is pasted in as it is, so it may carry options, as in `zsh -f`. Error output
  // goes to the same file, so that a complaint from the shell also spoils the caller's comparison.
  const std::string command = "HOME=" + home + " XDG_CONFIG_HOME=" + home + " XDG_DATA_HOME=" + home + " " + shell +
                              " " + file + " >" + file + ".out 2>&1";
  // The failure comes back as text in place of the offers, so the caller's EXPECT_EQ shows the
  // reason.
  if (std::system(command.c_str()) != 0) return shell + " failed: " + ReadText(file + ".out");
  return ReadText(file + ".out");
}

// '...' for bash and zsh.
std::string SingleQuoted(const std::string& text) {
  std::string quoted = "'";
  // No escape works inside single quotes, so a quote closes the string, is added escaped, and
  // opens it again: `it's` becomes `'it'\''s'`.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// What fish offers for a command line, cut at the cursor.
std::string FishOffers(const HostProgram& host, const std::string& line) {
  std::string quoted;
  for (const char c : line) quoted += (c == '\\' || c == '\'' ? "\\" : "") + std::string(1, c);
  // `complete -C` prints the offers for the given line, one a line, each with a tab and its
  // description if it has one.
  return RunShell(host, "fish --no-config", "complete.fish",
                  "source " TAVLEK_DOCUMENTS_DIR "/completions/tavlek.fish\ncomplete -C'" + quoted + "'\n");
}

TEST_F(HostCompletion, FishOffersGroupsItemsOptionsAndTheirValues) {
  HostProgram host;
  FillPrefix(host);
  const std::string line = std::string(TAVLEK_HOST_PROGRAM) + " --prefix " + host.prefix();
  struct Case {
    std::string line;
    const char* offers;
  };
  // Fish prints names unescaped and here in alphabetical order, so `menu` gives list first where
  // bash and zsh give sync. An empty string means that nothing is offered.
  const Case cases[] = {
      {line + " delete-group ", "Acme Studio\nAcme Studio\\Tools\nZeta\n"},
      {line + " add-item --ic",
       "--icon\tthe file that holds the icon\n--icon-index\tthe icon's index in that file (0 unless given)\n"},
      {line + " delete-item 'Acme Studio' ", "Read Me\nStudio\n"},
      {line + " replace-item Acme\\ Studio St", "Studio\n"},
      {line + " replace-item 'Acme Studio' Studio ", "Read Me\nStudio\n"},
      {line + " delete-item Zeta ", ""},
      {line + " menu ", "list\nprune\nremove\nsync\nwatch\n"},
      {line + " menu sync ", ""},
      {line + " add-item --show ", "maximized\nminimized\nnormal\n"},
      {line + " replace-item --show m", "maximized\nminimized\n"},
      {line + " show Zeta --window r", "restore\n"},
      {line + " show --windo", "--window\tshow, maximized, normal (the default), minimized, restore, or a number\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(FishOffers(host, c.line), c.offers);
  }
}

// What the bash completion offers for a command line whose last word is
// being completed.
std::string BashOffers(const HostProgram& host, const std::vector<std::string>& words) {
  // The script does by hand what bash does at a Tab: it fills COMP_WORDS, calls the function and
  // reads COMPREPLY. Each word is quoted so that it arrives as typed, with its own quotes and
  // backslashes.
  std::string script = "source '" TAVLEK_DOCUMENTS_DIR "/completions/tavlek'\nCOMP_WORDS=(";
  for (const std::string& word : words) script += " " + SingleQuoted(word);
  // The last word is the one being completed: two words give a COMP_CWORD of 1. With an empty
  // COMPREPLY, printf still prints one newline, so no offers shows as "\n" and not as "".
  script += " )\nCOMP_CWORD=$((${#COMP_WORDS[@]} - 1))\n_tavlek\nprintf '%s\\n' \"${COMPREPLY[@]}\"\n";
  return RunShell(host, "bash", "complete.bash", script);
}

TEST_F(HostCompletion, BashOffersCommandsOptionsTheirValuesAndThePrefixsGroupsAndItems) {
  HostProgram host;
  FillPrefix(host);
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
      // The shortcuts of the group written before, however it is quoted.
      {{program, "--prefix", prefix, "delete-item", "Acme\\ Studio", ""}, "Read\\ Me\nStudio\n"},
      {{program, "--prefix", prefix, "delete-item", "'Acme Studio'", "'R"}, "Read Me\n"},
      {{program, "--prefix", prefix, "replace-item", "\"Acme Studio\"", "Studio", "R"}, "Read\\ Me\n"},
      {{program, "--prefix", prefix, "delete-item", "Zeta", ""}, "\n"},
      {{program, "menu", ""}, "sync\nremove\nlist\nprune\nwatch\n"},
      {{program, "menu", "r"}, "remove\n"},
      {{program, "add-item", "--show", ""}, "normal\nmaximized\nminimized\n"},
      {{program, "replace-item", "G", "--show", "ma"}, "maximized\n"},
      {{program, "show", "--window", "m"}, "maximized\nminimized\n"},
      {{program, "--wait", ""}, "\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.words.back());
    EXPECT_EQ(BashOffers(host, c.words), c.offers);
  }
}

// What zsh's own completion system offers for a command line, cut at the
// cursor: an interactive zsh on a terminal of its own (zpty) loads the
// completion with compinit and completes at a key whose widget then leaves a
// marker; compadd, wrapped, notes every match that zsh kept.
std::string ZshOffers(const HostProgram& host, const std::string& line) {
  // Created empty, so that a line without matches reads back as "".
  const std::string offers = host.WriteFile("zsh-offers", "");
  const std::string done = offers + ".done";
  // The cases share one host, and a marker left by the case before would end the wait at once.
  std::remove(done.c_str());
  // The shell completes from inside this folder, whose one file is then the only offer for `run`.
  std::filesystem::create_directories(host.root() + "/scripts");
  host.WriteFile("scripts/setup.tavlek", "");
  // A compadd with -O, -A or -D only fills or filters arrays, so it passes straight through. Any
  // other call runs twice: with -A to learn which matches are kept, then for real. The widget
  // creates the marker after complete-word, so the offers are written by then. The line is sent
  // with `-n`, without a newline, so that it is completed and not executed. The loop waits at most
  // 600 times 0.05 seconds, which is 30 seconds.
  const std::string script = R"ZSH(
zmodload zsh/zpty
zpty shell 'zsh -f -i'
zpty -w shell 'PS1=""; fpath=()ZSH" TAVLEK_DOCUMENTS_DIR
                             R"ZSH(/completions $fpath); autoload -Uz compinit; compinit -u -D'
zpty -w shell 'compadd() {
  if [[ ${@[1,(i)(-|--)]} == *-(O|A|D)\ * ]]; then builtin compadd "$@"; return; fi
  local -a kept; builtin compadd -A kept "$@"; (( $#kept )) && print -rl -- $kept >>$OFFERS; builtin compadd "$@"
}'
zpty -w shell 'offers() { zle complete-word; : >$OFFERS.done; }; zle -N offers; bindkey "^T" offers'
zpty -w shell "OFFERS=${(q)offers}; cd ${(q)scripts}"
zpty -n -w shell "$line"$'\C-t'
for i in {1..600}; do [[ -e $offers.done ]] && break; sleep 0.05; done
zpty -d shell
)ZSH";
  // The values go in as quoted assignments ahead of the fixed script, so a line with quotes or
  // backslashes of its own reaches zsh unchanged.
  const std::string settings = "offers=" + SingleQuoted(offers) +
                               "\nscripts=" + SingleQuoted(host.root() + "/scripts") + "\nline=" + SingleQuoted(line) +
                               "\n";
  const std::string run = RunShell(host, "zsh -f", "complete.zsh", settings + script);
  // An empty result is a valid answer in some cases, so a wait that ran out needs a text of its
  // own.
  if (!std::filesystem::exists(done)) return "zsh completed nothing within 30 seconds: " + run;
  return ReadText(offers);
}

TEST_F(HostCompletion, ZshOffersCommandsOptionsTheirValuesAndThePrefixsGroupsAndItems) {
  HostProgram host;
  FillPrefix(host);
  const std::string line = std::string(TAVLEK_HOST_PROGRAM) + " --prefix " + host.prefix();
  struct Case {
    std::string line;
    const char* offers;  // as zsh would insert them
  };
  // Unlike in the bash cases, no offers is "" here, as the file simply stays empty. Names come
  // back with their spaces and backslashes escaped.
  const Case cases[] = {
      {line + " cr", "create-group\n"},
      {line + " --no", "--no-registry\n"},
      {line + " add-item --ic", "--icon\n--icon-index\n"},
      {line + " delete-group ", "Acme\\ Studio\nAcme\\ Studio\\\\Tools\nZeta\n"},
      {line + " show --window normal Z", "Zeta\n"},
      {line + " run ", "setup.tavlek\n"},
      {line + " delete-item 'Acme Studio' ", "Read\\ Me\nStudio\n"},
      {line + " delete-item Acme\\ Studio R", "Read\\ Me\n"},
      {line + " replace-item \"Acme Studio\" Studio S", "Studio\n"},
      {line + " delete-item Zeta ", ""},
      {line + " menu ", "sync\nremove\nlist\nprune\nwatch\n"},
      {line + " menu l", "list\n"},
      {line + " add-item --show ", "normal\nmaximized\nminimized\n"},
      {line + " show G --window re", "restore\n"},
      {line + " --wait ", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(ZshOffers(host, c.line), c.offers);
  }
}

}  // namespace
}  // namespace tavlek::cli
