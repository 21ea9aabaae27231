// String values from the text of a Wine registry file.
#include "prefix/registry_hive.h"

#include <gtest/gtest.h>

#include <string>

namespace tavlek::prefix {
namespace {

constexpr char kHive[] =
    "WINE REGISTRY Version 2\n"
    ";; All keys relative to REGISTRY\\\\User\\\\S-1-5-21-0-0-0-1000\n"
    "\n"
    "#arch=win32\n"
    "\n"
    "[Control Panel\\\\International\\\\\\xd83c\\xdf0e] 1797963914\n"
    "\"Programs\"=\"not this one\"\n"
    "\n"
    "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders] 1797963917\r\n"
    "#time=1dd9241cb970d0a\r\n"
    "\"AppData\"=\"C:\\\\users\\\\me\\\\AppData\\\\Roaming\"\r\n"
    "\"Cache\"=str(2):\"%USERPROFILE%\\\\Cache\"\r\n"
    "\"Fonts\"=str(2):\"C:\\\\windows\\\\Fonts\"\r\n"
    "\"Quoted\"=\"say \\\"hi\\\"\"\r\n"
    "\"Caf\\x00e9\"=\"Men\\xfc \\x263a\"\r\n"
    "\"Number\"=dword:00000001\r\n"
    "@=\"the default\"\r\n"
    "\"Programs\"=\"C:\\\\users\\\\me\\\\Start Menu\\\\Programs\"\r\n"
    "\n"
    "[Software\\\\Other] 1797963917\n"
    "\"Programs\"=\"nor this one\"\n";

TEST(RegistryHive, FindsStringValuesInTheirKeyOnly) {
  const std::u16string key = u"software\\MICROSOFT\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
  const struct {
    std::u16string name;
    std::optional<std::u16string> value;
  } cases[] = {
      {u"Programs", u"C:\\users\\me\\Start Menu\\Programs"},
      {u"PROGRAMS", u"C:\\users\\me\\Start Menu\\Programs"},
      {u"AppData", u"C:\\users\\me\\AppData\\Roaming"},
      {u"Fonts", u"C:\\windows\\Fonts"},
      {u"Cache", std::nullopt},  // would need %USERPROFILE% expanded
      {u"Quoted", u"say \"hi\""},
      {u"Caf\u00e9", u"Men\u00fc \u263a"},
      {u"Number", std::nullopt},
      {u"", u"the default"},
      {u"Missing", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name.begin(), c.name.end()));
    EXPECT_EQ(hive::ReadString(kHive, key, c.name), c.value);
  }
  EXPECT_EQ(hive::ReadString(kHive, u"Software\\Other", u"Programs"), u"nor this one");
  EXPECT_EQ(hive::ReadString(kHive, u"Software\\Missing", u"Programs"), std::nullopt);
}

TEST(RegistryHive, KnowsWhichKeysThereAre) {
  EXPECT_TRUE(hive::HasKey(kHive, u"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders"));
  EXPECT_TRUE(hive::HasKey(kHive, u"Control Panel\\International\\\xd83c\xdf0e"));
  EXPECT_FALSE(hive::HasKey(kHive, u"Software\\Microsoft"));
  EXPECT_FALSE(hive::HasKey("", u"Software"));
  EXPECT_FALSE(hive::HasKey("[Software\\\\Unclosed", u"Software\\Unclosed"));
}

// However a key line spells its key (escapes where none are needed, letter
// case), it names the key its text unescapes to.
TEST(RegistryHive, AKeyIsFoundHoweverItsLineEscapesIt) {
  const struct {
    const char* line;
    bool names_the_key;
  } cases[] = {
      // clang-format off
      {"[Software\\\\Other] 1", true},
      {"[SOFTWARE\\\\other] 1", true},
      {"[Software\\x5cOther] 1", true},           // the backslash as a code
      {"[Software\\x005COther] 1", true},
      {"[Softwar\\e\\\\Other] 1", true},           // an escaped plain letter
      {"[Software\\\\Oth\\x0065r] 1", true},
      {"[Software\\\\Other\\\\] 1", false},        // one more, empty, component
      {"[Software\\Other] 1", false},             // an escaped O, no backslash
      {"[Software\\\\Othe\\x72s] 1", false},
      {"[Software\\\\Oth\xc3\xa9r] 1", false},
      // clang-format on
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string text = std::string(c.line) + "\n\"Value\"=\"1\"\n";
    EXPECT_EQ(hive::HasKey(text, u"Software\\Other"), c.names_the_key);
    EXPECT_EQ(hive::ReadStringValuesOfKeys(text, {u"Software\\Others", u"software\\other"})[1].size(),
              c.names_the_key ? 1u : 0u);
  }
}

// A line that opens a key but does not read as one ends no key: the values
// after it are still the key's. One that reads as another key (a longer one
// included) ends it.
TEST(RegistryHive, OnlyALineThatReadsAsAKeyEndsTheKeyBefore) {
  const struct {
    const char* line;
    bool ends_the_key;
  } cases[] = {
      {"[Software\\\\Unclosed", false},
      {"[Bad \\x] 1", false},  // \x without a digit
      {"[Caf\xc3] 1", false},  // the lead byte's sequence takes the bracket
      {"[Software\\\\Other\\\\Deeper] 1", true},
      {"[Software\\\\Othe] 1", true},
      {"[] 1", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string text = std::string("[Software\\\\Other] 1\n\"First\"=\"1\"\n") + c.line + "\n\"Second\"=\"2\"\n";
    const auto values = hive::ReadStringValues(text, u"software\\other");
    const auto both = hive::ReadStringValuesOfKeys(text, {u"Elsewhere", u"Software\\Other"});
    EXPECT_EQ(values.size(), c.ends_the_key ? 1u : 2u);
    EXPECT_EQ(both[1].size(), values.size());
    EXPECT_EQ(hive::ReadString(text, u"Software\\Other", u"Second"),
              c.ends_the_key ? std::nullopt : std::optional<std::u16string>(u"2"));
  }
}

}  // namespace
}  // namespace tavlek::prefix
