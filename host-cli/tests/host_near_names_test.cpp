// "Did you mean": which name is near enough to a mistyped one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/near_names.h"

namespace tavlek::cli {
namespace {

std::string UpperAscii(const std::string& text) {
  std::string upper = text;
  for (char& c : upper) c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  return upper;
}

TEST(NearNames, TheNearestCloseNameOrNone) {
  const std::vector<std::string> commands = {"add-item", "delete-item", "delete-group", "groups", "show", "tree"};
  const struct {
    std::string word;
    std::string nearest;  // "" for none
  } cases[] = {
      {"add-itme", "add-item"},         // two neighbours swapped
      {"additem", "add-item"},          // one left out
      {"add-items", "add-item"},        // one put in
      {"delete-grop", "delete-group"},  // nearer to this one than to delete-item
      {"grups", "groups"},
      {"shwo", "show"},
      {"tre", "tree"},
      {"dlete-itm", "delete-item"},  // two edits in a long word
      {"sh", ""},                    // a word of two letters: no edit is few enough
      {"shoe-item", ""},             // three edits
      {"frobnicate", ""},
      {"show", ""},  // the name itself: nothing was mistyped
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_EQ(NearestName(c.word, commands).value_or(""), c.nearest);
  }
  EXPECT_EQ(DidYouMean("grups", commands), " (did you mean \"groups\"?)");
  EXPECT_EQ(DidYouMean("frob", commands), "");
}

TEST(NearNames, AFoldingComparesNamesWithoutLetterCaseAndGivesTheNameAsItIs) {
  const std::vector<std::string> groups = {"Acme Studio", "Acme Utilities", "Games"};
  EXPECT_EQ(NearestName("acme stdio", groups), std::nullopt) << "without folding, case is a difference";
  EXPECT_EQ(NearestName("acme stdio", groups, &UpperAscii), "Acme Studio");
  EXPECT_EQ(NearestName("GAMES", groups, &UpperAscii), std::nullopt) << "the same name, letter case aside";
  EXPECT_EQ(NearestName("gmaes", groups, &UpperAscii), "Games");
  // Two at the same distance: the first of the list.
  EXPECT_EQ(NearestName("ab", {"abc", "abd"}), std::nullopt);
  EXPECT_EQ(NearestName("abcx", {"abcy", "abcz"}), "abcy");
}

}  // namespace
}  // namespace tavlek::cli
