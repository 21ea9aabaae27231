#include "command/near_names.h"

#include <algorithm>
#include <cstddef>

#include "command/command.h"

namespace tavlek::cli {
namespace {

constexpr std::size_t kMostEdits = 2;

// The optimal string alignment distance: Levenshtein's, with a swap of two
// neighbours as one edit ("add-itme").
std::size_t EditDistance(const std::string& a, const std::string& b) {
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  std::vector<std::vector<std::size_t>> d(n + 1, std::vector<std::size_t>(m + 1));
  for (std::size_t i = 0; i <= n; ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= m; ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= n; ++i) {
    for (std::size_t j = 1; j <= m; ++j) {
      const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
      if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  }
  return d[n][m];
}

}  // namespace

std::optional<std::string> NearestName(const std::string& word, const std::vector<std::string>& names,
                                       const NameFolding& fold) {
  const auto folded = [&](const std::string& text) { return fold ? fold(text) : text; };
  const std::string typed = folded(word);
  // No command or file name is longer: no table of distances for such a word.
  if (typed.size() > 255) return std::nullopt;
  std::optional<std::string> nearest;
  std::size_t best = std::min(kMostEdits + 1, (typed.size() + 1) / 2);  // the first distance not close
  for (const std::string& name : names) {
    const std::string candidate = folded(name);
    if (candidate.size() > typed.size() + kMostEdits || candidate.size() + kMostEdits < typed.size()) continue;
    const std::size_t distance = EditDistance(typed, candidate);
    if (distance == 0) return std::nullopt;  // the word names this one: nothing was mistyped
    if (distance < best) {
      best = distance;
      nearest = name;
    }
  }
  return nearest;
}

std::string DidYouMean(const std::string& word, const std::vector<std::string>& names, const NameFolding& fold) {
  const auto nearest = NearestName(word, names, fold);
  return nearest ? " (did you mean " + Quoted(*nearest) + "?)" : "";
}

}  // namespace tavlek::cli
