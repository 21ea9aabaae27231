// Desktop entry text: what reaches a launcher is exactly what was meant, and
// text that cannot be carried is refused, never written broken.
#include <gtest/gtest.h>

#include "menu/desktop_file.h"
#include "menu/entry_text.h"
#include "menu/menu_file.h"
#include "menu/ownership.h"

namespace tavlek::menu {
namespace {

// ExecValue quotes each argument and then escapes the whole as a string value; SplitExecValue has
// to undo both layers in reverse. The cases hold characters that mean something to a shell, to the
// field codes or to one of the two layers.
TEST(MenuEntryText, ExecArgumentsComeBackAsTheyWentIn) {
  const std::vector<std::string> cases = {
      "plain",
      "with blank",
      "C:\\windows\\Start Menu\\Programs\\Acme\\Draw.lnk",
      "it's \"quoted\"",
      "$HOME and `date`",
      "50% done %f %%",
      "semi;colon & pipe | <in> (sub) #hash ~ * ?",
      "caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC",
      "back\\\\slashes\\",
      "",
  };
  for (const std::string& argument : cases) {
    SCOPED_TRACE(argument);
    // The tested argument stands last behind two plain ones, so the empty case must still come
    // back as a third, empty argument and not vanish.
    const std::string value = ExecValue({"env", "WINEPREFIX=/p", argument});
    EXPECT_EQ(value.find_first_of("\n\t"), std::string::npos);
    const auto split = SplitExecValue(value);
    ASSERT_TRUE(split);
    EXPECT_EQ(*split, (std::vector<std::string>{"env", "WINEPREFIX=/p", argument}));
  }
}

TEST(MenuEntryText, QuotingFollowsTheDesktopEntryRules) {
  struct Case {
    const char* argument;
    const char* quoted;
  };
  // A percent sign is doubled but calls for no quotes. A blank, dollar, backslash, backtick or
  // double quote puts the argument in quotes, and all of these but the blank also get a backslash.
  // The literals add C++'s own escaping: the expected text for a\b holds two backslashes, spelled
  // as four.
  const Case cases[] = {
      {"wine", "wine"},       {"a b", "\"a b\""},     {"50%", "50%%"},    {"$x", "\"\\$x\""},
      {"a\\b", "\"a\\\\b\""}, {"`x`", "\"\\`x\\`\""}, {"\"", "\"\\\"\""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(QuoteExecArgument(c.argument), c.quoted) << c.argument;
  }
  // The string escape comes on top: a backslash in a quoted argument is four.
  EXPECT_EQ(ExecValue({"a\\b"}), "\"a\\\\\\\\b\"");
}

TEST(MenuEntryText, UnfitTextIsFound) {
  // Tab and newline count as fit because a value can carry them escaped. Of the broken UTF-8, ED
  // A0 80 would be U+D800, F4 90 80 80 would be U+110000, one past the last code point, and E6 97
  // lacks its third byte. The NUL case passes its length, 5, since the text would otherwise end at
  // the NUL.
  const std::pair<std::string, bool> cases[] = {
      {"plain caf\xC3\xA9", true},
      {"tab\tnew\nline", true},
      {"bell\x07", false},
      {std::string("nul\0x", 5), false},
      {"del\x7F", false},
      {"latin1 caf\xE9", false},
      {"overlong \xC0\xAF", false},
      {"surrogate \xED\xA0\x80", false},
      {"beyond \xF4\x90\x80\x80", false},
      {"cut \xE6\x97", false},
  };
  for (const auto& [text, fit] : cases) {
    // UnfitText returns a value when something is wrong, hence the negation.
    EXPECT_EQ(!UnfitText(text).has_value(), fit) << text;
  }
}

TEST(MenuEntryText, ValuesEscapeWhatALineCannotHold) {
  // A leading blank becomes \s because readers drop blanks after the equals sign; the backslash is
  // doubled and the line break becomes \n.
  EXPECT_EQ(EscapeValue(" lead\\ing\nline"), "\\slead\\\\ing\\nline");
  EXPECT_EQ(UnescapeValue(EscapeValue(" lead\\ing\n\tline\r")), " lead\\ing\n\tline\r");
  EXPECT_EQ(UnescapeValue("\\q, a lone one\\"), "\\q, a lone one\\") << "what is no escape stays as written";
}

TEST(MenuEntryText, AnEntryWithUnfitTextIsRefusedWithTheReason) {
  ApplicationEntry entry{"Draw", {"env", "WINEPREFIX=/p", "wine", "C:\\a.lnk"}, "", "", "", "", "C:\\a.lnk"};
  std::string why;
  EXPECT_TRUE(ApplicationEntryText(entry, &why)) << why;
  entry.comment = "bad \x01 comment";
  EXPECT_FALSE(ApplicationEntryText(entry, &why));
  EXPECT_NE(why.find("Comment"), std::string::npos) << why;
  // Cleared so that the next refusal can come only from the command. A line break is refused
  // there, although a name or comment may hold one in escaped form.
  entry.comment = "";
  entry.exec.back() = "C:\\line\nbreak.lnk";
  EXPECT_FALSE(ApplicationEntryText(entry, &why));
}

// Checks both directions: the line break must not split the Name line in the file, and the leading
// blank of the comment must survive being read back.
TEST(MenuEntryText, AMultiLineNameIsEscapedAndReadBack) {
  ApplicationEntry entry{"two\nlines", {"wine"}, "", " lead", "", "", ""};
  std::string why;
  const auto text = ApplicationEntryText(entry, &why);
  ASSERT_TRUE(text) << why;
  EXPECT_NE(text->find("Name=two\\nlines\n"), std::string::npos) << *text;
  const auto keys = ReadDesktopEntryKeys(*text);
  EXPECT_EQ(keys.at("Name"), "two\nlines");
  EXPECT_EQ(keys.at("Comment"), " lead");
}

// The owner is worked out from the command line alone: the prefix from the WINEPREFIX assignment,
// the link from the last argument, and the words between them as the Wine command. Further
// assignments such as WINEDEBUG=-all belong to none of these. In the older form start.exe /Unix is
// left out of the Wine words, and the link is marked as a Linux path.
TEST(MenuEntryText, OwnersAreReadFromOurEntriesAndFromWines) {
  struct Case {
    const char* exec;
    const char* prefix;
    const char* link;
    bool linux_path;
    std::vector<std::string> wine;
  };
  const Case cases[] = {
      // as this host writes it
      {"env \"WINEPREFIX=/home/u/my wine\" wine \"C:\\\\\\\\a b\\\\\\\\c.lnk\"",
       "/home/u/my wine",
       "C:\\a b\\c.lnk",
       false,
       {"wine"}},
      // as Wine writes it: the prefix quoted inside the argument, the link escaped
      {"env WINEPREFIX=\"/root/.wine\" wine C:\\\\\\\\ProgramData\\\\\\\\Start\\\\ Menu\\\\\\\\x.lnk",
       "/root/.wine",
       "C:\\ProgramData\\Start Menu\\x.lnk",
       false,
       {"wine"}},
      // as Wine 8.0 wrote it here, "%" and all
      {"env WINEPREFIX=\"/tmp/wine\" wine-stable C:\\\\\\\\users\\\\\\\\root\\\\\\\\"
       "Start\\\\ Menu\\\\\\\\Programs\\\\\\\\Acme\\\\ Tools\\\\\\\\Draw\\\\ \\\\$it\\\\ 50%.lnk",
       "/tmp/wine",
       "C:\\users\\root\\Start Menu\\Programs\\Acme Tools\\Draw $it 50%.lnk",
       false,
       {"wine-stable"}},
      // a Wine of more than one word
      {"env WINEPREFIX=/p WINEDEBUG=-all flatpak run org.winehq.Wine C:\\\\\\\\x.lnk",
       "/p",
       "C:\\x.lnk",
       false,
       {"flatpak", "run", "org.winehq.Wine"}},
      // as older Wine wrote it
      {"env WINEPREFIX=\"/root/.wine\" wine C:\\\\\\\\windows\\\\\\\\command\\\\\\\\start.exe /Unix "
       "/root/.wine/dosdevices/c:/x.lnk",
       "/root/.wine",
       "/root/.wine/dosdevices/c:/x.lnk",
       true,
       {"wine"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exec);
    // The text is passed as it stands in the file, so four backslashes in it come down to one in
    // the link: two layers, each halving them.
    const auto owner = OwnerOfEntry({{"Exec", c.exec}});
    ASSERT_TRUE(owner);
    EXPECT_EQ(owner->prefix, c.prefix);
    EXPECT_EQ(owner->link, c.link);
    EXPECT_EQ(owner->link_is_linux_path, c.linux_path);
    EXPECT_EQ(owner->wine, c.wine);
    // The map holds nothing but Exec, and even the first case, in this host's own form, must not
    // count as written here on that ground.
    EXPECT_FALSE(owner->written_here);
  }
  // Neither command sets WINEPREFIX, so no owner can be told, not even for the one that runs wine
  // through env.
  EXPECT_FALSE(OwnerOfEntry({{"Exec", "firefox %u"}}));
  EXPECT_FALSE(OwnerOfEntry({{"Exec", "env LANG=C wine x.exe"}}));
  EXPECT_TRUE(SamePrefix("/tmp/", "/tmp"));
}

TEST(MenuEntryText, MenuFilesEscapeNamesAndNameWhatTheyUse) {
  const MenuPath path{{"R&D <lab>"}, "it's \"x\""};
  const std::string text = MenuFileText(path);
  EXPECT_EQ(text.find("R&D"), std::string::npos) << text;
  const MenuReferences references = ReadMenuReferences(text);
  // The names come back unescaped, with groups and item joined by hyphens. The folder files run
  // from the outermost level inwards, each group adding one.
  EXPECT_EQ(references.desktop_files, std::vector<std::string>{"wine-Programs-R&D <lab>-it's \"x\".desktop"});
  EXPECT_EQ(references.directories, (std::vector<std::string>{"wine-wine.directory", "wine-Programs.directory",
                                                              "wine-Programs-R&D <lab>.directory"}));
}

// A menu file read back is held to the text it would be written with,
// without building it: any byte changed, missing or added is told.
TEST(MenuEntryText, MenuFileTextIsToldWithoutBuildingIt) {
  const MenuPath path{{"R&D <lab>", "Tools"}, "it's \"x\""};
  const std::vector<MenuLevel> levels = MenuLevels(path);
  const std::string text = MenuFileText(path, levels, kMenuFileMark);
  EXPECT_TRUE(IsMenuFileText(text, path, levels, kMenuFileMark));
  // The mark is part of the text compared, so the same menu without it does not match.
  EXPECT_FALSE(IsMenuFileText(text, path, levels, ""));
  EXPECT_FALSE(IsMenuFileText(text.substr(0, text.size() - 1), path, levels, kMenuFileMark));
  EXPECT_FALSE(IsMenuFileText(text + "\n", path, levels, kMenuFileMark));
  EXPECT_FALSE(IsMenuFileText("", path, levels, kMenuFileMark));
  // Touches an escape sequence, the indentation, a group's name and the last byte but one, so a
  // comparison that skips over markup or stops early is caught.
  for (const std::size_t at : {text.find("&amp;"), text.find("    <Name>"), text.find("Tools"), text.size() - 2}) {
    std::string changed = text;
    // A blank becomes a tab and anything else a blank, so the byte is sure to differ from what it
    // was.
    changed[at] = changed[at] == ' ' ? '\t' : ' ';
    EXPECT_FALSE(IsMenuFileText(changed, path, levels, kMenuFileMark)) << changed;
  }
  // Differs from the written path by a single letter of the item's name.
  const MenuPath other{{"R&D <lab>", "Tools"}, "it's \"y\""};
  EXPECT_FALSE(IsMenuFileText(text, other, MenuLevels(other), kMenuFileMark));
  // What such a file names, known without reading it back.
  for (const MenuPath& named : {path, MenuPath{{" Lead", "&amp;"}, " x "}}) {
    // The second path has blanks at the edges of its names and a group literally called &amp;,
    // which must come back as those five characters and not as a lone ampersand. The computed
    // references have to agree with the parsed ones in order as well as in content.
    const std::vector<MenuLevel> its_levels = MenuLevels(named);
    const MenuReferences read = ReadMenuReferences(MenuFileText(named, its_levels, kMenuFileMark));
    const MenuReferences known = MenuFileReferences(named, its_levels);
    EXPECT_EQ(known.desktop_files, read.desktop_files);
    EXPECT_EQ(known.directories, read.directories);
  }
}

}  // namespace
}  // namespace tavlek::menu
