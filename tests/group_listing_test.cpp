// Walking the group names: what the walk hands out, how it ends, and that the
// host's listing and scratch block are given back on every way out.
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

#include "folders/programs_folder.h"
#include "library_fixture.h"

namespace tavlek::testing {
namespace {

// Walks the group names through one library call whose mode argument selects start or next. A
// start reads the host's directory listing of the Programs folder into a host string list, closes
// the listing, releases the scratch block and hands out the first name; later calls only move
// along that list. A call returns 1 with a name in the buffer, or 0 with the buffer left alone.
// The list and an ended flag stay in the library between calls, and a new start destroys the old
// list first. The failure tests interrupt a start at several points and check what remains.
constexpr char kUntouched[] = "untouched";
constexpr char kPattern[] = "C:\\windows\\Start Menu\\Programs\\*.*";

// Wraps the call around one buffer that starts out holding kUntouched, so a test can tell a name
// that was copied from a buffer that was not written.
class GroupListingTest : public LibraryTest {
 protected:
  GroupListingTest() { ResetBuffer(); }

  std::int32_t Start() { return TavlekGetGroupNames(0, buffer_, 1); }
  std::int32_t Next(std::int32_t mode = 0) { return TavlekGetGroupNames(0, buffer_, mode); }
  std::string Buffer() const { return buffer_; }
  void ResetBuffer() { std::strcpy(buffer_, kUntouched); }

  // Every name of a walk from its start, in order.
  std::vector<std::string> Walk() {
    std::vector<std::string> names;
    // A failed start and an empty listing both give an empty vector here, so tests that care about
    // the difference call Start themselves.
    for (std::int32_t got = Start(); got == 1; got = Next()) names.push_back(Buffer());
    return names;
  }

  // Applies after failed starts as well: no listing may stay open and no scratch block may stay
  // alive once the call has returned.
  void ExpectListingGivenBack() const {
    EXPECT_EQ(host.open_listings, 0);
    EXPECT_EQ(host.live_scratch_blocks, 0);
  }

 private:
  char buffer_[TAVLEK_LISTING_BUFFER];
};

// A name is left out when it is empty or holds nothing but dots, so "..." goes too. One other
// character is enough to keep it, even the space in ". .". "Before" and "After" show that a
// skipped entry does not end the walk.
TEST_F(GroupListingTest, DotNamesAreLeftOutAndEveryOtherNameKeepsItsPlace) {
  const struct {
    const char* name;
    bool listed;
  } cases[] = {
      {"", false},        {".", false},  {"..", false}, {"...", false},
      {".Startup", true}, {"a.b", true}, {"a.", true},  {". .", true},
  };
  BindAndResolve();
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("name \"") + c.name + "\"");
    host.listing_entries = {"Before", c.name, "After"};
    const std::vector<std::string> expected =
        c.listed ? std::vector<std::string>{"Before", c.name, "After"} : std::vector<std::string>{"Before", "After"};
    EXPECT_EQ(Walk(), expected);
  }
}

TEST_F(GroupListingTest, NamesComeInTheListingsOrderWithCaseAndDuplicatesKept) {
  BindAndResolve();
  host.listing_entries = {"Zeta", ".", "alpha", "Games", "..", "games", "Games"};
  EXPECT_EQ(Walk(), (std::vector<std::string>{"Zeta", "alpha", "Games", "games", "Games"}));
}

TEST_F(GroupListingTest, StartListsTheProgramsFolderAndGivesTheListingBackBeforeHandingOut) {
  BindAndResolve();
  host.listing_entries = {".", "Games"};
  ASSERT_EQ(Start(), 1);
  // The handles are 100 for the string list, 7 for the scratch block and 5 for the listing.
  // ListingFirst yields ".", which is skipped without an append; the first ListingNext yields
  // "Games", and the second finds the end. The list is advanced right after its entry is read, so
  // the library is already at the following name when the call returns.
  EXPECT_EQ(host.calls, (std::vector<std::string>{
                            "StringListCreate(0)",
                            "SetTrailingBackslash(C:\\windows\\Start Menu\\Programs\\, 1)",
                            "ScratchCreate(20000, 4099)",
                            std::string("ListingOpen(7, ") + kPattern + ", 4)",
                            "ListingFirst(5)",
                            "ListingNext(5)",
                            "StringListAppend(100, Games)",
                            "ListingNext(5)",
                            "ListingClose(5)",
                            "ScratchRelease(7)",
                            "StringListRewind(100)",
                            "StringListCurrent(100)",
                            "StringListAdvance(100)",
                        }));
  ExpectListingGivenBack();
}

