/*
 * Turns upper-cased words into virtual-key codes, with 0 as the shared answer for no key. The
 * hotkey parser tries the fixed names first and falls back to the keyboard layout for a single
 * character. Words after "NUM" go through a separate lookup, so "5" there is the keypad key and
 * not the one in the digit row.
 */
#include "hotkey/key_codes.h"

#include "hotkey/hotkey_words.h"
#include "platform/text.h"

namespace tavlek::hotkey {
namespace {

constexpr std::uint16_t kFirstFunctionKey = 0x70;  // VK_F1
// The position gives the code: "F5" is at index 4, so 0x70 + 4 = 0x74. The names must stay in
// order and without gaps.
constexpr const char* kFunctionKeyNames[] = {"F1", "F2",  "F3",  "F4",  "F5",  "F6",  "F7",  "F8",
                                             "F9", "F10", "F11", "F12", "F13", "F14", "F15", "F16"};

constexpr struct {
  const char* name;
  std::uint16_t code;
} kNamedKeys[] = {
    {"LEFT", 0x25},   // VK_LEFT
    {"UP", 0x26},     // VK_UP
    {"RIGHT", 0x27},  // VK_RIGHT
    {"DOWN", 0x28},   // VK_DOWN
    {"HOME", 0x24},   // VK_HOME
    {"END", 0x23},    // VK_END
};
constexpr std::uint16_t kPageUp = 0x21;    // VK_PRIOR
constexpr std::uint16_t kPageDown = 0x22;  // VK_NEXT
constexpr std::uint16_t kInsert = 0x2D;    // VK_INSERT

constexpr std::uint16_t kNumpadAdd = 0x6B;       // VK_ADD
constexpr std::uint16_t kNumpadMultiply = 0x6A;  // VK_MULTIPLY
constexpr std::uint16_t kNumpadSubtract = 0x6D;  // VK_SUBTRACT
constexpr std::uint16_t kNumpadZero = 0x60;      // VK_NUMPAD0

constexpr const char* kRefusedCharacters[] = {"~", "!", "@", "#", "$", "%", "^", "&", "*", "(",
                                              ")", "_", "+", "{", "}", "|", ":", "?", ">", "<"};

constexpr std::int16_t kNoKey = -1;

bool IsSingleCharacter(const char* word) {
  return platform::TextLength(word) == 1;
}

std::uint16_t PageKeyCode(const char* next_word) {
  if (IsWord(next_word, "UP")) return kPageUp;
  if (IsWord(next_word, "DOWN")) return kPageDown;
  return 0;
}

}  // namespace

std::uint16_t NamedKeyCode(const char* word, const char* next_word) {
  std::uint16_t function_key = kFirstFunctionKey;
  for (const char* name : kFunctionKeyNames) {
    if (IsWord(word, name)) return function_key;
    ++function_key;
  }
  for (const auto& key : kNamedKeys) {
    if (IsWord(word, key.name)) return key.code;
  }
  // "PAGE" without "UP" or "DOWN" after it gives 0, and CharacterKeyCode then refuses it too, as
  // it is longer than one character.
  if (IsWord(word, "PAGE")) return PageKeyCode(next_word);
  if (IsWord(word, "INSERT")) return kInsert;
  return 0;
}

std::uint16_t NumpadKeyCode(const char* word) {
  // Also turns away an empty word, as when nothing follows "NUM".
  if (!IsSingleCharacter(word)) return 0;
  const char character = word[0];
  switch (character) {
    case '+': return kNumpadAdd;
    case '*': return kNumpadMultiply;
    case '-': return kNumpadSubtract;
    default: break;
  }
  // '5' gives 0x60 + 5 = 0x65.
  if (character >= '0' && character <= '9') return static_cast<std::uint16_t>(kNumpadZero + (character - '0'));
  return 0;
}

std::uint16_t CharacterKeyCode(const char* word) {
  for (const char* refused : kRefusedCharacters) {
    if (IsWord(word, refused)) return 0;
  }
  if (!IsSingleCharacter(word)) return 0;
  const std::int16_t key = platform::KeyForCharacter(word[0]);
  // Must be tested before the mask below, which would turn -1 into the key code 0xFF.
  if (key == kNoKey) return 0;
  // The high byte is the shift state, and its Shift bit, 0x100, is the same bit as the parser's
  // own Shift flag. On a US layout the double quote gives 0x1DE, of which 0xDE is kept; otherwise
  // the hotkey would gain a Shift that the text never named.
  return static_cast<std::uint16_t>(key) & 0xFF;
}

}  // namespace tavlek::hotkey
