// The user's configuration file and the command words of --wine: what each
// reads, every refusal with the place it names, and that a refused file
// stops a command before it changes anything.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "config/command_words.h"
#include "config/configuration.h"
#include "host_program.h"

namespace tavlek::config {
namespace {

using cli::testing::Contains;
using Words = std::vector<std::string>;

// Quoting and joining follow the shell, but nothing is expanded or run: $HOME, backquotes,
// semicolons and pipes stay ordinary characters of a word.
TEST(CommandWords, SplitAsAShellSplitsThem) {
  // Some cases worth knowing: x'y'"z" is one word, since quotes do not end a word, while '' and ""
  // alone are empty words that still count. Inside double quotes a backslash is dropped before a
  // quote or a dollar sign but kept before x.
  const std::pair<const char*, Words> cases[] = {
      {"wine", {"wine"}},
      {"  flatpak   run\torg.winehq.Wine ", {"flatpak", "run", "org.winehq.Wine"}},
      {"'/opt/My Wine/bin/wine'", {"/opt/My Wine/bin/wine"}},
      {R"("/opt/a \"b\" \$c \x/wine")", {R"(/opt/a "b" $c \x/wine)"}},
      {R"(a\ b c\\d)", {"a b", "c\\d"}},
      {"x'y'\"z\" '' \"\"", {"xyz", "", ""}},
      {"$HOME/wine `date`;|", {"$HOME/wine", "`date`;|"}},
      {"env WINEDEBUG=-all wine64", {"env", "WINEDEBUG=-all", "wine64"}},
  };
  for (const auto& [text, words] : cases) {
    std::string why;
    const auto split = SplitCommandWords(text, &why);
    // The check has to be an ASSERT, because the next line dereferences the result.
    ASSERT_TRUE(split) << text << ": " << why;
    EXPECT_EQ(*split, words) << text;
  }
  // A line without words is refused like an open quote or a backslash with nothing after it, since
  // it names no program to run.
  for (const char* bad : {"", "   ", "'open", "\"open", "end\\"}) {
    std::string why;
    EXPECT_FALSE(SplitCommandWords(bad, &why)) << bad;
    EXPECT_NE(why, "") << bad;
  }
}

TEST(Configuration, ReadsEveryKey) {
  const char* home = std::getenv("HOME");
  // The value is copied before setenv, which may invalidate the pointer getenv returned.
  const std::string previous_home = home != nullptr ? home : "";
  ::setenv("HOME", "/home/someone", 1);
  std::string why;
  const auto read = ParseConfiguration(R"(
[defaults]
wine = ["wine-stable"]

[[prefix]]
path = "~/Games/heroic/Prefixes/Some Game"
label = "Some Game"
wine = ["flatpak", "run", "org.winehq.Wine"]
menu = true

[[prefix]]
path = "/srv/wine/office"
menu = false
)",
                                       "config.toml", &why);
  ::setenv("HOME", previous_home.c_str(), 1);
  // HOME has been put back before this first ASSERT, which leaves the function on failure and
  // would otherwise hand the made-up home to later tests.
  ASSERT_TRUE(read) << why;
  EXPECT_EQ(read->default_wine, Words{"wine-stable"});
  ASSERT_EQ(read->prefixes.size(), 2u);
  EXPECT_EQ(read->prefixes[0].path, "/home/someone/Games/heroic/Prefixes/Some Game");
  EXPECT_EQ(read->prefixes[0].label, "Some Game");
  EXPECT_EQ(read->prefixes[0].wine, (Words{"flatpak", "run", "org.winehq.Wine"}));
  EXPECT_EQ(read->prefixes[0].menu, true);
  EXPECT_EQ(read->prefixes[0].where, "config.toml:5:1");
  EXPECT_EQ(read->prefixes[1].path, "/srv/wine/office");
  // Keys left out stay without a value, which keeps them apart from one that was set, like menu =
  // false below.
  EXPECT_FALSE(read->prefixes[1].label);
  EXPECT_FALSE(read->prefixes[1].wine);
  EXPECT_EQ(read->prefixes[1].menu, false);
  EXPECT_TRUE(read->warnings.empty());
}

TEST(Configuration, UnknownKeysAreWarningsWithTheirPlace) {
  std::string why;
  const auto read = ParseConfiguration(
      "colour = 1\n[defaults]\nwine = ['wine']\nwin = 2\n[[prefix]]\npath = '/p'\n"
      "lable = 'x'\n",
      "c.toml", &why);
  ASSERT_TRUE(read) << why;
  // The column is that of the value, not the key: in "colour = 1" the 1 is the tenth character.
  // Tables of the prefix list are counted from 1. The whole list is compared, so an extra warning
  // or another order fails too.
  EXPECT_EQ(read->warnings, (Words{"c.toml:1:10: unknown key colour is passed over",
                                   "c.toml:4:7: unknown key defaults.win is passed over",
                                   "c.toml:7:9: unknown key prefix[1].lable is passed over"}));
}

// For syntax errors the cases pin just the file and line, as the rest of the wording is left open;
// for wrong values they also pin the key and the message.
TEST(Configuration, RefusalsNameTheLineAndColumnOrTheKey) {
  const std::pair<const char*, const char*> cases[] = {
      {"[defaults\nwine = 1", "c.toml:1:"},
      {"a = 1\nb = \"open\n", "c.toml:2:"},
      {"a = 1\na = 2\n", "c.toml:2:"},
      {"defaults = 3", "c.toml:1:12: defaults must be a table"},
      {"[defaults]\nwine = 'wine'", "c.toml:2:8: defaults.wine must be a list of texts"},
      {"[defaults]\nwine = []", "c.toml:2:8: defaults.wine is empty"},
      {"[defaults]\nwine = ['wine', 3]", "defaults.wine[1] must be a text"},
      {"[defaults]\nwine = [\"wi\\u0000ne\"]", "c.toml:2:9: defaults.wine[0] holds a NUL character"},
      {"[defaults]\nwine = ['']", "defaults.wine names an empty program"},
      {"prefix = 1", "prefix must be a list of tables"},
      {"[prefix]\npath = '/p'", "prefix must be a list of tables"},
      {"[[prefix]]\nlabel = 'x'", "c.toml:1:1: prefix[1] has no path"},
      {"[[prefix]]\npath = '/p'\n[[prefix]]\npath = 7", "c.toml:4:8: prefix[2].path must be a text"},
      {"[[prefix]]\npath = ''", "prefix[1].path is empty"},
      {"[[prefix]]\npath = '/p'\nmenu = 'yes'", "c.toml:3:8: prefix[1].menu must be true or false"},
      {"[[prefix]]\npath = '/p'\nlabel = 'a/b'", "prefix[1].label must be a name"},
      {"[[prefix]]\npath = '/p'\nwine = [\"\\u0000\"]", "prefix[1].wine[0] holds a NUL character"},
  };
  for (const auto& [text, expected] : cases) {
    // A fresh text for each case, so a reason left from the case before cannot satisfy the check.
    std::string why;
    EXPECT_FALSE(ParseConfiguration(text, "c.toml", &why)) << text;
    EXPECT_TRUE(Contains(why, expected)) << text << "\n" << why;
  }
}

// Having no configuration file is a normal state and gives an empty configuration; something else
// under that name is an error, not an absence.
TEST(Configuration, AMissingFileIsEmptyAndAnyOtherKindOfFileIsRefused) {
  const tavlek::testing::ScratchPrefix scratch("config");
  const std::string root = scratch.root();
  std::string why;
  const auto missing = ReadConfiguration(root + "/none.toml", &why);
  ASSERT_TRUE(missing) << why;
  EXPECT_TRUE(missing->prefixes.empty());
  // Opening a named pipe for reading normally blocks until a writer comes, so a reader that simply
  // opened the path would hang the test here.
  ASSERT_EQ(::mkfifo((root + "/fifo.toml").c_str(), 0600), 0);
  EXPECT_FALSE(ReadConfiguration(root + "/fifo.toml", &why));  // refused, without waiting for a writer
  EXPECT_TRUE(Contains(why, "is no regular file")) << why;
  std::filesystem::create_directory(root + "/folder.toml");
  EXPECT_FALSE(ReadConfiguration(root + "/folder.toml", &why));
}

// A refused file, for every command that reads it: exit 2, the reason, and
// nothing made. An unknown key is a warning, and the command does its work.
TEST(Configuration, ARefusedFileStopsTheCommandBeforeItChangesAnything) {
  cli::testing::HostProgram host;
  const std::string file = host.config_home() + "/tavlek/config.toml";
  std::filesystem::create_directories(host.config_home() + "/tavlek");
  // The stream is a temporary that closes with the statement, so the host finds the complete file
  // when it starts.
  std::ofstream(file) << "[defaults]\nwine = []\n";
  // One command that syncs the menu, one that would add a shortcut and its menu entry, and one
  // that lists. The first list spells out its type so that the others can be plain braces.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{"menu", "sync"},
                                                    {"--menu", "add-item", "Acme", "Draw", "C:\\draw.exe"},
                                                    {"prefixes"}}) {
    const cli::testing::ProgramRun run = host.Run(arguments);
    EXPECT_EQ(run.status, 2) << arguments[0];
    EXPECT_TRUE(Contains(run.err, file + ":2:8: defaults.wine is empty")) << run.err;
  }
  // The add-item run above would have made this folder, and menu entries would have gone below the
  // data home; the absence of both shows that the refusal came before the first change.
  EXPECT_FALSE(host.Exists("windows/Start Menu/Programs/Acme"));
  EXPECT_FALSE(std::filesystem::exists(host.data_home()));
  // The broken file is still in place here, so success without --menu shows that this command does
  // not depend on it.
  const cli::testing::ProgramRun unrelated = host.Run({"add-item", "Acme", "Draw", "C:\\draw.exe"});
  EXPECT_EQ(unrelated.status, 0) << "a command that keeps no menu does not read the file: " << unrelated.err;

  // Opening the file for writing empties it, which replaces the refused text. The value after
  // "shade = " starts at column 9, the place expected in the warning.
  std::ofstream(file) << "shade = 'blue'\n[defaults]\nwine = ['wine']\n";
  const cli::testing::ProgramRun warned = host.Run({"--menu", "add-item", "Acme", "Paint", "C:\\paint.exe"});
  EXPECT_EQ(warned.status, 0) << warned.err;
  EXPECT_TRUE(Contains(warned.err, file + ":1:9: unknown key shade is passed over")) << warned.err;
}

}  // namespace
}  // namespace tavlek::config
