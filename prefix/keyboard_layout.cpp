#include "prefix/keyboard_layout.h"

namespace tavlek::prefix {
namespace {

// Shifted characters of the US layout that are not letters, and the unshifted
// key each one is on.
constexpr struct {
  char character;
  int16_t key;
} kPunctuation[] = {
    {')', 0x130}, {'!', 0x131}, {'@', 0x132}, {'#', 0x133}, {'$', 0x134}, {'%', 0x135}, {'^', 0x136},
    {'&', 0x137}, {'*', 0x138}, {'(', 0x139}, {'-', 0xBD},  {'_', 0x1BD}, {'=', 0xBB},  {'+', 0x1BB},
    {'[', 0xDB},  {'{', 0x1DB}, {']', 0xDD},  {'}', 0x1DD}, {'\\', 0xDC}, {'|', 0x1DC}, {';', 0xBA},
    {':', 0x1BA}, {'\'', 0xDE}, {'"', 0x1DE}, {',', 0xBC},  {'<', 0x1BC}, {'.', 0xBE},  {'>', 0x1BE},
    {'/', 0xBF},  {'?', 0x1BF}, {'`', 0xC0},  {'~', 0x1C0}, {' ', 0x20},
};

constexpr std::int16_t kShiftState = 0x100;
constexpr std::int16_t kControlState = 0x200;

// Control characters are typed with Control, mostly on the key of the letter
// 0x40 above them; the ones that have keys of their own use those.
std::int16_t KeyForControlCharacter(unsigned char byte) {
  switch (byte) {
    case 0x00: return kControlState | kShiftState | 0x32;                      // Ctrl+Shift+2 (@)
    case 0x03: return 0x03;                                                    // VK_CANCEL
    case 0x08: return 0x08;                                                    // VK_BACK
    case 0x09: return 0x09;                                                    // VK_TAB
    case 0x0A: return kControlState | 0x0D;                                    // Ctrl+Enter
    case 0x0D: return 0x0D;                                                    // VK_RETURN
    case 0x1B: return 0x1B;                                                    // VK_ESCAPE
    case 0x1C: return kControlState | 0xDC;                                    // Ctrl+backslash
    case 0x1D: return kControlState | 0xDD;                                    // Ctrl+]
    case 0x1E: return kControlState | kShiftState | 0x36;                      // Ctrl+Shift+6 (^)
    case 0x1F: return kControlState | kShiftState | 0xBD;                      // Ctrl+Shift+- (_)
    case 0x7F: return kControlState | 0x08;                                    // Ctrl+Backspace
    default: return static_cast<std::int16_t>(kControlState | (byte + 0x40));  // Ctrl+A to Ctrl+Z
  }
}

}  // namespace

std::int16_t KeyForCharacter(char character) {
  const auto byte = static_cast<unsigned char>(character);
  if (byte < 0x20 || byte == 0x7F) return KeyForControlCharacter(byte);
  if (byte >= '0' && byte <= '9') return byte;
  if (byte >= 'a' && byte <= 'z') return static_cast<int16_t>(byte - 0x20);
  if (byte >= 'A' && byte <= 'Z') return static_cast<int16_t>(0x100 | byte);
  for (const auto& entry : kPunctuation) {
    if (entry.character == character) return entry.key;
  }
  return -1;
}

}  // namespace tavlek::prefix
