// Text that the host hands on to the library must arrive unchanged: valid
// UTF-8, no NUL, and only characters that the prefix's ANSI code page holds
// (a converter would otherwise put '?' in their place without a word).
// Columns count characters from 1, as an editor shows them.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tavlek::cli {

// Whether one UTF-8 character has a place in the ANSI code page.
using CharacterFits = std::function<bool(std::string_view character)>;

// The length of the well-formed UTF-8 character at the start of `text`
// (no overlong form, no surrogate, nothing past U+10FFFF); 0 for none.
std::size_t Utf8CharacterLength(std::string_view text);
// The column of the byte at `at` in a line.
std::size_t ColumnOf(std::string_view line, std::size_t at);

// What is wrong with a text, and the column where it stands (0 when no one
// character is to blame): the caller names the place, as its reader wants it.
struct TextFault {
  std::size_t column = 0;
  std::string why;
};

// The first byte that is no UTF-8 or a NUL; nullopt when the text is clean.
std::optional<TextFault> EncodingProblem(std::string_view text);
// Why the character at `at` of `line` cannot be given on ("the character
// U+20AC has no place in the ANSI code page 1252, ..."); nullopt when it fits.
std::optional<TextFault> UnfitCharacter(std::string_view line, std::size_t at, const CharacterFits& fits);
// Both checks over a whole text, such as a command-line argument.
std::optional<TextFault> TextProblem(std::string_view text, const CharacterFits& fits);

}  // namespace tavlek::cli
