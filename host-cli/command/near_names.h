// "Did you mean ...?": the name nearest to one that names nothing, for a
// mistyped command or group.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace tavlek::cli {

// How two names are compared: each is folded first (upper-cased, for names
// that ignore case); nullptr compares them as they are.
using NameFolding = std::function<std::string(const std::string&)>;

// The first of `names` nearest to `word` by edit distance (a character put
// in, left out, changed, or two neighbours swapped), when it is close: at
// most two edits, and fewer than half of the word's characters. nullopt when
// none is, and for `word` itself.
std::optional<std::string> NearestName(const std::string& word, const std::vector<std::string>& names,
                                       const NameFolding& fold = nullptr);
// " (did you mean "NAME"?)" for the nearest name; "" when none is close.
std::string DidYouMean(const std::string& word, const std::vector<std::string>& names,
                       const NameFolding& fold = nullptr);

}  // namespace tavlek::cli
