// The hotkey that an add or a replace gives a shortcut.
#pragma once

#include <cstdint>

namespace tavlek::items {

struct HotkeySetting {
  bool present;         // false: SetHotkey is not called at all
  std::uint16_t value;  // the shell's hotkey value; meaningful only when present
};

// Present only for a non-empty text that the hotkey parser accepts; the parser
// upper-cases the caller's text in place. An empty text is left untouched.
HotkeySetting HotkeyFromText(char* hotkey_text);

}  // namespace tavlek::items
