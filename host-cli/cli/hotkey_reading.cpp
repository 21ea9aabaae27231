/*
 * Reads a hotkey text by the library's rules and either computes its value or names the first rule
 * it breaks; the other direction writes a value as text. ReadHotkeyText() upper-cases a copy, cuts
 * it at its "+" signs, takes the modifiers from the first parts and hands the rest to Key() or
 * KeypadKey(). Those return a key code or a refusal, and the code is then joined with the modifier
 * bits. The helpers compare with upper-case words and return views into that copy, so it must stay
 * unchanged while they are in use.
 */
#include "cli/hotkey_reading.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string_view>

#include "host-services/system.h"

namespace tavlek::cli {
namespace {

constexpr std::size_t kLongestPart = 1023;  // the library's working buffers hold 1024 bytes
// The "+" is here although it separates parts: after three modifiers the rest is not cut any more,
// so "CTRL+ALT+SHIFT++" arrives with "+" as its key.
constexpr char kRefusedCharacters[] = "~!@#$%^&*()_+{}|:?><";

// Searched by name when a text is read and by code when a value is written, so both directions
// stay in step.
struct NamedKey {
  const char* name;
  std::uint16_t code;
};
// Single words only. PAGE UP and PAGE DOWN are two words and are handled separately in both
// directions.
constexpr NamedKey kNamedKeys[] = {{"LEFT", 0x25}, {"UP", 0x26},  {"RIGHT", 0x27}, {"DOWN", 0x28},
                                   {"HOME", 0x24}, {"END", 0x23}, {"INSERT", 0x2D}};

// A key code, or the rule the key breaks.
struct KeyResult {
  // 0 is how ReadHotkeyText() recognises a refusal.
  std::uint16_t code = 0;
  std::string refusal;
};

KeyResult Refuse(std::string why) {
  return {0, std::move(why)};
}

// The first two words of a part ("" where there are fewer): no rule reads
// further into one.
struct LeadingWords {
  std::string_view first;
  std::string_view second;
};

bool IsBlank(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');  // tab, line feed, vertical tab, form feed, carriage return
}

// Runs of blanks count as one and leading blanks are skipped: "  PAGE  DOWN X" gives "PAGE" and
// "DOWN".
LeadingWords Words(std::string_view text) {
  LeadingWords words;
  std::size_t at = 0;
  for (std::string_view* word : {&words.first, &words.second}) {
    while (at < text.size() && IsBlank(text[at])) ++at;
    if (at == text.size()) break;
    const std::size_t start = at;
    while (at < text.size() && !IsBlank(text[at])) ++at;
    *word = text.substr(start, at - start);
  }
  return words;
}

bool IsModifier(std::string_view word) {
  return word == "CTRL" || word == "ALT" || word == "SHIFT";
}

// The number after an F with one to three digits, in range or not: "F5" gives 5 and "F99" gives
// 99, so that Key() can say there is no such key. "F" alone is no function key and is left to be
// read as a character.
std::optional<int> FunctionKeyNumber(std::string_view word) {
  if (word.size() < 2 || word[0] != 'F' || word.size() > 4) return std::nullopt;
  int number = 0;
  for (std::size_t i = 1; i < word.size(); ++i) {
    if (word[i] < '0' || word[i] > '9') return std::nullopt;
    number = number * 10 + (word[i] - '0');
  }
  return number;
}

// The word is compared whole, so "5" gives 0x65 while "55" is refused.
KeyResult KeypadKey(std::string_view word) {
  if (word.empty()) return Refuse("NUM must be followed by a blank and a keypad key: 0 to 9, +, * or -");
  if (word == "+") return {0x6B, ""};
  if (word == "*") return {0x6A, ""};
  if (word == "-") return {0x6D, ""};
  if (word.size() == 1 && word[0] >= '0' && word[0] <= '9')
    return {static_cast<std::uint16_t>(0x60 + word[0] - '0'), ""};
  return Refuse("\"NUM " + std::string(word) + "\" is no keypad key: NUM takes 0 to 9, +, * or -");
}

// Expects a word of exactly one character, which Key() has made sure of.
KeyResult CharacterKey(std::string_view word) {
  if (std::strchr(kRefusedCharacters, word[0]) != nullptr) {
    return Refuse("\"" + std::string(word) + "\" cannot be the key: the characters " + kRefusedCharacters +
                  " are refused (on the keypad write NUM + or NUM *)");
  }
  const std::int16_t key = sys::KeyForCharacter(word[0]);
  // Tested before the mask below, which would turn -1 into the key code 0xFF.
  if (key == -1) return Refuse("no key of the keyboard layout types \"" + std::string(word) + "\"");
  return {static_cast<std::uint16_t>(key & 0xFF), ""};
}

// The order of the tests decides which rule the user is told; the last refusal is for words that
// fit none of them. A bare NUM does not get here, because the caller sends it to KeypadKey().
KeyResult Key(std::string_view word, std::string_view next, bool rest_is_key) {
  // Reached by a repeated modifier: in "CTRL+ALT+ALT" the second ALT stands where the key should
  // be.
  if (IsModifier(word)) {
    return Refuse(std::string(word) +
                  " is a modifier, not a key: CTRL, ALT and SHIFT come at most once each, CTRL first");
  }
  if (const auto number = FunctionKeyNumber(word)) {
    // Comparing with the rewritten number refuses leading zeros: "F05" has the number 5 but is not
    // "F5". F5 itself gives 0x6F + 5 = 0x74.
    if (*number >= 1 && *number <= 16 && word == "F" + std::to_string(*number)) {
      return {static_cast<std::uint16_t>(0x6F + *number), ""};
    }
    return Refuse("there is no key " + std::string(word) + ": the function keys are F1 to F16");
  }
  for (const NamedKey& named : kNamedKeys) {
    if (word == named.name) return {named.code, ""};
  }
  if (word == "PAGE") {
    if (next == "UP") return {0x21, ""};
    if (next == "DOWN") return {0x22, ""};
    return Refuse("PAGE must be followed by a blank and UP or DOWN");
  }
  // Catches "NUM5", to suggest "NUM 5" instead of the general refusal.
  if (word.size() > 3 && word.compare(0, 3, "NUM") == 0) {
    return Refuse("NUM is a word of its own: write \"NUM " + std::string(word.substr(3)) + "\"");
  }
  if (word.size() == 1) return CharacterKey(word);
  // A "+" inside a word is possible here because the rest was not cut: "CTRL+ALT+SHIFT+A+B" has
  // the key "A+B".
  if (rest_is_key && word.find('+') != std::string_view::npos) {
    return Refuse("after three modifiers the rest of the text is the key, and \"" + std::string(word) + "\" is no key");
  }
  return Refuse("\"" + std::string(word) +
                "\" is no key: a key is F1 to F16, LEFT, UP, RIGHT, DOWN, HOME, END, PAGE UP, PAGE DOWN, "
                "INSERT, NUM and a keypad key, or one character");
}

// Where the part that starts at `start` ends: its "+", or the end.
std::size_t PartEnd(const std::string& text, std::size_t start) {
  // In "CTRL+ALT+F5" the parts end at 4, 8 and 11. Without a further "+", find() gives npos and
  // the minimum makes that the text's length.
  return std::min(text.find('+', start), text.size());
}
// Steps over the "+", but stays at the end when there is none, so the next part is empty and
// substr() is never asked to start past the text.
std::size_t AfterPart(const std::string& text, std::size_t end) {
  return end < text.size() ? end + 1 : end;
}

HotkeyReading Refused(std::string why) {
  return {false, 0, std::move(why)};
}

}  // namespace

HotkeyReading ReadHotkeyText(const std::string& original) {
  std::string text = original;
  sys::UpperCase(text);

  const std::size_t end1 = PartEnd(text, 0);
  const std::string_view first = Words(std::string_view(text).substr(0, end1)).first;
  if (first != "CTRL")
    return Refused(first.empty() ? "a hotkey starts with CTRL"
                                 : "a hotkey starts with CTRL, not \"" + std::string(first) + "\"");
  // The part ran to the end of the text, so there is no "+" and no second part.
  if (end1 == text.size()) return Refused("CTRL must be followed by +ALT or +SHIFT");

  const std::size_t start2 = AfterPart(text, end1);
  const std::size_t end2 = PartEnd(text, start2);
  const std::string_view second = Words(std::string_view(text).substr(start2, end2 - start2)).first;
  bool alt = second == "ALT";
  bool shift = second == "SHIFT";
  if (!alt && !shift) {
    return Refused(second.empty() ? "CTRL must be followed by +ALT or +SHIFT"
                                  : "CTRL must be followed by +ALT or +SHIFT, not +" + std::string(second));
  }

  const std::size_t start3 = AfterPart(text, end2);
  const std::size_t end3 = PartEnd(text, start3);
  const std::string_view key_word = Words(std::string_view(text).substr(start3, end3 - start3)).first;
  // Must be worked out before the two lines below change alt and shift. It is true only for the
  // modifier not yet given, so "CTRL+ALT+ALT" is not taken for three modifiers.
  const bool three_modifiers = (!alt && key_word == "ALT") || (!shift && key_word == "SHIFT");
  alt = alt || key_word == "ALT";
  shift = shift || key_word == "SHIFT";

  // The text the key is read from: the rest after three modifiers, after NUM
  // the rest from the key on, and otherwise the third part alone.
  std::size_t key_start = three_modifiers ? AfterPart(text, end3) : start3;
  // NUM needs the whole rest because its key may itself be a "+": in "CTRL+ALT+NUM +" the third
  // part ends at 13, before the "+", and only the full length of 14 brings it in.
  std::size_t key_end = three_modifiers || key_word == "NUM" ? text.size() : end3;
  if (end1 > kLongestPart || end2 - start2 > kLongestPart || end3 - start3 > kLongestPart ||
      key_end - key_start > kLongestPart) {
    return Refused("a part of the text is longer than 1023 characters");
  }
  const LeadingWords key_words = Words(std::string_view(text).substr(key_start, key_end - key_start));
  if (key_words.first.empty()) return Refused("a key must follow the modifiers");

  // After two modifiers a third part that is NUM makes the key a keypad key,
  // whatever the rest's first word is ("NUM+5" is no keypad key).
  const bool keypad = three_modifiers ? key_words.first == "NUM" : key_word == "NUM";
  // The keypad key is the second word, after NUM. For "CTRL+ALT+NUM+5" the first word is "NUM+5"
  // and the second is empty, so KeypadKey() asks for the blank.
  const KeyResult key = keypad ? KeypadKey(key_words.second) : Key(key_words.first, key_words.second, three_modifiers);
  if (key.code == 0) return Refused(key.refusal);
  // Ctrl is set without a test, as a text without it was refused at the start. CTRL+ALT+F5 gives
  // 0x74 | 0x200 | 0x400 = 0x674, or 1652.
  const auto value = static_cast<std::uint16_t>(key.code | 0x200 | (shift ? 0x100 : 0) | (alt ? 0x400 : 0));
  return {true, value, ""};
}

std::string HotkeyValueText(std::uint16_t value) {
  if (value == 0) return "";
  // The high byte holds the modifiers: 0x674 gives 0x06, which is Ctrl and Alt. They are written
  // in a fixed order, so "CTRL+SHIFT+ALT+A" comes back as "CTRL+ALT+SHIFT+A".
  const unsigned modifiers = value >> 8;
  const unsigned key = value & 0xFF;
  std::string text;
  if (modifiers & 0x02) text += "CTRL+";
  if (modifiers & 0x04) text += "ALT+";
  if (modifiers & 0x01) text += "SHIFT+";
  // Goes up to F24 (0x87), further than the reading accepts, so that a value from elsewhere is
  // still named.
  if (key >= 0x70 && key <= 0x87) return text + "F" + std::to_string(key - 0x6F);
  for (const NamedKey& named : kNamedKeys) {
    if (named.code == key) return text + named.name;
  }
  if (key == 0x21) return text + "PAGE UP";
  if (key == 0x22) return text + "PAGE DOWN";
  if (key >= 0x60 && key <= 0x69) return text + "NUM " + static_cast<char>('0' + key - 0x60);
  if (key == 0x6A) return text + "NUM *";
  if (key == 0x6B) return text + "NUM +";
  if (key == 0x6D) return text + "NUM -";
  // For digits and capital letters the key code is the character's own ASCII code.
  if ((key >= 0x30 && key <= 0x39) || (key >= 0x41 && key <= 0x5A)) return text + static_cast<char>(key);
  // The characters are those of a US keyboard. On another layout the same key may type something
  // else, so the written form can differ from what the user gave.
  constexpr struct {
    unsigned code;
    char character;
  } kPunctuationKeys[] = {{0xBA, ';'}, {0xBB, '='}, {0xBC, ','},  {0xBD, '-'}, {0xBE, '.'}, {0xBF, '/'},
                          {0xC0, '`'}, {0xDB, '['}, {0xDC, '\\'}, {0xDD, ']'}, {0xDE, '\''}};
  for (const auto& punctuation : kPunctuationKeys) {
    if (punctuation.code == key) return text + punctuation.character;
  }
  // A key without a name is still shown, as its code: 0x608 gives "CTRL+ALT+0x08".
  char code[8];
  std::snprintf(code, sizeof code, "0x%02X", key);
  return text + code;
}

}  // namespace tavlek::cli
