// The host's reading of hotkey texts: the values it finds, and for a refused
// text the rule it names.
#include <gtest/gtest.h>

#include <string>

#include "cli/hotkey_reading.h"

namespace tavlek::cli {
namespace {

// A value is the key code in the low byte plus 0x100 for SHIFT, 0x200 for CTRL and 0x400 for ALT:
// CTRL+ALT+F5 is 0x600 + 0x74 = 1652, and SHIFT adds 256 to give 1908. Some accepted texts give
// less than they seem to say: "CTRL ALT+SHIFT+X" yields 856, which is 0x300 + 0x58, without ALT,
// and "CTRL+ALT+F5+SHIFT" yields 1652, without SHIFT.
TEST(HotkeyReading, AcceptedTextsGiveTheirValueAndWriteBackToThemselves) {
  const struct {
    const char* text;
    int value;
  } cases[] = {
      {"CTRL+ALT+F5", 1652},          {"ctrl+alt+f5", 1652},          {"Ctrl + Alt + Insert", 1581},
      {"ctrl+shift+a", 833},          {"CTRL+ALT+1", 1585},           {"CTRL+SHIFT+LEFT", 805},
      {"CTRL+ALT+SHIFT+F5", 1908},    {"CTRL+SHIFT+ALT+F5", 1908},    {"CTRL+SHIFT+ALT+PAGE DOWN", 1826},
      {"CTRL+ALT+SHIFT+F16", 1919},   {"CTRL ALT+SHIFT+X", 856},      {"CTRL+ALT+F5+SHIFT", 1652},
      {"CTRL+ALT+SHIFT+F5 X", 1908},  {"CTRL+ALT+PAGE UP", 1569},     {"CTRL+ALT+NUM +", 1643},
      {"CTRL+ALT+SHIFT+NUM +", 1899}, {"CTRL+ALT+SHIFT+NUM 5", 1893}, {"CTRL+SHIFT+NUM 0", 864},
      {"CTRL+ALT+NUM -", 1645},       {"CTRL+SHIFT+NUM *", 874},      {"CTRL+ALT+\"", 1758},
      {"CTRL+ALT+END", 1571},         {"CTRL+ALT+/", 1727},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const HotkeyReading reading = ReadHotkeyText(c.text);
    ASSERT_TRUE(reading.accepted) << reading.refusal;
    EXPECT_EQ(reading.value, c.value);
    // Values are compared and not spellings, since several texts share one value: "CTRL+ALT+F5"
    // and "ctrl+alt+f5" are both 1652, and only one text can be written for it.
    const HotkeyReading again = ReadHotkeyText(HotkeyValueText(reading.value));
    EXPECT_TRUE(again.accepted) << HotkeyValueText(reading.value);
    EXPECT_EQ(again.value, c.value) << HotkeyValueText(reading.value);
  }
}

// The cases go through the text in reading order: a missing or wrong CTRL, a missing second
// modifier, a missing key, then keys that are modifiers, incomplete NUM or PAGE words, or unknown
// names.
TEST(HotkeyReading, RefusedTextsNameTheRuleTheyBreak) {
  const struct {
    const char* text;
    const char* rule;
  } cases[] = {
      {"", "a hotkey starts with CTRL"},
      {"ALT+CTRL+F5", "starts with CTRL, not \"ALT\""},
      {"+X", "a hotkey starts with CTRL"},
      {"CTRL+F5", "followed by +ALT or +SHIFT, not +F5"},
      {"CTRL", "CTRL must be followed by +ALT or +SHIFT"},
      {"CTRL+ALT", "a key must follow"},
      {"CTRL+ALT+SHIFT", "a key must follow"},
      {"CTRL+ALT+SHIFT+CTRL", "CTRL is a modifier"},
      {"CTRL+ALT+ALT+X", "ALT is a modifier"},
      {"CTRL+ALT+CTRL+X", "CTRL is a modifier"},
      {"CTRL+ALT+NUM", "NUM must be followed by a blank and a keypad key"},
      {"CTRL+ALT+NUM /", "\"NUM /\" is no keypad key"},
      {"CTRL+ALT+NUM 12", "\"NUM 12\" is no keypad key"},
      {"CTRL+ALT+NUM5", "NUM is a word of its own: write \"NUM 5\""},
      {"CTRL+ALT+NUM+5", "NUM must be followed by a blank"},
      {"CTRL+ALT+NUM 5+SHIFT", "\"NUM 5+SHIFT\" is no keypad key"},
      {"CTRL+ALT+F17", "there is no key F17"},
      {"CTRL+ALT+F0", "there is no key F0"},
      {"CTRL+ALT+PAGE", "PAGE must be followed by a blank and UP or DOWN"},
      {"CTRL+ALT+PAGEUP", "\"PAGEUP\" is no key"},
      {"CTRL+ALT+PAGE+UP", "PAGE must be followed"},
      {"CTRL+ALT+SHIFT+F5+X", "the rest of the text is the key"},
      {"CTRL+ALT+!", "\"!\" cannot be the key"},
      {"CTRL+SHIFT+*", "\"*\" cannot be the key"},
      {"CTRL+ALT+\xE4", "no key of the keyboard layout types"},
      {"CTRL+ALT+ENTER", "\"ENTER\" is no key"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const HotkeyReading reading = ReadHotkeyText(c.text);
    EXPECT_FALSE(reading.accepted);
    // The rule is looked for as a part of the refusal, so the words around it may change without
    // breaking the test.
    EXPECT_NE(reading.refusal.find(c.rule), std::string::npos) << reading.refusal;
  }
}

// Reading demands CTRL first, so no text leads to 0x0470, yet it is written as ALT (0x400) and F1
// (0x70). A key code without a name, 0xFF, is written in hexadecimal, and zero gives an empty
// text.
TEST(HotkeyReading, ValuesThatNoTextGivesAreStillWritten) {
  EXPECT_EQ(HotkeyValueText(0), "");
  EXPECT_EQ(HotkeyValueText(0x0470), "ALT+F1");
  EXPECT_EQ(HotkeyValueText(0x06FF), "CTRL+ALT+0xFF");
}

}  // namespace
}  // namespace tavlek::cli
