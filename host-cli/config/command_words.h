// A command line given as one text (--wine, $TAVLEK_WINE) split into its
// words the way a POSIX shell splits it: blanks between words, single quotes
// taken literally, double quotes with \ before $ ` " \ and a line break, a
// backslash outside quotes keeping the next character. No shell is ever run:
// $, `, ;, | and the like are characters of their words.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlek::config {

// The words; nullopt and `why` for an unterminated quote, a final lone
// backslash, or a text of no word at all.
std::optional<std::vector<std::string>> SplitCommandWords(std::string_view text, std::string* why);

}  // namespace tavlek::config
