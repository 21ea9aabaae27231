// Starting programs from Windows command lines on Linux: the command line is
// split the Windows way, Explorer becomes the folder opener with Linux paths,
// and no shell ever sees the text.
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "child_process.h"
#include "library_fixture.h"
#include "platform/posix/command_line.h"
#include "platform/posix/spawn_detached.h"
#include "platform/process.h"
#include "scratch_prefix.h"

namespace tavlek::testing {
namespace {

namespace fs = std::filesystem;
using Words = std::vector<std::string>;

// Checks the command line splitter on its own, then starts real programs in a scratch prefix and
// looks at the arguments that reach them. The fixture writes a small script, the recorder, and
// names it as the folder opener; tests also copy it to where another program is looked for. A
// started program runs detached, so Runs waits for its record to appear and gives back the words
// it holds. The last tests take the same way from TavlekShow, with the fake host saying that the
// folder exists.
TEST(WindowsCommandLineTest, SplitsByTheWindowsRules) {
  const struct {
    const char* line;
    Words words;
  } cases[] = {
      {"", {}},
      {"  \t ", {}},
      {"explorer.exe", {"explorer.exe"}},
      {"  explorer.exe   C:\\a  ", {"explorer.exe", "C:\\a"}},
      {"p a\tb", {"p", "a", "b"}},
      {"p \"a b\" c", {"p", "a b", "c"}},
      {"p a\"b c\"d e", {"p", "ab cd", "e"}},
      {"p \"\"", {"p", ""}},
      {"p \"\" x", {"p", "", "x"}},
      {"p a\\\\b \\c", {"p", "a\\\\b", "\\c"}},            // backslashes before no quote stay
      {"p a\\\"b", {"p", "a\"b"}},                         // odd count: a literal quote
      {"p a\\\\\"b c\"", {"p", "a\\b c"}},                 // even count: half, and the quote groups
      {"p a\\\\\\\"b", {"p", "a\\\"b"}},                   // three: one backslash and a quote
      {"p \"C:\\x\\\\\" next", {"p", "C:\\x\\", "next"}},  // a quoted folder ending in a backslash
      {"p \"unclosed quote", {"p", "unclosed quote"}},
      {"\"C:\\Program Files\\x.exe\" -a", {"C:\\Program Files\\x.exe", "-a"}},
      {"C:\\a\\\"b c\" d", {"C:\\a\\b c", "d"}},  // the program name keeps its backslashes
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(platform::posix::SplitWindowsCommandLine(c.line), c.words);
  }
}

// How a careful host puts one argument on a Windows command line.
std::string QuoteArgument(const std::string& argument) {
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      // Hold backslashes back: how many must be written depends on the character after them.
      ++backslashes;
      continue;
    }
    // Before a quote each backslash is doubled and one more escapes the quote, so one backslash
    // and a quote become three backslashes and a quote. Before another character they stay as they
    // are.
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted.push_back(c);
  }
  // The closing quote comes next, so backslashes at the end are doubled; otherwise the last one
  // would escape it. A tail of one is written as two.
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

TEST(WindowsCommandLineTest, ACarefullyQuotedArgumentComesBackUnchanged) {
  for (const std::string argument : {"plain", "with space", "a\"quote", "tail\\", "tail\\\\", "\\\"mix\\\\\"\"",
                                     "$(touch x); `id` & | > < 'single'", ""}) {
    SCOPED_TRACE(argument);
    // The word after the argument shows that its quotes were closed and took in nothing more.
    EXPECT_EQ(platform::posix::SplitWindowsCommandLine("p " + QuoteArgument(argument) + " last"),
              (Words{"p", argument, "last"}));
  }
}

// A Wine prefix and a recording program in a temporary folder. The recorder
// leaves one file per run holding the arguments it was given.
class StartProgramTest : public LibraryTest {
 protected:
  StartProgramTest() {
    records_ = root_ / "records";
    fs::create_directories(records_);
    recorder_ = root_ / "recorder";
    std::ofstream(recorder_) << "#!/bin/sh\n"
                             << "printf '%s\\0' \"$@\" > '" << records_.string() << "'/.run.$$\n"
                             << "/bin/mv '" << records_.string() << "'/.run.$$ '" << records_.string() << "'/run.$$\n";
    fs::permissions(recorder_, fs::perms::owner_all);
    SaveAndSet("TAVLEK_FOLDER_OPENER", recorder_.string());
    ::prctl(PR_SET_CHILD_SUBREAPER, 1);
  }
  ~StartProgramTest() override {
    ::prctl(PR_SET_CHILD_SUBREAPER, 0);
    for (const auto& [name, value] : saved_) {
      if (value) {
        ::setenv(name.c_str(), value->c_str(), 1);
      } else {
        ::unsetenv(name.c_str());
      }
    }
  }

