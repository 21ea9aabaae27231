// What a pass of menu watch hands its sync: the paths that changed, none
// below another, a long list as its folders; and the one word that carries
// them whole through any code page.
#include <gtest/gtest.h>

#include "watch/sync_part.h"

namespace tavlek::cli::watch {
namespace {

using Paths = std::vector<std::string>;

TEST(HostSyncPart, APathBelowAnotherIsHeldByIt) {
  ChangedPaths paths;
  for (const char* path : {"A/x.lnk", "A b/y.lnk", "A-c", "A/Deep/z.lnk", "A", "A/later.lnk", "B/Deep/Deeper"}) {
    paths.Add(path);
  }
  paths.Add("B/Deep");
  // "A b" and "A-c" sort between "A" and "A/...": neither is held by "A".
  EXPECT_EQ(paths.AtMost(100), (Paths{"A", "A b/y.lnk", "A-c", "B/Deep"}));
}

TEST(HostSyncPart, ALongListIsItsFoldersUntilOnlyTheWholeMenuIsLeft) {
  ChangedPaths paths;
  for (const char* path : {"S/1.lnk", "S/2.lnk", "S/Deep/3.lnk", "T/Deep/4.lnk"}) paths.Add(path);
  EXPECT_EQ(paths.AtMost(4), (Paths{"S/1.lnk", "S/2.lnk", "S/Deep/3.lnk", "T/Deep/4.lnk"}));
  EXPECT_EQ(paths.AtMost(3), (Paths{"S", "T/Deep"}));
  EXPECT_EQ(paths.AtMost(2), (Paths{"S", "T/Deep"}));
  EXPECT_EQ(paths.AtMost(1), std::nullopt);
}

TEST(HostSyncPart, TheArgumentCarriesAnyNameWholeAndNothingOutOfTheFolder) {
  const Paths names = {"Caf\xC3\xA9 & 100%/a|b.lnk", "Tools/x.lnk", "\xE6\x97\xA5\xE6\x9C\xAC"};
  const std::string argument = PartArgument(names);
  for (const char c : argument) EXPECT_TRUE(c >= ' ' && c <= '~') << argument;
  EXPECT_EQ(PartOfArgument(argument), names);
  for (const char* refused : {"../Outside", "A/../../B", "A//B", "/A", "A/", "", "%4", "%zz", "A\\B", "A|"}) {
    EXPECT_EQ(PartOfArgument(refused), std::nullopt) << refused;
  }
  EXPECT_EQ(PartOfArgument("A..B/.x"), (Paths{"A..B/.x"}));
}

}  // namespace
}  // namespace tavlek::cli::watch
