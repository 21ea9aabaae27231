// Words of a hotkey text: maximal runs of characters other than space, tab,
// line feed, vertical tab, form feed and carriage return. Keywords are matched
// against whole words, exactly.
#pragma once

#include <cstddef>

namespace tavlek::hotkey {

// Every working text of the parser (a piece, a key text, a word) lives in a
// buffer of this size, so it holds at most 1023 characters.
inline constexpr std::size_t kWorkBufferSize = 1024;

struct LeadingWords {
  char first[kWorkBufferSize];
  char second[kWorkBufferSize];  // the word after the first one
};

// The first two words of `text`; a word that is not there is empty. False, with
// `words` unspecified, when a word would not fit its buffer, which cannot
// happen for a text that fits one.
bool ReadLeadingWords(const char* text, LeadingWords& words);

bool IsWord(const char* word, const char* keyword);

}  // namespace tavlek::hotkey
