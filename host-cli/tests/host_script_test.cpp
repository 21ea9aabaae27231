// The setup script language: words of a line, and a whole script checked
// before anything runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script/script_lexer.h"
#include "script/script_plan.h"

namespace tavlek::cli {
namespace {

std::vector<std::string> Words(const std::string& line, const ScriptVariables& variables = {}) {
  std::string error;
  const auto words = SplitScriptLine(line, variables, &error);
  if (!words) return {"error: " + error};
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
      {"x \"open", {"error: a double quote at column 3 is not closed"}},
      {"x 'open", {"error: a single quote at column 3 is not closed"}},
      {"x ${APP", {"error: \"${\" without its \"}\""}},
      {"x ${9X}", {"error: \"${9X}\" is not a variable name"}},
      {"x ${MISSING}", {"error: the variable MISSING is not set"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(Words(c.line, variables), c.words);
  }
}

std::string PlanFailure(const std::string& script) {
  PlanError error{0, ""};
  if (PlanScript(script, &error)) return "planned";
  return std::to_string(error.line) + ": " + error.message;
}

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
  ASSERT_EQ(plan->size(), 3u);
  EXPECT_EQ((*plan)[0].line, 4);
  EXPECT_EQ((*plan)[0].command.arguments, (std::vector<std::string>{"Acme"}));
  const ParsedCommand& add = (*plan)[1].command;
  EXPECT_EQ((*plan)[1].line, 5);
  EXPECT_EQ(add.arguments, (std::vector<std::string>{"Acme", "Draw", "\"C:\\Program Files\\Acme\\draw.exe\" /n"}));
  EXPECT_EQ(add.Option("show"), "maximized");
  EXPECT_EQ(add.Option("hotkey"), "ctrl+alt+d");
  EXPECT_EQ(add.Option("icon-index"), "-1");
  EXPECT_EQ((*plan)[2].command.arguments, (std::vector<std::string>{"Acme", "--odd name", "--literal"}));
  EXPECT_FALSE((*plan)[2].command.Has("literal"));
}

TEST(ScriptPlan, NamesTheFirstBadLineAndWhy) {
  const struct {
    std::string script;
    std::string failure;
  } cases[] = {
      {"create-group A\nmake-group B\n", "2: unknown command \"make-group\""},
      {"create-group A\ncreate-group\n", "2: create-group needs GROUP"},
      {"create-group A B\n", "1: too many arguments for create-group GROUP (quote a text that holds blanks)"},
      {"\n\nadd-item A B C --colour red\n", "3: unknown option --colour for add-item"},
      {"add-item A B C --show\n", "1: --show needs a value (HOW)"},
      {"add-item A B C --show huge\n", "1: --show takes normal, maximized, minimized or a number, not \"huge\""},
      {"add-item A B C --icon-index 1.5\n", "1: --icon-index takes a whole number, not \"1.5\""},
      {"add-item A B C --show 1 --show 3\n", "1: --show is given twice"},
      {"show A --window sideways\n",
       "1: --window takes show, maximized, normal, minimized, restore or a number, not \"sideways\""},
      {"tree\n", "1: tree cannot be used in a script"},
      {"run other.tavlek\n", "1: run cannot be used in a script"},
      {"set APP\n", "1: set needs NAME VALUE (quote a value that holds blanks)"},
      {"set 1APP x\n", "1: \"1APP\" is not a variable name"},
      {"create-group ${APP}\nset APP x\n", "1: the variable APP is not set"},
      {"create-group A\ncreate-group \"B\n", "2: a double quote at column 14 is not closed"},
      {"create-group Caf\xE9\n", "1: column 17: the byte 0xE9 is not UTF-8 (the text must be UTF-8)"},
      {"# \xC3\xA9t\xC3\xA9\ncreate-group \xC3\xA9t\xC3\xA9 \xC3\xA9\xFF\n",
       "2: column 19: the byte 0xFF is not UTF-8 (the text must be UTF-8)"},
      {std::string("create-group A\0B\n", 17), "1: column 15: a NUL character"},
      {"create-group \xC0\xAF\n", "1: column 14: the byte 0xC0 is not UTF-8 (the text must be UTF-8)"},
      {"create-group \xED\xA0\x80\n", "1: column 14: the byte 0xED is not UTF-8 (the text must be UTF-8)"},
      {"create-group \"Acme \xE6\x97\xA5\xE6\x9C\xAC\"\n",
       "1: column 20: the character U+65E5 has no place in the ANSI code page 1252, so the library would get another "
       "one"},
      {"set A 'x\xE2\x82\xAC\xE2\x9C\x93'\n",
       "1: column 10: the character U+2713 has no place in the ANSI code page 1252, so the library would get another "
       "one"},
      {"set A xxxxxxxx\n" +
           [] {
             std::string doubling;
             for (int i = 0; i < 12; ++i) doubling += "set A ${A}${A}\n";
             return doubling;
           }(),
       "9: column 11: the word grows past 1024 bytes, more than any text the library takes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(PlanFailure(c.script), c.failure);
  }
}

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
