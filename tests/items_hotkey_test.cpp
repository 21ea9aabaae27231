// Whether a shortcut gets a hotkey, and which: only a non-empty text that the
// parser accepts gives one.
#include <string>

#include "items/link_hotkey.h"
#include "library_fixture.h"

namespace tavlek::testing {
namespace {

using LinkHotkeyTest = LibraryTest;

TEST_F(LinkHotkeyTest, OnlyAnAcceptedTextGivesAHotkey) {
  BindAndResolve();
  const struct {
    const char* text;
    bool present;
    std::uint16_t value;
    const char* text_after;
  } cases[] = {
      {"", false, 0, ""},
      {"ctrl+alt+f5", true, 0x0674, "CTRL+ALT+F5"},
      {"CTRL+SHIFT+ALT+PAGE DOWN", true, 0x0722, "CTRL+SHIFT+ALT+PAGE DOWN"},
      {"ctrl+f5", false, 0, "CTRL+F5"},  // refused, but upper-cased all the same
      {"   ", false, 0, "   "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    const items::HotkeySetting setting = items::HotkeyFromText(text.data());
    EXPECT_EQ(setting.present, c.present);
    if (c.present) {
      EXPECT_EQ(setting.value, c.value);
    }
    EXPECT_EQ(text, c.text_after);
  }
}

TEST_F(LinkHotkeyTest, AnEmptyTextIsNotGivenToTheParser) {
  BindAndResolve();
  char empty[] = "";
  EXPECT_FALSE(items::HotkeyFromText(empty).present);
  EXPECT_FALSE(host.WasCalled("TakePiece"));
}

}  // namespace
}  // namespace tavlek::testing
