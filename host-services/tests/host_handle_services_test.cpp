// The string-list, listing and scratch slots, as the group walk uses them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host-services/host_table.h"
#include "host_scratch.h"

namespace tavlek::cli {
namespace {

// Built on first use and then shared by the tests and helpers here, so that a handle made in one
// call is used through the same table in the next.
const TavlekHostServices& Table() {
  static const TavlekHostServices table = MakeHostTable();
  return table;
}

// Reads the current entry before advancing, since after a rewind the first entry is already
// current. The null check covers the empty list. Afterwards the last entry is current, which the
// string list test relies on.
std::vector<std::string> WalkList(TavlekHandle list) {
  std::vector<std::string> seen;
  Table().StringListRewind(list);
  do {
    const char* current = Table().StringListCurrent(list);
    if (current == nullptr) break;
    seen.emplace_back(current);
  } while (Table().StringListAdvance(list) != 0);
  return seen;
}

// Collects the names a pattern yields. The listing needs a live scratch block, so that is made
// first and released after the listing is closed. If opening fails the result is empty, the same
// as for no match.
std::vector<std::string> Listed(const std::string& pattern, std::int32_t kind = 4) {
  const TavlekHandle scratch = Table().ScratchCreate(20000, 0x1003);
  std::vector<std::string> names;
  const TavlekHandle listing = Table().ListingOpen(scratch, pattern.c_str(), kind);
  if (listing != 0) {
    char entry[TAVLEK_LISTING_BUFFER];
    for (const char* name = Table().ListingFirst(listing, entry); name != nullptr;
         name = Table().ListingNext(listing, entry)) {
      // Copied at once, because the next call gets the same entry buffer and may overwrite the
      // name.
      names.emplace_back(name);
    }
    Table().ListingClose(listing);
  }
  Table().ScratchRelease(scratch);
  return names;
}

TEST(HostStringLists, KeepCopiesInOrderAndReportTheirEnd) {
  const TavlekHandle list = Table().StringListCreate(0);
  ASSERT_NE(list, 0);
  EXPECT_EQ(Table().StringListCurrent(list), nullptr) << "an empty list has no current entry";
  EXPECT_EQ(Table().StringListAdvance(list), 0);
  // The buffer is overwritten between two appends. A list that kept the pointer would show Games
  // three times instead of Accessories first.
  char reused[16] = "Accessories";
  ASSERT_EQ(Table().StringListAppend(list, reused), 1);
  std::snprintf(reused, sizeof reused, "Games");
  ASSERT_EQ(Table().StringListAppend(list, reused), 1);
  ASSERT_EQ(Table().StringListAppend(list, "Games"), 1) << "duplicates are kept";
  EXPECT_EQ(WalkList(list), (std::vector<std::string>{"Accessories", "Games", "Games"}));
  // WalkList has left the list at its end. Advancing there answers 0 and does not step past the
  // last entry, so Games can still be read.
  EXPECT_EQ(Table().StringListAdvance(list), 0) << "the last entry stays current";
  EXPECT_STREQ(Table().StringListCurrent(list), "Games");
  EXPECT_EQ(Table().StringListDestroy(list), 1);
  EXPECT_EQ(Table().StringListAppend(list, "x"), 0) << "a destroyed list is gone";
  EXPECT_EQ(Table().StringListCurrent(list), nullptr);
  EXPECT_EQ(Table().StringListDestroy(list), 0);
}

TEST(HostStringLists, HandlesOfOneKindAreRefusedAsAnother) {
  // A live handle of the wrong kind must fail like the handle 0. The null buffer for ListingFirst
  // is never written to, as the handle is turned down.
  const TavlekHandle scratch = Table().ScratchCreate(64, 0);
  ASSERT_NE(scratch, 0);
  EXPECT_EQ(Table().StringListAppend(scratch, "x"), 0);
  EXPECT_EQ(Table().ListingFirst(scratch, nullptr), nullptr);
  EXPECT_EQ(Table().StringListAppend(0, "x"), 0);
  EXPECT_EQ(Table().ScratchRelease(scratch), 1);
  EXPECT_EQ(Table().ScratchRelease(scratch), 0);
  EXPECT_EQ(Table().ScratchCreate(0, 0), 0);
  EXPECT_EQ(Table().ScratchCreate(-1, 0), 0);
}

TEST(HostListings, KindFourListsFoldersOnlyDotsFirstThenByName) {
  testing::ScratchSpace space;
  // The names mix letter cases to show that sorting ignores case: beta comes before Beta two, and
  // zeta last although it is made first. The two files that follow must not be listed.
  for (const char* folder : {"zeta", "Alpha", "beta", "Beta two", ".Startup"}) ASSERT_TRUE(space.MakeFolder(folder));
  ASSERT_TRUE(space.WriteFile("readme.txt"));
  ASSERT_TRUE(space.WriteFile("Alpha\\inner.lnk"));
  EXPECT_EQ(Listed(space.Path("*.*")),
            (std::vector<std::string>{".", "..", ".Startup", "Alpha", "beta", "Beta two", "zeta"}));
  // Matching ignores case as well, so b* finds Beta two; ? stands for exactly one character, so
  // ?eta leaves Beta two out.
  EXPECT_EQ(Listed(space.Path("b*")), (std::vector<std::string>{"beta", "Beta two"}));
  EXPECT_EQ(Listed(space.Path("?eta")), (std::vector<std::string>{"beta", "zeta"}));
  EXPECT_TRUE(Listed(space.Path("*.*"), /*kind=*/1).empty()) << "only kind 4 is known";
  EXPECT_TRUE(Listed(space.Path("missing\\*.*")).empty());
}

TEST(HostListings, OpeningNeedsALiveScratchBlock) {
  testing::ScratchSpace space;
  EXPECT_EQ(Table().ListingOpen(0, space.Path("*.*").c_str(), 4), 0);
  const TavlekHandle scratch = Table().ScratchCreate(20000, 0x1003);
  // Released before use: the handle was valid once, but opening must fail just as it does with 0.
  Table().ScratchRelease(scratch);
  EXPECT_EQ(Table().ListingOpen(scratch, space.Path("*.*").c_str(), 4), 0);
}

}  // namespace
}  // namespace tavlek::cli