  static PrefixLayout WithWindowsFolder() {
    PrefixLayout layout;
    layout.windows_folder = true;
    return layout;
  }

  void SaveAndSet(const std::string& name, const std::string& value) {
    const char* old = std::getenv(name.c_str());
    // Copied before the change, since setenv may invalidate what getenv returned. An unset
    // variable is kept apart from an empty one, so that it can be unset again.
    saved_.emplace_back(name, old != nullptr ? std::optional<std::string>(old) : std::nullopt);
    ::setenv(name.c_str(), value.c_str(), 1);
  }

  std::string Drive() const { return scratch_.drive_c(); }

  // The arguments of every run, once every program started has ended. The
  // test is their subreaper, so each started program becomes its child when
  // the library's intermediate exits: it is waited for as such. A child that
  // left no run is one the library failed to reap, and fails the test.
  std::vector<Words> Runs() const {
    std::vector<pid_t> others;
    const bool all_ended = WaitUntil(
        [&] {
          int status = 0;
          pid_t child;
          while ((child = ::waitpid(-1, &status, WNOHANG)) > 0) {
            if (!fs::exists(records_ / ("run." + std::to_string(child)))) others.push_back(child);
          }
          return child < 0 && errno == ECHILD;
        },
        std::chrono::seconds(20));
    EXPECT_TRUE(all_ended) << "a started program still runs";
    EXPECT_EQ(others, std::vector<pid_t>{}) << "children that are no started program";
    std::vector<Words> runs;
    for (const fs::path& file : RunFiles()) {
      std::ifstream in(file, std::ios::binary);
      std::stringstream content;
      content << in.rdbuf();
      Words words;
      std::string word;
      while (std::getline(content, word, '\0')) words.push_back(word);
      runs.push_back(words);
    }
    return runs;
  }

  std::vector<fs::path> RunFiles() const {
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(records_)) {
      // Unfinished records begin with ".run." and are passed over.
      if (entry.path().filename().string().rfind("run.", 0) == 0) files.push_back(entry.path());
    }
    return files;
  }

