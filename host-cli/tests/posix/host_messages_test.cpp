// The program's diagnostics as a user reads them on standard error: the place
// in a script in the form compilers give (FILE:LINE:COLUMN:, so an editor's
// error list jumps to it), the field a refusal is about, the name that was
// probably meant, and the program that show looked for.
#include <gtest/gtest.h>

#include <string>

#include "host_program.h"

namespace tavlek::cli {
namespace {

using testing::Contains;
using testing::HostProgram;
using testing::ProgramRun;
using testing::RunOptions;

// Text without a line feed comes back whole, since find then gives npos and substr stops at the
// end; no output at all gives "".
std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

// True when the first line feed is also the last character. The test for empty text has to come
// first: there find gives npos and size() - 1 wraps round to the same value, so a silent program
// would pass as having printed one line.
bool IsOneLine(const std::string& text) {
  return !text.empty() && text.find('\n') == text.size() - 1;
}

// Every kind of script fault, as the first line on standard error: "@" is
// the script's path. A fault that stands at a character names its column;
// one about the line as a whole, or about what the line did, only the line.
TEST(HostMessages, EachKindOfScriptFaultNamesItsPlaceAsCompilersDo) {
  // Columns count characters from 1, not bytes. In the euro sign's case 13 characters stand before
  // the quote, so the quote is at 14, the three-byte euro sign at 15, the blank at 16 and U+65E5
  // at 17. A tab counts as one, which puts add-itme at 2. The long word is reported at the first
  // character too many, its 1025th: 13 + 1025 = 1038. Status 2 goes with a fault in what the
  // script says, 1 with a command that failed as it ran, 0 with a mere warning.
  const struct {
    const char* what;
    std::string script;
    int status;
    std::string line;
  } cases[] = {
      {"an unclosed quote", "create-group A\ncreate-group \"B\n", 2, "tavlek: @:2:14: this double quote is not closed"},
      {"a byte that is no UTF-8", "create-group Caf\xE9\n", 2,
       "tavlek: @:1:17: the byte 0xE9 is not UTF-8 (the text must be UTF-8)"},
      {"a character the code page lacks", "create-group \"\xE2\x82\xAC \xE6\x97\xA5\"\n", 2,
       "tavlek: @:1:17: the character U+65E5 has no place in the ANSI code page 1252, so the library would get "
       "another one"},
      {"a variable not set", "set A x\n  add-item A B ${APP}\\app.exe\n", 2,
       "tavlek: @:2:16: the variable APP is not set"},
      {"a word too long", "create-group " + std::string(1030, 'a') + "\n", 2,
       "tavlek: @:1:1038: the word grows past 1024 bytes, more than any text the library takes"},
      {"an unknown command", "\tadd-itme A B C:\\b.exe\n", 2,
       "tavlek: @:1:2: unknown command \"add-itme\" (did you mean \"add-item\"?)"},
      {"a command scripts cannot give", "create-group A\ntree\n", 2, "tavlek: @:2:1: tree cannot be used in a script"},
      {"a bad variable name", "set 9A x\n", 2, "tavlek: @:1:5: \"9A\" is not a variable name"},
      {"set without its value", "set A\n", 2, "tavlek: @:1: set needs NAME VALUE (quote a value that holds blanks)"},
      {"an unknown option", "add-item A B C:\\b.exe --colour red\n", 2,
       "tavlek: @:1: unknown option --colour for add-item"},
      {"a bad option value", "add-item A B C:\\b.exe --show huge\n", 2,
       "tavlek: @:1: --show takes normal, maximized, minimized or a number, not \"huge\""},
      {"a missing argument", "create-group\n", 2, "tavlek: @:1: create-group needs GROUP"},
      {"a command that fails", "create-group A\ndelete-item A Gone\n", 1,
       "tavlek: @:2: cannot delete item \"Gone\" of group \"A\": there is no C:\\windows\\Start "
       "Menu\\Programs\\A\\Gone.lnk (done so far: 1 group(s) created, 0 item(s) added, 0 replaced)"},
      {"a warning", "create-group A\nadd-item A B C:\\b.exe --hotkey CTRL+F5\n", 0,
       "tavlek: @:2: warning: the hotkey \"CTRL+F5\" is refused, so the shortcut has none: CTRL must be followed by "
       "+ALT or +SHIFT, not +F5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a fresh prefix. Several scripts create group A, and one message counts what
    // was done so far, so a group left by an earlier case must not be there.
    HostProgram host;
    const std::string script = host.WriteFile("setup.tavlek", c.script);
    const ProgramRun run = host.Run({"run", script});
    EXPECT_EQ(run.status, c.status) << run.err;
    std::string expected = c.line;
    // The scratch path is known only now, so it is put in here. Every line of the table needs an
    // "@": without one find gives npos and replace throws.
    expected.replace(expected.find('@'), 1, script);
    EXPECT_EQ(FirstLine(run.err), expected);
  }
}

TEST(HostMessages, AnInstallLogThatDoesNotReadNamesItsLine) {
  HostProgram host;
  const std::string log = host.WriteFile("broken.log", "this is no install log\n");
  const ProgramRun run = host.Run({"uninstall", log});
  EXPECT_EQ(run.status, 2);
  // With position 0, rfind can match only at the very start, which makes this a test of how the
  // line begins. The wording after the place is left open.
  EXPECT_EQ(FirstLine(run.err).rfind("tavlek: " + log + ":1: ", 0), 0u) << run.err;
}

TEST(HostMessages, AnUnknownCommandGetsTheNearestOneWhenItIsClose) {
  HostProgram host;
  // A missing letter and two swapped ones both count as close, while frobnicate is near no command
  // and gets no guess. One host serves all the cases, because each ends at the unknown name and
  // leaves nothing in the prefix.
  const struct {
    std::vector<std::string> arguments;
    std::string line;
  } cases[] = {
      {{"grups"}, "tavlek: unknown command \"grups\" (did you mean \"groups\"?)"},
      {{"delete-itme", "A", "B"}, "tavlek: unknown command \"delete-itme\" (did you mean \"delete-item\"?)"},
      {{"frobnicate"}, "tavlek: unknown command \"frobnicate\""},
      {{"help", "shwo"}, "tavlek: unknown command \"shwo\" (did you mean \"show\"?); tavlek --help lists them"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = host.Run(c.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(FirstLine(run.err), c.line);
  }
}

// Found level by level, letter case aside, among the folders that are there.
TEST(HostMessages, AGroupThatIsNotThereGetsTheNearestOneWhenItIsClose) {
  HostProgram host;
  // This one add-item makes both levels, Acme Studio and Tools inside it, with no create-group
  // before it. The cases below rely on both.
  ASSERT_EQ(host.Run({"add-item", "Acme Studio\\Tools", "Picker", "C:\\picker.exe"}).status, 0);
  ASSERT_EQ(host.Run({"create-group", "Acme Utilities"}).status, 0);
  // The slip may be at either level: Stuido is put right in the first, Tool in the second. Samples
  // is too far from Tools, so a first level that matches does not earn a suggestion by itself.
  const struct {
    std::vector<std::string> arguments;
    std::string suggestion;  // "" for none
  } cases[] = {
      {{"show", "Acme Stdio"}, "Acme Studio"},
      {{"show", "acme studio\\tols"}, "acme studio\\Tools"},  // a level that is there stays as typed
      {{"delete-group", "Acme Utilites"}, "Acme Utilities"},
      {{"delete-item", "Acme Stuido\\Tools", "Picker"}, "Acme Studio\\Tools"},
      {{"replace-item", "Acme Studio\\Tool", "Picker", "Picker", "C:\\p.exe"}, "Acme Studio\\Tools"},
      {{"show", "Zeta Games"}, ""},
      {{"show", "Acme Studio\\Samples"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments[1]);
    // The near match may only be named, not acted on. If delete-group removed Acme Utilities here,
    // the status would be 0, and the groups the cases share would change under the later ones.
    const ProgramRun run = host.Run(c.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(IsOneLine(run.err)) << run.err;
    if (c.suggestion.empty()) {
      EXPECT_FALSE(Contains(run.err, "did you mean")) << run.err;
    } else {
      // The line feed in the pattern makes the suggestion the end of the message, and IsOneLine
      // has already shown that nothing follows it.
      EXPECT_TRUE(Contains(run.err, " (did you mean \"" + c.suggestion + "\"?)\n")) << run.err;
    }
  }
}

TEST(HostMessages, ARefusalNamesTheFieldThatIsTooLong) {
  HostProgram host;
  const std::string long_path = "C:\\" + std::string(300, 'w');
  // The lengths are picked so that the intended limit is the one that speaks. 3 + 258 = 261 is
  // over the 259 of a program path but within the 263 of a command line; the bare 303 is over both
  // and is reported as a command line. Quotes do not count towards the path: the quoted word has
  // 262 characters, the path inside it 3 + 257 = 260.
  const struct {
    std::vector<std::string> arguments;
    std::string reason;
  } cases[] = {
      {{"C:\\a.exe", "--icon", long_path}, "its icon file is 303 characters long, and at most 259 fit"},
      {{"C:\\a.exe", "--workdir", long_path}, "its working folder is 303 characters long, and at most 259 fit"},
      {{"C:\\" + std::string(258, 'p')}, "its program path is 261 characters long, and at most 259 fit"},
      {{"\"C:\\" + std::string(257, 'p') + "\""}, "its program path is 260 characters long, and at most 259 fit"},
      {{long_path}, "its command line is 303 characters long, and at most 263 fit"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reason);
    std::vector<std::string> arguments{"add-item", "Acme", "Item"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    ProgramRun run = host.Run(arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tavlek: cannot add item \"Item\" to group \"Acme\": " + c.reason + "\n");
    arguments[0] = "replace-item";
    // replace-item takes one name more than add-item, so a second Item goes in at index 3, before
    // the program: replace-item Acme Item Item C:\a.exe --icon and so on.
    arguments.insert(arguments.begin() + 3, "Item");
    // The item has to exist, or replace-item could fail for want of it instead of for the long
    // field. From the second case on it is there already, so adding the same name again must
    // succeed too.
    ASSERT_EQ(host.Run({"add-item", "Acme", "Item", "C:\\a.exe"}).status, 0);
    run = host.Run(arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tavlek: cannot replace item \"Item\" of group \"Acme\": " + c.reason + "\n");
  }
}

TEST(HostMessages, ShowWithoutAFolderOpenerNamesTheProgramItLookedFor) {
  HostProgram host;
  ASSERT_EQ(host.Run({"create-group", "Acme"}).status, 0);
  const std::string what = "tavlek: cannot show group \"Acme\": no program opens folder windows: ";
  // PATH can be cut down to the scratch folder, which holds no xdg-open, because Spawn starts the
  // program with execv, and that does not search PATH. The first case also blanks
  // TAVLEK_FOLDER_OPENER, which Spawn otherwise sets to "true". The other two replace it, once
  // with a bare name to be looked up on PATH and once with a path to be taken as it stands.
  const struct {
    std::vector<std::string> environment;
    std::string line;
  } cases[] = {
      {{"PATH=" + host.root(), "TAVLEK_FOLDER_OPENER="},
       what + "xdg-open is not on PATH (install xdg-utils, or name another program in TAVLEK_FOLDER_OPENER)"},
      {{"TAVLEK_FOLDER_OPENER=no-such-opener"},
       what + "TAVLEK_FOLDER_OPENER names no-such-opener, which is not on PATH"},
      {{"TAVLEK_FOLDER_OPENER=" + host.root() + "/no-such-opener"},
       what + "TAVLEK_FOLDER_OPENER names " + host.root() + "/no-such-opener, which is no program"},
  };
  for (const auto& c : cases) {
    RunOptions options;
    options.environment = c.environment;
    const ProgramRun run = host.Run({"show", "Acme"}, options);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, c.line + "\n");
  }
}

}  // namespace
}  // namespace tavlek::cli
