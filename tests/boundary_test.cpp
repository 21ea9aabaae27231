// The set-up call, the guard that every operation applies, and the small exports.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "library_fixture.h"

namespace tavlek::testing {
namespace {

using BoundaryTest = LibraryTest;

struct GuardedCall {
  const char* name;
  std::function<std::int32_t()> call;
};

std::vector<GuardedCall> EveryGuardedOperation() {
  static char hotkey[] = "CTRL+ALT+F5";
  static char name[64] = "untouched";
  return {
      {"TavlekCreateGroupEx", [] { return TavlekCreateGroupEx(1, "Games", ""); }},
      {"TavlekDeleteGroup", [] { return TavlekDeleteGroup(1, "Games"); }},
      {"TavlekGetGroupNames start", [] { return TavlekGetGroupNames(1, name, 1); }},
      {"TavlekGetGroupNames next", [] { return TavlekGetGroupNames(1, name, 0); }},
      {"TavlekShow", [] { return TavlekShow(1, "Games", 1); }},
      {"TavlekAddItemEx",
       [] { return TavlekAddItemEx(1, "Games", "Run", "C:\\RUN.EXE", "C:\\", "", 0, hotkey, 1, 0); }},
      {"TavlekReplaceItem",
       [] { return TavlekReplaceItem(1, "Games", "Run", "Go", "C:\\GO.EXE", "C:\\", "", 0, hotkey, 1, 0); }},
      {"TavlekDeleteItem", [] { return TavlekDeleteItem(1, "Games", "Run", 0); }},
  };
}

TEST_F(BoundaryTest, EveryOperationBeforeSetupReturnsZeroAndCallsNoHostService) {
  for (const GuardedCall& operation : EveryGuardedOperation()) {
    SCOPED_TRACE(operation.name);
    EXPECT_EQ(operation.call(), 0);
    EXPECT_TRUE(host.calls.empty()) << host.calls.front();
  }
  EXPECT_FALSE(folders::State().resolved);
}

TEST_F(BoundaryTest, GroupTypeIsRefusedBeforeSetupAndStoredAsAFlagAfter) {
  EXPECT_EQ(TavlekDefGroupType(0), 0);
  EXPECT_EQ(boundary::SetUp().group_type, 1);
  Bind();
  const struct {
    std::int32_t given;
    std::int32_t stored;
  } cases[] = {{0, 0}, {7, 1}, {-1, 1}, {0, 0}, {1, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    EXPECT_EQ(TavlekDefGroupType(c.given), 1);
    EXPECT_EQ(boundary::SetUp().group_type, c.stored);
  }
  EXPECT_FALSE(folders::State().resolved) << "the group type does not resolve the Programs folder";
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(BoundaryTest, GroupItemNamesAndWepAnswerTheSameBeforeAndAfterSetup) {
  EXPECT_EQ(TavlekGetGroupItemNames(1, 2, 3), 0);
  EXPECT_EQ(WEP(0), 1);
  Bind();
  EXPECT_EQ(TavlekGetGroupItemNames(1, 2, 3), 0);
  EXPECT_EQ(WEP(99), 1);
  EXPECT_TRUE(host.calls.empty());
}

TEST_F(BoundaryTest, SetupWithANullTableIsRefusedAndChangesNothing) {
  EXPECT_EQ(TavlekSetup(nullptr, 1), 0);
  EXPECT_FALSE(boundary::SetUp().done);
  EXPECT_EQ(folders::State().use_registry, 0);
  EXPECT_EQ(TavlekCreateGroupEx(0, "Games", ""), 0);
}

TEST_F(BoundaryTest, SetupCopiesTheTableSoTheHostsCopyMayGoAway) {
  {
    TavlekHostServices temporary = host.table();
    ASSERT_EQ(TavlekSetup(&temporary, 0), 1);
    temporary = TavlekHostServices{};  // the host's table is gone
  }
  TavlekCreateGroupEx(0, "Games", "");
  EXPECT_TRUE(host.WasCalled("SetTrailingBackslash")) << "the copy's routines answer";
}

std::vector<std::string>* second_table_log = nullptr;
std::int32_t TAVLEK_CALL SecondTableBackslash(char* path, std::int32_t) {
  second_table_log->push_back(path);
  std::strcat(path, "\\");
  return 1;
}

TEST_F(BoundaryTest, ASecondSetupReplacesTheTableForEveryLaterCall) {
  Bind();
  std::vector<std::string> seen;
  second_table_log = &seen;
  TavlekHostServices second = host.table();
  second.SetTrailingBackslash = &SecondTableBackslash;
  ASSERT_EQ(TavlekSetup(&second, 0), 1);
  TavlekCreateGroupEx(0, "Games", "");
  EXPECT_FALSE(seen.empty()) << "the Programs folder was resolved through the first table";
  EXPECT_FALSE(host.WasCalled("SetTrailingBackslash"));
}

}  // namespace
}  // namespace tavlek::testing
