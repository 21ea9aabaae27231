// The host's own reading of a hotkey text, to tell a user which rule a text
// breaks: the library drops a hotkey it refuses without a word. The rules:
// CTRL first; then ALT or SHIFT, or both in either order; then one key: F1 to
// F16, LEFT, UP, RIGHT, DOWN, HOME, END, PAGE UP, PAGE DOWN, INSERT, NUM and a
// keypad key (0-9 + * -), or one character that a key of the layout types
// (except ~ ! @ # $ % ^ & * ( ) _ + { } | : ? > <). Parts are joined by "+";
// only the first word of a part counts; letter case does not matter.
#pragma once

#include <cstdint>
#include <string>

namespace tavlek::cli {

struct HotkeyReading {
  bool accepted = false;
  std::uint16_t value = 0;  // when accepted: key code | 0x200 Ctrl | 0x400 Alt | 0x100 Shift
  std::string refusal;      // when refused: the rule that the text breaks
};

HotkeyReading ReadHotkeyText(const std::string& text);

// A hotkey value written the way the texts are ("CTRL+ALT+F5"); "" for 0.
std::string HotkeyValueText(std::uint16_t value);

}  // namespace tavlek::cli
