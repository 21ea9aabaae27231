// The text services under code pages 1252 and 932. The expected values are
// what the system's services give under Wine (CharNextA, CharUpperA,
// MultiByteToWideChar, WideCharToMultiByte), measured with LC_ALL=ja_JP.UTF-8
// for 932, except where a comment says otherwise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "prefix/code_page.h"

namespace tavlek::testing {
namespace {

using prefix::CodePage;

class CodePageTest : public ::testing::Test {
 protected:
  ~CodePageTest() override { prefix::testing::SetActiveCodePage(saved_); }
  void Use(CodePage page) { prefix::testing::SetActiveCodePage(page); }

  // The length of each character NextChar steps over, to the terminator.
  static std::vector<int> Steps(const std::string& text) {
    std::vector<int> steps;
    for (const char* at = text.c_str(); *at != '\0';) {
      const char* next = platform::NextChar(at);
      steps.push_back(static_cast<int>(next - at));
      at = next;
    }
    return steps;
  }

  static std::u16string Wide(const std::string& ansi) {
    std::u16string wide(ansi.size() + 1, u'#');
    const int written = platform::AnsiToWide(ansi.c_str(), wide.data(), static_cast<int>(wide.size()));
    wide.resize(written > 0 ? static_cast<std::size_t>(written - 1) : 0);
    return wide;
  }

  static std::string Upper(std::string text) {
    platform::UpperCaseInPlace(text.data());
    return text;
  }

 private:
  CodePage saved_ = prefix::ActiveCodePage();
};

TEST_F(CodePageTest, NextCharStepsOverDoubleByteCharactersUnder932Only) {
  const std::string text =
      "\x83\x5C"
      "a"
      "\x82\xA0"
      "\xE0\x40"
      "\xFC\x40"
      "\xA0"
      "\xDF"
      "\xFD"
      "\x83 "
      "\x83";
  Use(CodePage::kShiftJis932);
  // A trail byte 0x5C is no backslash, a lead byte before a blank still takes
  // it, and a lead byte just before the end stands alone.
  EXPECT_EQ(Steps(text), (std::vector<int>{2, 1, 2, 2, 2, 1, 1, 1, 2, 1}));
  const char end[] = "";
  EXPECT_EQ(platform::NextChar(end), end);
  Use(CodePage::kWestern1252);
  EXPECT_EQ(Steps(text), std::vector<int>(text.size(), 1));
}

// Upper case under 1252 is checked for every byte in both builds
// (keyboard_layout_test.cpp): under Wine against the system, here against ours.

TEST_F(CodePageTest, UpperCaseUnder932ChangesDoubleByteLettersAndNeverATrailByte) {
  Use(CodePage::kShiftJis932);
  const struct {
    const char* text;
    const char* upper;
  } cases[] = {
      {"abc", "ABC"},
      {"\x82\x81\x82\x9A", "\x82\x60\x82\x79"},                  // full-width a and z
      {"\x83\xBF\x83\xD6", "\x83\x9F\x83\xB6"},                  // Greek alpha and omega
      {"\x84\x70\x84\x76\x84\x91", "\x84\x40\x84\x46\x84\x60"},  // Cyrillic a, io, ya
      {"\xFA\x40\xEE\xEF", "\x87\x54\x87\x54"},                  // small Roman numeral one, two encodings
      {"\x83\x61", "\x83\x61"},                                  // katakana small ya: its trail byte is 'a'
      {"a\x83\x5C"
       "b",
       "A\x83\x5C"
       "B"},
      {"\x82\xA0\x81\x5F\xB1\x81\x41", "\x82\xA0\x81\x5F\xB1\x81\x41"},  // no case
      {"\xE4", "\xE4"},                                                  // a lone lead byte
      {"\x82\x61x\x81\x7A", "\x82\x61X\x81\x7A"},  // full-width B is upper already; its trail byte is 'a'
      {"a\xE4\xB1\x81", "A\xE4\xB1\x81"},          // E4 B1 is a pair; a lead byte ends the text
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Upper(c.text), c.upper);
  }
}

TEST_F(CodePageTest, CompareIgnoringCaseIsZeroExactlyForTextsEqualApartFromCase) {
  EXPECT_EQ(platform::CompareTextIgnoringCase("Caf\xE9 Menu", "CAF\xC9 MENU"), 0);
  EXPECT_NE(platform::CompareTextIgnoringCase("Notepad", "Notepad2"), 0);
  Use(CodePage::kShiftJis932);
  EXPECT_EQ(platform::CompareTextIgnoringCase("\x82\x81\x82\x82", "\x82\x60\x82\x61"), 0);
  EXPECT_NE(platform::CompareTextIgnoringCase("\x83\x61", "\x83\x41"), 0);
}

TEST_F(CodePageTest, AnsiToWideConvertsByTheCodePage) {
  EXPECT_EQ(Wide("\x80\x81\x8D\x8F\x90\x9D\xE9"), u"\u20AC\u0081\u008D\u008F\u0090\u009D\u00E9");
  Use(CodePage::kShiftJis932);
  const struct {
    const char* ansi;
    std::u16string wide;
  } cases[] = {
      {"\x83\x5C\x82\xA0", u"\u30BD\u3042"},
      {"\xB1\x5C", u"\uFF71\\"},
      {"\x80\xA0\xFD\xFF", u"\u0080\uF8F0\uF8F1\uF8F3"},
      {"\x83 ", u"\u30FB"},  // a pair that names no character
      {"\x85\x40", u"\u30FB"},
      {"\x81\x7F", u"\u30FB"},
      {"\x82\xA0\x83", u"\u3042\u30FB"},  // a lone lead byte at the end
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ansi);
    EXPECT_EQ(Wide(c.ansi), c.wide);
  }
}

TEST_F(CodePageTest, AnsiToWideRefusesWhatDoesNotFitAndNeverOverruns) {
  const std::string text(259, 'x');
  std::u16string wide(261, u'#');
  EXPECT_EQ(platform::AnsiToWide(text.c_str(), wide.data(), 260), 260);
  EXPECT_EQ(wide[259], u'\0');
  EXPECT_EQ(platform::AnsiToWide((text + "y").c_str(), wide.data(), 260), 0);
  EXPECT_EQ(wide[260], u'#');
}

// Back to ANSI the special single bytes and the letters come back; what the
// code page lacks becomes '?', where the system may choose a look-alike
// (0xB7 for U+30FB under 1252, 'a' for U+00E4 under 932).
TEST_F(CodePageTest, WideToAnsiGivesBackWhatTheCodePageHoldsAndQuestionMarksForTheRest) {
  using prefix::Utf16ToAnsi;
  EXPECT_EQ(Utf16ToAnsi(u"\u20AC\u00E9\u0410\u30FB"), "\x80\xE9??");
  Use(CodePage::kShiftJis932);
  EXPECT_EQ(Utf16ToAnsi(u"\u0080\uF8F0\uF8F3\u0410\u30FB\u30BD\\"), "\x80\xA0\xFF\x84\x40\x81\x45\x83\x5C\\");
  EXPECT_EQ(Utf16ToAnsi(u"\u00E4\uFFFD\xD800"), "???");
  EXPECT_EQ(Utf16ToAnsi(u"\U0001F600"), "?");
}

}  // namespace
}  // namespace tavlek::testing