  // Must stay ahead of root_, which is initialized from it; members are built in the order they
  // are declared.
  ScratchPrefix scratch_{"start", WithWindowsFolder(), "prefix"};  // in force: WINEPREFIX points there
  const fs::path root_ = scratch_.root();
  fs::path records_;
  fs::path recorder_;

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// Existing folders come back in the spelling they have on disk, so "start menu" gives "Start
// Menu", while a missing last part stays as typed. A path without a drive letter is taken on C:.
TEST_F(StartProgramTest, ExplorerInAnySpellingOpensTheLinuxPathOfItsFolder) {
  fs::create_directories(Drive() + "/windows/Start Menu/Programs/Games");
  const struct {
    const char* command;
    std::string folder;
  } cases[] = {
      {"explorer.exe C:\\windows", Drive() + "/windows"},
      {"EXPLORER.EXE \"c:\\WINDOWS\\start menu\\programs\\games\"", Drive() + "/windows/Start Menu/Programs/Games"},
      {"C:\\windows\\Explorer.exe C:\\windows\\Missing", Drive() + "/windows/Missing"},
      {"explorer \\windows", Drive() + "/windows"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    // Clear the record of the case before, or Runs would return at once with it.
    for (const fs::path& file : RunFiles()) fs::remove(file);
    EXPECT_EQ(platform::StartProgram(c.command, /*showCommand=*/1), platform::posix::kStarted);
    // Exactly one run with exactly one argument, even where the folder's name has blanks.
    EXPECT_EQ(Runs(), std::vector<Words>{Words{c.folder}});
  }
}

TEST_F(StartProgramTest, WithoutASettingTheOpenerIsXdgOpenFoundAlongThePath) {
  const fs::path bin = root_ / "bin";
  fs::create_directories(bin);
  // The copy keeps the recorder's permissions, so it can be executed.
  fs::copy_file(recorder_, bin / "xdg-open");
  // The first entry does not exist, so the search has to go on to the second.
  SaveAndSet("PATH", (root_ / "nothing-here").string() + ":" + bin.string());
  // An empty setting counts as none.
  const char* const settings[] = {"", nullptr};
  for (const char* setting : settings) {
    SCOPED_TRACE(setting == nullptr ? "unset" : "empty");
    for (const fs::path& file : RunFiles()) fs::remove(file);
    if (setting == nullptr) {
      ::unsetenv("TAVLEK_FOLDER_OPENER");
    } else {
      ::setenv("TAVLEK_FOLDER_OPENER", setting, 1);
    }
    EXPECT_EQ(platform::StartProgram("explorer.exe C:\\windows", 1), platform::posix::kStarted);
    EXPECT_EQ(Runs(), std::vector<Words>{Words{Drive() + "/windows"}});
  }
}

TEST_F(StartProgramTest, NoChildIsLeftBehindToBeReaped) {
  ASSERT_EQ(platform::StartProgram("explorer.exe C:\\windows", 1), platform::posix::kStarted);
  // Wait for the record first, so that the program has really run by the time the children are
  // counted.
  ASSERT_EQ(Runs().size(), 1u);
  int status = 0;
  // -1 with ECHILD means that this process has no children at all; 0 would mean that one is still
  // running.
  EXPECT_EQ(::waitpid(-1, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

TEST_F(StartProgramTest, AnotherProgramIsFoundInThePrefixAndGetsItsArgumentsUnchanged) {
  fs::create_directories(Drive() + "/Tools");
  fs::copy_file(recorder_, Drive() + "/Tools/record.sh");
  // The program is found whatever the case of its name. Its C:\windows stays a Windows path,
  // unlike the folder given to Explorer, and the escaped quote arrives as a plain one.
  EXPECT_EQ(platform::StartProgram("c:\\tools\\RECORD.SH \"two words\" C:\\windows a\\\"b", 5),
            platform::posix::kStarted);
  EXPECT_EQ(Runs(), std::vector<Words>{(Words{"two words", "C:\\windows", "a\"b"})});
}

// The results follow WinExec, where 2 is a file not found and 3 a path not found. The folder
// C:\windows given as the program counts as not found too.
TEST_F(StartProgramTest, WhatCannotBeStartedIsReportedBelowThirtyTwo) {
  const struct {
    const char* what;
    std::string opener;
    const char* command;
    unsigned result;
  } cases[] = {
      {"missing opener", (root_ / "no-such-opener").string(), "explorer.exe C:\\windows", 2},
      {"opener not on PATH", "tavlek-no-such-opener", "explorer.exe C:\\windows", 2},
      {"missing program", recorder_.string(), "C:\\Tools\\none.exe x", 2},
      {"empty command line", recorder_.string(), "", 2},
      {"folder on no drive", recorder_.string(), "explorer.exe Q:\\Nowhere", 3},
      {"not executable", recorder_.string(), "C:\\windows", 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ::setenv("TAVLEK_FOLDER_OPENER", c.opener.c_str(), 1);
    EXPECT_EQ(platform::StartProgram(c.command, 1), c.result);
  }
  // None of the cases may have run the recorder, though four of them name it as the opener.
  EXPECT_TRUE(RunFiles().empty());
}

// The whole road from TavlekShow, with a group name full of what a shell
// would act on. The recorder runs in the records folder, so a command that a
// shell had run would leave its file there.
TEST_F(StartProgramTest, AGroupNameThatAShellWouldActOnOpensExactlyThatFolderOnce) {
  // Has both kinds of quotes, a command separator, two command substitutions, a background sign, a
  // pipe and a redirection, but no slash, so it is still a single folder name on Linux.
  const std::string group = "it's \"odd\"; $(touch injected1) `touch injected2` & touch injected3 | x > y";
  const std::string folder = Drive() + "/windows/Start Menu/Programs/" + group;
  fs::create_directories(folder);
  host.folder_exists = [](const char*) { return 1; };
  // Rewrites the path in place in the caller's buffer, which must have room for the added quotes
  // and backslashes. The + 1 copies the terminator as well.
  host.command_line_form = [](char* path) {
    const std::string quoted = QuoteArgument(path);
    std::copy(quoted.c_str(), quoted.c_str() + quoted.size() + 1, path);
  };
  // The working directory belongs to the whole process, so it is put back below, before the
  // fixture goes.
  const fs::path previous = fs::current_path();
  fs::current_path(records_);
  BindAndResolve();

  EXPECT_EQ(TavlekShow(0, group.c_str(), 3), 1);
  // The name arrives as one argument, character for character, and the folder is opened once.
  EXPECT_EQ(Runs(), std::vector<Words>{Words{folder}});
  fs::current_path(previous);
  // The first three would come from the touch commands, "y" from the redirection.
  for (const char* marker : {"injected1", "injected2", "injected3", "y"}) {
    EXPECT_FALSE(fs::exists(records_ / marker)) << marker;
  }
}

TEST_F(StartProgramTest, TavlekShowReportsAnOpenerThatCannotStart) {
  // The host reports the folder as there, so the failure comes from starting the opener.
  host.folder_exists = [](const char*) { return 1; };
  ::setenv("TAVLEK_FOLDER_OPENER", (root_ / "no-such-opener").c_str(), 1);
  BindAndResolve();
  EXPECT_EQ(TavlekShow(0, "Games", 1), 0);
}

}  // namespace
}  // namespace tavlek::testing
