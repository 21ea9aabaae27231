// Hotkey texts such as "CTRL+ALT+F5" or "ctrl+shift+num 5", turned into
// the shell's 16-bit hotkey value (virtual key in the low byte; modifiers in the
// high byte: 0x01 Shift, 0x02 Control, 0x04 Alt).
#pragma once

#include <cstdint>

namespace tavlek::hotkey {

// Upper-cases `text` in place, whatever the outcome. 1 and the value as decimal
// text in `out` (at least 5 bytes; the value lies between 769 and 2047) when the
// text is a valid hotkey; 0 with `out` untouched otherwise, also when a
// piece or the key text is longer than 1023 characters. Pieces are taken with
// the host's TakePiece, so a host must be bound.
std::int32_t ParseHotkeyText(char* text, char* out);

}  // namespace tavlek::hotkey
