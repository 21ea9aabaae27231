#include "hotkey/hotkey_words.h"

#include <cstring>

namespace tavlek::hotkey {
namespace {

// No white-space byte is ever the second byte of a double-byte character,
// so texts are scanned byte by byte.
constexpr char kWhiteSpace[] = " \t\n\v\f\r";

bool IsWhiteSpace(char character) {
  return character != '\0' && std::strchr(kWhiteSpace, character) != nullptr;
}

// Copies the word at or after `text` into `word` and returns where it ended.
// Null when the word would not fit.
const char* ReadWord(const char* text, char* word) {
  while (IsWhiteSpace(*text)) ++text;
  std::size_t length = 0;
  while (text[length] != '\0' && !IsWhiteSpace(text[length])) ++length;
  if (length >= kWorkBufferSize) return nullptr;
  std::memcpy(word, text, length);
  word[length] = '\0';
  return text + length;
}

}  // namespace

bool ReadLeadingWords(const char* text, LeadingWords& words) {
  const char* rest = ReadWord(text, words.first);
  return rest != nullptr && ReadWord(rest, words.second) != nullptr;
}

bool IsWord(const char* word, const char* keyword) {
  return std::strcmp(word, keyword) == 0;
}

}  // namespace tavlek::hotkey