TEST_F(GroupListingTest, NextCallsHandOutTheRestThenReportTheEndAndLeaveTheBufferAlone) {
  BindAndResolve();
  host.listing_entries = {"A", "B", "C"};
  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(Buffer(), "A");
  host.listing_entries = {"X"};  // the walk goes on over the names of its start
  host.calls.clear();
  ASSERT_EQ(Next(), 1);
  EXPECT_EQ(Buffer(), "B");
  ASSERT_EQ(Next(), 1);
  EXPECT_EQ(Buffer(), "C");
  // Repeated calls show that the end is lasting: a further next call neither starts over nor hands
  // out the last name again.
  for (int attempt = 0; attempt < 3; ++attempt) {
    SCOPED_TRACE(attempt);
    ResetBuffer();
    EXPECT_EQ(Next(), 0);
    EXPECT_EQ(Buffer(), kUntouched);
  }
  EXPECT_FALSE(host.WasCalled("ListingOpen")) << "next calls do no listing";
  // The finished list is destroyed by the next start, not by the call that reports the end.
  EXPECT_FALSE(host.WasCalled("StringListDestroy")) << "the end of a walk keeps the list";
}

TEST_F(GroupListingTest, EveryModeOtherThanOneMeansNext) {
  BindAndResolve();
  for (const std::int32_t mode : {0, 2, -1}) {
    SCOPED_TRACE(mode);
    host.listing_entries = {"A", "B"};
    // Each start also has to clear the ended flag that the previous mode's walk left behind, or
    // the next call would return 0 at once.
    ASSERT_EQ(Start(), 1);
    ASSERT_EQ(Next(mode), 1);
    EXPECT_EQ(Buffer(), "B");
    EXPECT_EQ(Next(mode), 0);
  }
}

TEST_F(GroupListingTest, ASingleGroupEndsTheWalkAtOnce) {
  BindAndResolve();
  host.listing_entries = {"..", "Only", "."};
  ASSERT_EQ(Start(), 1);
  EXPECT_EQ(Buffer(), "Only");
  ResetBuffer();
  EXPECT_EQ(Next(), 0);
  EXPECT_EQ(Buffer(), kUntouched);
}

TEST_F(GroupListingTest, NextBeforeAnyStartFindsNoList) {
  BindAndResolve();
  host.listing_entries = {"A"};
  EXPECT_EQ(Next(), 0);
  EXPECT_EQ(Next(2), 0);
  EXPECT_EQ(Buffer(), kUntouched);
  // Without a list the call returns before it reaches any host service.
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(GroupListingTest, AStartMidWalkDestroysTheOldListAndBeginsAgain) {
  BindAndResolve();
  host.listing_entries = {"A", "B", "C"};
  ASSERT_EQ(Start(), 1);
  ASSERT_EQ(Next(), 1);
  // The handle must be read before the new start, which replaces it in the walk state.
  const TavlekHandle old_list = groups::WalkState().list;
  host.listing_entries = {"X", "Y"};
  EXPECT_EQ(Walk(), (std::vector<std::string>{"X", "Y"}));
  // Exactly one list is destroyed, the interrupted one. The second walk's own list is still held
  // after its end.
  EXPECT_EQ(host.destroyed_lists, std::vector<TavlekHandle>{old_list});
  EXPECT_EQ(host.CallsTo("ListingOpen").size(), 2u);
  ExpectListingGivenBack();
}

TEST_F(GroupListingTest, AListingOfDotNamesOnlyCopiesNothingAndEndsTheWalk) {
  BindAndResolve();
  host.listing_entries = {".", ".."};
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(Buffer(), kUntouched);
  EXPECT_FALSE(host.WasCalled("StringListCurrent")) << "an empty list has no text to copy";
  EXPECT_EQ(Next(), 0);
  EXPECT_EQ(Buffer(), kUntouched);
  ExpectListingGivenBack();
}

TEST_F(GroupListingTest, AHostWithNoTextForTheCurrentEntryGetsNothingCopied) {
  BindAndResolve();
  host.listing_entries = {"A", "B"};
  // The list itself is filled as usual; only reading the current entry fails. The null must be
  // noticed before the copy into the caller's buffer.
  host.string_list_current_override = [](TavlekHandle) -> const char* { return nullptr; };
  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(Buffer(), kUntouched);
  EXPECT_EQ(Next(), 0);
  EXPECT_EQ(Buffer(), kUntouched);
}

TEST_F(GroupListingTest, APatternThatWouldNotFitOrNoUsableProgramsFolderFailsBeforeAnythingIsListed) {
  const struct {
    std::size_t registry_value_length;  // the Programs folder gets a backslash more
    std::int32_t result;
  } cases[] = {{259, 1}, {260, 0}, {261, 0}};  // 263 and 264 characters of pattern; no folder
  // With 259, the value and its backslash make 260 characters and "*.*" brings the pattern to 263,
  // which fits. With 260 the pattern has 264 and is refused. With 261 there is no usable folder to
  // build a pattern from.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.registry_value_length);
    ResetLibraryState();
    const std::string value = "C:\\" + std::string(c.registry_value_length - 3, 'p');
    // Has to be in place before BindAndResolve, because resolving is what reads the registry
    // value.
    host.read_registry_string = [value](char* out) {
      std::strcpy(out, value.c_str());
      return 1;
    };
    host.listing_entries = {"Games"};
    BindAndResolve(1);
    ResetBuffer();
    EXPECT_EQ(Start(), c.result);
    EXPECT_EQ(Buffer(), c.result == 1 ? "Games" : kUntouched);
    EXPECT_EQ(host.WasCalled("ScratchCreate"), c.result == 1);
    ExpectListingGivenBack();
  }
}

