// The language: CTRL first, then ALT or SHIFT, optionally the other of the two,
// then one key, the parts separated by "+". Pieces are taken by the host's
// TakePiece; every working text is refused, never cut, when it would not fit
// its 1024-byte buffer.
#include "hotkey/hotkey_parser.h"

#include <charconv>

#include "host/host_services.h"
#include "hotkey/hotkey_words.h"
#include "hotkey/key_codes.h"
#include "platform/bounded_text.h"
#include "platform/text.h"

namespace tavlek::hotkey {
namespace {

constexpr std::uint16_t kShiftFlag = 0x100;    // HOTKEYF_SHIFT in the high byte
constexpr std::uint16_t kControlFlag = 0x200;  // HOTKEYF_CONTROL
constexpr std::uint16_t kAltFlag = 0x400;      // HOTKEYF_ALT

struct Piece {
  const char* start;
  const char* end;  // where the host says it ended: its "+" or the terminating NUL
  LeadingWords words;
};

// Measured by the system's own stepping: a "+" right after a lead byte belongs
// to that character, so this never ends a piece earlier than the host could.
std::size_t PieceLength(const char* start) {
  const char* at = start;
  while (*at != '\0' && *at != '+') at = platform::NextChar(at);
  return static_cast<std::size_t>(at - start);
}

bool TakePiece(const char* start, Piece& piece) {
  if (!platform::LengthFits(PieceLength(start), kWorkBufferSize)) return false;
  char text[kWorkBufferSize];
  piece.start = start;
  piece.end = host::TakePiece(start, text);
  return ReadLeadingWords(text, piece.words);
}

const char* NextPieceStart(const Piece& piece) {
  return platform::NextChar(piece.end);
}

bool ReadKeyText(const char* key_text, LeadingWords& words) {
  char copy[kWorkBufferSize];
  return platform::CopyTextWithin(copy, sizeof copy, key_text) && ReadLeadingWords(copy, words);
}

std::uint16_t KeyOfWords(const LeadingWords& words) {
  const std::uint16_t named = NamedKeyCode(words.first, words.second);
  return named != 0 ? named : CharacterKeyCode(words.first);
}

bool IsModifierWord(const char* word) {
  return IsWord(word, "CTRL") || IsWord(word, "ALT") || IsWord(word, "SHIFT");
}

// The third piece is the key. After "NUM" the keypad key is the next word of
// the whole rest of the text, so that "NUM +" is not split at its "+"; other
// keys are the third piece alone.
std::uint16_t TwoModifierKey(const Piece& third) {
  if (IsWord(third.words.first, "NUM")) {
    LeadingWords rest;
    return ReadKeyText(third.start, rest) ? NumpadKeyCode(rest.second) : 0;
  }
  if (third.words.first[0] == '\0') return 0;
  return KeyOfWords(third.words);
}

// The key is everything after the third piece, "+" signs included.
std::uint16_t ThreeModifierKey(const char* key_text) {
  LeadingWords key;
  if (!ReadKeyText(key_text, key)) return 0;
  if (key.first[0] == '\0' || IsModifierWord(key.first)) return 0;
  if (IsWord(key.first, "NUM")) return NumpadKeyCode(key.second);
  return KeyOfWords(key);
}

// 0 when the upper-cased text is not a valid hotkey.
std::uint16_t HotkeyValue(const char* text) {
  Piece piece;
  if (!TakePiece(text, piece) || !IsWord(piece.words.first, "CTRL")) return 0;

  if (!TakePiece(NextPieceStart(piece), piece)) return 0;
  bool alt = IsWord(piece.words.first, "ALT");
  bool shift = IsWord(piece.words.first, "SHIFT");
  if (!alt && !shift) return 0;

  if (!TakePiece(NextPieceStart(piece), piece)) return 0;
  bool third_modifier = false;
  if (!alt && IsWord(piece.words.first, "ALT")) {
    alt = third_modifier = true;
  } else if (!shift && IsWord(piece.words.first, "SHIFT")) {
    shift = third_modifier = true;
  }

  const std::uint16_t key = third_modifier ? ThreeModifierKey(NextPieceStart(piece)) : TwoModifierKey(piece);
  if (key == 0) return 0;
  return static_cast<std::uint16_t>(key | kControlFlag | (shift ? kShiftFlag : 0) | (alt ? kAltFlag : 0));
}

}  // namespace

std::int32_t ParseHotkeyText(char* text, char* out) {
  platform::UpperCaseInPlace(text);
  const std::uint16_t value = HotkeyValue(text);
  if (value == 0) return 0;
  // At most 2047: four digits and the terminator fit the caller's five bytes.
  const std::to_chars_result written = std::to_chars(out, out + 4, value);
  *written.ptr = '\0';
  return 1;
}

}  // namespace tavlek::hotkey
