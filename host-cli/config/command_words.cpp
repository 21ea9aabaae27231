/*
 * Splits the text in one pass, gathering the current word in `word` and moving it to the list at
 * each blank and at the end. Each branch leaves `i` on the last character it used, so the loop's
 * own step goes on to the next.
 */
#include "config/command_words.h"

namespace tavlek::config {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n';
}

}  // namespace

std::optional<std::vector<std::string>> SplitCommandWords(std::string_view text, std::string* why) {
  std::vector<std::string> words;
  std::string word;
  bool in_word = false;  // a quoted empty text is a word too
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsBlank(c)) {
      if (in_word) words.push_back(std::move(word));
      word.clear();
      in_word = false;
      continue;
    }
    in_word = true;
    if (c == '\\') {
      if (++i == text.size()) {
        *why = "it ends in a lone backslash";
        return std::nullopt;
      }
      if (text[i] != '\n') word += text[i];  // an escaped line break joins lines
    } else if (c == '\'') {
      const auto end = text.find('\'', i + 1);
      if (end == std::string_view::npos) {
        *why = "a single quote is not closed";
        return std::nullopt;
      }
      // Quoted text joins what stands next to it: a'b c'd is the one word "ab cd".
      word.append(text.substr(i + 1, end - i - 1));
      i = end;
    } else if (c == '"') {
      for (++i;; ++i) {
        if (i == text.size()) {
          *why = "a double quote is not closed";
          return std::nullopt;
        }
        if (text[i] == '"') break;
        // A backslash before any other character stays in the word: "C:\dir\$x" in double quotes
        // gives C:\dir$x.
        const bool escape = text[i] == '\\' && i + 1 < text.size() &&
                            std::string_view("$`\"\\\n").find(text[i + 1]) != std::string_view::npos;
        if (escape && text[++i] == '\n') continue;
        word += text[i];
      }
    } else {
      word += c;
    }
  }
  if (in_word) words.push_back(std::move(word));
  if (words.empty()) {
    *why = "it names no program";
    return std::nullopt;
  }
  return words;
}

}  // namespace tavlek::config