// One way the host can fail a start call, and how the call then ends.
struct HostFailure {
  const char* what;
  std::function<void(FakeHost&)> arrange;
  std::vector<std::string> last_calls;
  bool new_list_kept;                   // GroupList is the new list afterwards
  std::vector<std::string> list_holds;  // and holds the names appended so far
};

// GoogleTest finds this by argument-dependent lookup and uses it to print the parameter; without
// it the struct would appear as raw bytes.
void PrintTo(const HostFailure& failure, std::ostream* out) {
  *out << failure.what;
}

// List 100 belongs to the earlier, successful start, so the failing start works on 101. The old
// list is destroyed before the new one is created, which is why a failed creation leaves no list
// at all. In the last case "A" is accepted and "B" refused, so the new list keeps just "A".
std::vector<HostFailure> HostFailures() {
  return {
      {"list creation",
       [](FakeHost& host) { host.string_list_create = [] { return TavlekHandle{0}; }; },
       {"StringListDestroy(100)", "StringListCreate(0)"},
       false,
       {}},
      {"listing open",
       [](FakeHost& host) { host.listing_open = [](const char*) { return TavlekHandle{0}; }; },
       {std::string("ListingOpen(7, ") + kPattern + ", 4)", "ScratchRelease(7)"},
       true,
       {}},
      {"append of the second name",
       [](FakeHost& host) { host.string_list_append = [](const std::string& name) { return name == "B" ? 0 : 1; }; },
       {"StringListAppend(101, B)", "ListingClose(5)", "ScratchRelease(7)"},
       true,
       {"A"}},
  };
}

// The base already derives from the GoogleTest test class, so only the parameter interface is
// added; TestWithParam would bring in a second test base.
class GroupListingFailureTest : public GroupListingTest,
                                public ::testing::WithParamInterface<std::tuple<HostFailure, bool>> {};

TEST_P(GroupListingFailureTest, FailsTheStartAndGivesBackWhatWasTaken) {
  const HostFailure& failure = std::get<0>(GetParam());
  const bool earlier_walk_ended = std::get<1>(GetParam());
  BindAndResolve();
  host.listing_entries = {"A", "B", "C"};
  ASSERT_EQ(Start(), 1);
  if (earlier_walk_ended) {
    while (Next() == 1) {
    }
  }
  ResetBuffer();
  // Arranged only after the first start, which has to succeed so that there is an old list to
  // lose.
  failure.arrange(host);
  host.calls.clear();

  EXPECT_EQ(Start(), 0);
  EXPECT_EQ(Buffer(), kUntouched);
  // Stops the test here when there are too few calls, because the subtraction below would
  // otherwise step before the beginning of the vector.
  ASSERT_GE(host.calls.size(), failure.last_calls.size());
  EXPECT_EQ(std::vector<std::string>(host.calls.end() - static_cast<std::ptrdiff_t>(failure.last_calls.size()),
                                     host.calls.end()),
            failure.last_calls);
  ExpectListingGivenBack();
  EXPECT_EQ(host.destroyed_lists, std::vector<TavlekHandle>{100}) << "the old list is gone";
  // Rewinding belongs to a completed listing, so a start that failed must never get that far.
  EXPECT_FALSE(host.WasCalled("StringListRewind"));
  if (failure.new_list_kept) {
    EXPECT_EQ(groups::WalkState().list, 101);
    EXPECT_EQ(host.lists[101].entries, failure.list_holds);
    // The flag is true after the drained walk and false in the middle of one. A failed start
    // leaves either value as it was, even though the list is new.
    EXPECT_EQ(groups::WalkState().ended, earlier_walk_ended) << "the flag keeps its earlier value";
  } else {
    EXPECT_EQ(groups::WalkState().list, 0);
    EXPECT_EQ(Next(), 0);
    EXPECT_EQ(Buffer(), kUntouched);
  }
}

// Combines three failures with both walk states, six tests in all.
INSTANTIATE_TEST_SUITE_P(EachFailure, GroupListingFailureTest,
                         ::testing::Combine(::testing::ValuesIn(HostFailures()), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<HostFailure, bool>>& info) {
                           std::string name = std::get<0>(info.param).what;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "listing open" becomes "listing_open_MidWalk".
                           for (char& c : name) {
                             if (c == ' ') c = '_';
                           }
                           return name + (std::get<1>(info.param) ? "_AfterAnEndedWalk" : "_MidWalk");
                         });

}  // namespace
}  // namespace tavlek::testing
