// The setup script language: words of a line, and a whole script checked
// before anything runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/script_lexer.h"
#include "script/script_plan.h"

namespace tavlek::cli {
namespace {

std::vector<std::string> Words(const std::string& line, const ScriptVariables& variables = {},
                               const CharacterFits& fits = nullptr) {
  TextFault error;
  const auto words = SplitScriptLine(line, variables, &error, fits);
  if (!words)
    return {"error: " + (error.column == 0 ? "" : "column " + std::to_string(error.column) + ": ") + error.why};
  std::vector<std::string> texts;
  for (const ScriptWord& word : *words) texts.push_back(word.text + (word.quoted ? " (quoted)" : ""));
  return texts;
}

TEST(ScriptLexer, SplitsQuotesAndReplacesVariables) {
  const ScriptVariables variables{{"APP", "C:\\Program Files\\Acme"}, {"N", "2"}};
  const struct {
    std::string line;
    std::vector<std::string> words;
  } cases[] = {
      {"create-group Games", {"create-group", "Games"}},
      {"  \tcreate-group   Games  ", {"create-group", "Games"}},
      {"", {}},
      {"   # a comment", {}},
      {"add-item Tools Run C:\\RUN.EXE # the runner", {"add-item", "Tools", "Run", "C:\\RUN.EXE"}},
      {"x C:\\App#1\\", {"x", "C:\\App#1\\"}},
      {"x \"Acme Draw\"", {"x", "Acme Draw (quoted)"}},
      {"x \"C:\\Apps\\\"", {"x", "C:\\Apps\\ (quoted)"}},
      {"x \"\"\"${APP}\\draw.exe\"\" /n\"", {"x", "\"C:\\Program Files\\Acme\\draw.exe\" /n (quoted)"}},
      {"x '\"${APP}\" # not a comment'", {"x", "\"${APP}\" # not a comment (quoted)"}},
      {"x \"\"", {"x", " (quoted)"}},
      {"x ${APP}\\v${N}", {"x", "C:\\Program Files\\Acme\\v2"}},
      {"x \"${APP}\"\\bin'/s'", {"x", "C:\\Program Files\\Acme\\bin/s (quoted)"}},
      {"x $APP $ {N}", {"x", "$APP", "$", "{N}"}},
      {"x --show", {"x", "--show"}},
      {"x \"--show\"", {"x", "--show (quoted)"}},
      {"x \"open", {"error: column 3: this double quote is not closed"}},
      {"x 'open", {"error: column 3: this single quote is not closed"}},
      {"x ${APP", {"error: column 3: \"${\" without its \"}\""}},
      {"x ${9X}", {"error: column 3: \"${9X}\" is not a variable name"}},
      {"x ${MISSING}", {"error: column 3: the variable MISSING is not set"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Words(c.line, variables), c.words);
  }
}

// Runs of plain characters are taken whole up to the next character that
// means something where they stand; what they make, the errors and their
// columns are those of reading one character at a time.
TEST(ScriptLexer, ReadsRunsAsACharacterAtATime) {
  const ScriptVariables variables{{"V", "vv"}, {"W", "C:\\Program Files\\Acme"}, {"LONG", std::string(600, 'L')}};
  const CharacterFits two_bytes_fit = [](std::string_view character) { return character.size() == 2; };
  const std::string a1024(1024, 'a');
  std::string widest = "x";
  for (int i = 0; i < 64; ++i) widest += " " + a1024;
  const struct {
    std::string line;
    std::vector<std::string> words;
  } cases[] = {
      {"a\"b\"c d'e'f g$h i${V}j", {"abc (quoted)", "def (quoted)", "g$h", "ivvj"}},
      {"x \"a$b\" \"a${V}b\" 'a$b\"c' \"a\tb\" 'a\tb' \"a\"\"b\" a\"\"b",
       {"x", "a$b (quoted)", "avvb (quoted)", "a$b\"c (quoted)", "a\tb (quoted)", "a\tb (quoted)", "a\"b (quoted)",
        "ab (quoted)"}},
      {"x \"${V}${V}\"${V}'${V}'$ ${ \"$\" '$' $$ $${V}",
       {"error: column 25: \"${ \"$\" '$' $$ $${V}\" is not a variable name"}},
      {"x a#b #c", {"x", "a#b"}},
      {"x a\"#\"b", {"x", "a#b (quoted)"}},
      {"x \"unclosed 'x' ${V}", {"error: column 3: this double quote is not closed"}},
      {"x 'unclosed \"x\" ${V}", {"error: column 3: this single quote is not closed"}},
      {"x ${V ${W}", {"error: column 3: \"${V ${W}\" is not a variable name"}},
      {"x \"${V\"", {"error: column 4: \"${\" without its \"}\""}},
      {"x ${} ${V}", {"error: column 3: \"${}\" is not a variable name"}},
      {"x ${_a1} ${a-b}", {"error: column 3: the variable _a1 is not set"}},
      {"\t\tx\t\"\t\"\t", {"x", "\t (quoted)"}},
      {"caf\xC3\xA9 \"caf\xC3\xA9 x\" 'caf\xC3\xA9' na\xC3\xAFve${V}\xC3\xA9",
       {"caf\xC3\xA9", "caf\xC3\xA9 x (quoted)", "caf\xC3\xA9 (quoted)", "na\xC3\xAFvevv\xC3\xA9"}},
      {"\xC3\xA9\xC3\xA9 x\xE2\x82\xAC",
       {"error: column 5: the character U+20AC has no place in the ANSI code page 1252, so the library would get "
        "another one"}},
      {"\xC3\xA9 \"\xC3\xA9\xE2\x82\xAC\"",
       {"error: column 5: the character U+20AC has no place in the ANSI code page 1252, so the library would get "
        "another one"}},
      {"\xC3\xA9 '\xC3\xA9\xC3\xA9\xF0\x9F\x98\x80'",
       {"error: column 6: the character U+1F600 has no place in the ANSI code page 1252, so the library would get "
        "another one"}},
      {"# \xE2\x82\xAC only a comment", {}},
      {"x \xE2\x82\xAC # \xE2\x82\xAC",
       {"error: column 3: the character U+20AC has no place in the ANSI code page 1252, so the library would get "
        "another one"}},
      {"x # \xFF", {"error: column 5: the byte 0xFF is not UTF-8 (the text must be UTF-8)"}},
      {"abcdefgh\xFFz", {"error: column 9: the byte 0xFF is not UTF-8 (the text must be UTF-8)"}},
      {"abcdefghijklmno\xC3", {"error: column 16: the byte 0xC3 is not UTF-8 (the text must be UTF-8)"}},
      {"abcdefghijklmnopqrstuvw\x80", {"error: column 24: the byte 0x80 is not UTF-8 (the text must be UTF-8)"}},
      {"abcdefghijklmnop\xE2\x82", {"error: column 17: the byte 0xE2 is not UTF-8 (the text must be UTF-8)"}},
      {"ab cdefghi\xC3\xA9jklmnopqrstu\xC3\xA9vwxyz\xED\xA0\x80",
       {"error: column 30: the byte 0xED is not UTF-8 (the text must be UTF-8)"}},
      {"abcdefghijklmnopqrstuvwxyz\xF4\x90\x80\x80",
       {"error: column 27: the byte 0xF4 is not UTF-8 (the text must be UTF-8)"}},
      {"abcdefghijklmnopqrstuvwxyz\xF0\x80\x80\x80",
       {"error: column 27: the byte 0xF0 is not UTF-8 (the text must be UTF-8)"}},
      {"abcdefghijklmnop\xE0\x80\x80", {"error: column 17: the byte 0xE0 is not UTF-8 (the text must be UTF-8)"}},
      {"abcdefghijklmnop\xC1\xBF", {"error: column 17: the byte 0xC1 is not UTF-8 (the text must be UTF-8)"}},
      {"x $ ${V}$", {"x", "$", "vv$"}},
      {"x \"$\" '$' $$ $${V} $\"${V}\"", {"x", "$ (quoted)", "$ (quoted)", "$$", "$vv", "$vv (quoted)"}},
      {"x " + a1024, {"x", a1024}},
      {"x " + a1024 + "b",
       {"error: column 1027: the word grows past 1024 bytes, more than any text the library takes"}},
      {"x " + std::string(1023, 'a') + "\xC3\xA9",
       {"error: column 1026: the word grows past 1024 bytes, more than any text the library takes"}},
      {"x " + std::string(1022, 'a') + "\xC3\xA9", {"x", std::string(1022, 'a') + "\xC3\xA9"}},
      {"x \"" + std::string(1020, 'a') + "${V}${V}\"", {"x", std::string(1020, 'a') + "vvvv (quoted)"}},
      {"x " + std::string(1000, 'a') + "${LONG}",
       {"error: column 1003: the word grows past 1024 bytes, more than any text the library takes"}},
      {"x " + std::string(500, 'a') + "${LONG}" + std::string(500, 'a'),
       {"error: column 503: the word grows past 1024 bytes, more than any text the library takes"}},
      {"x '" + std::string(1025, 'a') + "'",
       {"error: column 1028: the word grows past 1024 bytes, more than any text the library takes"}},
      {"x " + std::string(1022, 'a') + "\"bcd\"",
       {"error: column 1028: the word grows past 1024 bytes, more than any text the library takes"}},
      {"x " + std::string(1023, 'a') + "\"\"\"\"", {"x", std::string(1023, 'a') + "\" (quoted)"}},
      {widest, {"error: column 64578: the line grows past 65536 bytes as its variables are replaced"}},
      {std::string("abcdefghij\0k", 12), {"error: column 11: a NUL character"}},
      {std::string("x \"ab\0\"", 7), {"error: column 6: a NUL character"}},
      {std::string("x '\xC3\xA9\0'", 7), {"error: column 5: a NUL character"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line.substr(0, 80));
    EXPECT_EQ(Words(c.line, variables, two_bytes_fit), c.words);
  }
}

std::string PlanFailure(const std::string& script) {
  PlanError error{0, ""};
  if (PlanScript(script, &error)) return "planned";
  return std::to_string(error.line) + ":" + (error.column == 0 ? "" : std::to_string(error.column) + ":") + " " +
         error.message;
}

// The script starts with a byte order mark and mixes both kinds of line end; neither may leak into
// a command. The value -1 begins with a dash and is still taken as the value of --icon-index.
TEST(ScriptPlan, AcceptsAWholeScriptAndShapesEveryCommand) {
  const std::string script =
      "\xEF\xBB\xBF# Acme\r\n"
      "set APP \"C:\\Program Files\\Acme\"\r\n"
      "\r\n"
      "create-group Acme\r\n"
      "add-item Acme Draw \"\"\"${APP}\\draw.exe\"\" /n\" --show=maximized --hotkey \"ctrl+alt+d\" --icon-index -1\r\n"
      "add-item Acme \"--odd name\" -- --literal\n";
  PlanError error{0, ""};
  const auto plan = PlanScript(script, &error);
  ASSERT_TRUE(plan) << error.line << ": " << error.message;
  // Comment, blank and set lines give no step, so six lines make three. The steps keep the line
  // numbers of the script, 4 and 5 for the first two, so later messages can point to the source.
  ASSERT_EQ(plan->size(), 3u);
  EXPECT_EQ((*plan)[0].line, 4);
  EXPECT_EQ((*plan)[0].command.arguments, (std::vector<std::string>{"Acme"}));
  const ParsedCommand& add = (*plan)[1].command;
  EXPECT_EQ((*plan)[1].line, 5);
  // Inside the double-quoted word each doubled quote becomes one, which leaves a command line with
  // its program path quoted and /n behind it.
  EXPECT_EQ(add.arguments, (std::vector<std::string>{"Acme", "Draw", "\"C:\\Program Files\\Acme\\draw.exe\" /n"}));
  EXPECT_EQ(add.Option("show"), "maximized");
  EXPECT_EQ(add.Option("hotkey"), "ctrl+alt+d");
  EXPECT_EQ(add.Option("icon-index"), "-1");
  // Two ways to pass a text that looks like an option: quoting it, as in "--odd name", or putting
  // it after a bare --, which is itself dropped.
  EXPECT_EQ((*plan)[2].command.arguments, (std::vector<std::string>{"Acme", "--odd name", "--literal"}));
  EXPECT_FALSE((*plan)[2].command.Has("literal"));
}

TEST(ScriptPlan, NamesTheFirstBadLineAndWhy) {
  const struct {
    std::string script;
    std::string failure;
  } cases[] = {
      {"create-group A\nmake-group B\n", "2:1: unknown command \"make-group\""},
      {"  add-itme A B C\n", "1:3: unknown command \"add-itme\" (did you mean \"add-item\"?)"},
      {"delete-grop A\n", "1:1: unknown command \"delete-grop\" (did you mean \"delete-group\"?)"},
      {"grups\n", "1:1: unknown command \"grups\""},  // groups: no command of a script
      {"create-group A\ncreate-group\n", "2: create-group needs GROUP"},
      {"create-group A B\n", "1: too many arguments for create-group GROUP (quote a text that holds blanks)"},
      {"\n\nadd-item A B C --colour red\n", "3: unknown option --colour for add-item"},
      {"add-item A B C --show\n", "1: --show needs a value (HOW)"},
      {"add-item A B C --show huge\n", "1: --show takes normal, maximized, minimized or a number, not \"huge\""},
      {"add-item A B C --icon-index 1.5\n", "1: --icon-index takes a whole number, not \"1.5\""},
      {"add-item A B C --show 1 --show 3\n", "1: --show is given twice"},
      {"show A --window sideways\n",
       "1: --window takes show, maximized, normal, minimized, restore or a number, not \"sideways\""},
      {"tree\n", "1:1: tree cannot be used in a script"},
      {"run other.tavlek\n", "1:1: run cannot be used in a script"},
      {"set APP\n", "1: set needs NAME VALUE (quote a value that holds blanks)"},
      {"set 1APP x\n", "1:5: \"1APP\" is not a variable name"},
      {"create-group ${APP}\nset APP x\n", "1:14: the variable APP is not set"},
      {"create-group A\ncreate-group \"B\n", "2:14: this double quote is not closed"},
      {"create-group Caf\xE9\n", "1:17: the byte 0xE9 is not UTF-8 (the text must be UTF-8)"},
      {"# \xC3\xA9t\xC3\xA9\ncreate-group \xC3\xA9t\xC3\xA9 \xC3\xA9\xFF\n",
       "2:19: the byte 0xFF is not UTF-8 (the text must be UTF-8)"},
      {std::string("create-group A\0B\n", 17), "1:15: a NUL character"},
      {"create-group \xC0\xAF\n", "1:14: the byte 0xC0 is not UTF-8 (the text must be UTF-8)"},
      {"create-group \xED\xA0\x80\n", "1:14: the byte 0xED is not UTF-8 (the text must be UTF-8)"},
      {"create-group \"Acme \xE6\x97\xA5\xE6\x9C\xAC\"\n",
       "1:20: the character U+65E5 has no place in the ANSI code page 1252, so the library would get another "
       "one"},
      {"set A 'x\xE2\x82\xAC\xE2\x9C\x93'\n",
       "1:10: the character U+2713 has no place in the ANSI code page 1252, so the library would get another "
       "one"},
      {"set A xxxxxxxx\n" +
           [] {
             std::string doubling;
             for (int i = 0; i < 12; ++i) doubling += "set A ${A}${A}\n";
             return doubling;
           }(),
       "9:11: the word grows past 1024 bytes, more than any text the library takes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(PlanFailure(c.script), c.failure);
  }
}

// Each line's words and command are read into the storage of the line
// before: nothing of a longer line may be left in a shorter one.
TEST(ScriptPlan, EachCommandHoldsOnlyItsOwnWords) {
  PlanError error{0, ""};
  // The longest command comes first and shorter ones follow, so that arguments or options left
  // over from it would show in the later steps.
  const auto plan = PlanScript(
      "add-item \"Acme Tools\" \"Draw Program\" 'C:\\Acme\\draw.exe /a /b /c' --show 3 --icon C:\\d.ico --hotkey "
      "ctrl+alt+d\n"
      "add-item A B C --icon-index 2\n"
      "create-group Caf\xC3\xA9\n"
      "add-item A \"\" C\n",
      &error);
  ASSERT_TRUE(plan) << error.line << ": " << error.message;
  ASSERT_EQ(plan->size(), 4u);
  const ParsedCommand& first = (*plan)[0].command;
  EXPECT_EQ(first.arguments, (std::vector<std::string>{"Acme Tools", "Draw Program", "C:\\Acme\\draw.exe /a /b /c"}));
  EXPECT_EQ(first.Option("show"), "3");
  EXPECT_EQ(first.Option("icon"), "C:\\d.ico");
  EXPECT_EQ(first.Option("hotkey"), "ctrl+alt+d");
  const ParsedCommand& second = (*plan)[1].command;
  EXPECT_EQ(second.arguments, (std::vector<std::string>{"A", "B", "C"}));
  EXPECT_EQ(second.Option("icon-index"), "2");
  // The second command sets only its icon index; the three options of the first must be gone.
  EXPECT_FALSE(second.Has("show") || second.Has("icon") || second.Has("hotkey"));
  EXPECT_EQ((*plan)[2].command.name, "create-group");
  // Script text is UTF-8, but a planned argument holds code page bytes: \xC3\xA9 has become the
  // single byte \xE9.
  EXPECT_EQ((*plan)[2].command.arguments, std::vector<std::string>{"Caf\xE9"});
  EXPECT_TRUE((*plan)[2].command.options.empty());
  // An empty quoted word is an argument of its own. Dropping it would move C into its place.
  EXPECT_EQ((*plan)[3].command.arguments, (std::vector<std::string>{"A", "", "C"}));
  EXPECT_TRUE((*plan)[3].command.options.empty());
}

// The characters in the comments have no place in the code page and are accepted because they
// never reach an argument. In the group name \xC3\xA9 becomes \xE9 and \xE2\x82\xAC becomes \x80,
// one byte each.
TEST(ScriptPlan, CommentsHoldAnyCharacterAndWordsWhatTheCodePageHas) {
  PlanError error{0, ""};
  const auto plan = PlanScript(
      "# \xE6\x97\xA5\xE6\x9C\xAC \xE2\x9C\x93\ncreate-group \"Caf\xC3\xA9 \xE2\x82\xAC\" # \xE2\x9C\x93\n", &error);
  ASSERT_TRUE(plan) << error.line << ": " << error.message;
  ASSERT_EQ(plan->size(), 1u);
  EXPECT_EQ((*plan)[0].command.arguments, std::vector<std::string>{"Caf\xE9 \x80"}) << "the code page's own bytes";
}

}  // namespace
}  // namespace tavlek::cli
