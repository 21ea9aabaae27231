// The key of a hotkey text: a word (and, after "PAGE", the word that
// follows it) turned into a virtual-key code. 0 means no such key.
#pragma once

#include <cstdint>

namespace tavlek::hotkey {

// F1 to F16, the cursor keys, HOME, END, INSERT, and PAGE UP / PAGE DOWN (the
// only names that look at `next_word`).
std::uint16_t NamedKeyCode(const char* word, const char* next_word);

// The keypad key after "NUM": one of + * - or a digit.
std::uint16_t NumpadKeyCode(const char* word);

// A single character, as the keyboard layout in force types it (its key only,
// the shift state dropped). Characters that need Shift on a US keyboard to be
// typed, other than the double quote, are refused, whatever the layout.
std::uint16_t CharacterKeyCode(const char* word);

}  // namespace tavlek::hotkey
