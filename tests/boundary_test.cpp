// The set-up call, the guard that every operation applies, and the small exports.
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "fake_shell_link.h"
#include "library_fixture.h"
#include "scratch_folder.h"

namespace tavlek::testing {
namespace {

using BoundaryTest = LibraryTest;

// One operation with its arguments already chosen. The name labels a failure, and the group's path
// is passed in at call time because the scratch folder is made by the test.
struct GuardedCall {
  const char* name;
  std::function<std::int32_t(const std::string& group)> call;
};

// Each operation on a group that exists, holding a link "Run.lnk".
std::vector<GuardedCall> EveryGuardedOperation() {
  // Static, so the lambdas can use both arrays without capturing them and the arrays outlive this
  // function: the calls are made only after it has returned.
  static char hotkey[] = "CTRL+ALT+F5";
  static char name[64] = "untouched";
  return {
      {"TavlekCreateGroupEx", [](const std::string& g) { return TavlekCreateGroupEx(1, (g + "\\New").c_str(), ""); }},
      {"TavlekDeleteGroup", [](const std::string& g) { return TavlekDeleteGroup(1, g.c_str()); }},
      {"TavlekGetGroupNames start", [](const std::string&) { return TavlekGetGroupNames(1, name, 1); }},
      {"TavlekGetGroupNames next", [](const std::string&) { return TavlekGetGroupNames(1, name, 0); }},
      {"TavlekShow", [](const std::string& g) { return TavlekShow(1, g.c_str(), 1); }},
      {"TavlekAddItemEx",
       [](const std::string& g) {
         // Aims at a group that does not exist, so a call that slipped past the guard could show
         // up as a new folder "New", which the test looks for.
         return TavlekAddItemEx(1, (g + "\\New").c_str(), "Run2", "C:\\RUN.EXE", "C:\\", "", 0, hotkey, 1, 0);
       }},
      {"TavlekReplaceItem",
       [](const std::string& g) {
         return TavlekReplaceItem(1, g.c_str(), "Run", "Go", "C:\\GO.EXE", "C:\\", "", 0, hotkey, 1, 0);
       }},
      {"TavlekDeleteItem", [](const std::string& g) { return TavlekDeleteItem(1, g.c_str(), "Run", 0); }},
  };
}

// Before set-up nothing is asked of the host, no link object is made, no
// folder or file is made, changed or removed, and nothing is resolved.
TEST_F(BoundaryTest, EveryOperationBeforeSetupReturnsZeroAndTouchesNothing) {
  ScratchFolder scratch;
  ASSERT_TRUE(scratch.MakeFolder("Games"));
  ASSERT_TRUE(scratch.WriteFile("Games\\Run.lnk", "link bytes"));
  FakeShellLinks links;
  // All the operations share one folder and one set of fakes. This works because a refused call
  // must leave both as they were, so the same expectations hold after each one.
  for (const GuardedCall& operation : EveryGuardedOperation()) {
    SCOPED_TRACE(operation.name);
    EXPECT_EQ(operation.call(scratch.Path("Games")), 0);
    // The message is evaluated only when the expectation fails, so front() is not reached on an
    // empty list.
    EXPECT_TRUE(host.calls.empty()) << host.calls.front();
    EXPECT_EQ(links.objects_created(), 0);
    // Names gives the top level only, which is why the inside of "Games" is checked separately
    // below. The link's bytes are compared because a replacement could keep the file and change
    // its content.
    EXPECT_EQ(scratch.Names(), std::vector<std::string>{"Games"});
    EXPECT_EQ(scratch.ReadFile("Games\\Run.lnk"), "link bytes");
    EXPECT_FALSE(scratch.Exists("Games\\New"));
    EXPECT_FALSE(scratch.Exists("Games\\Go.lnk"));
  }
  EXPECT_FALSE(folders::State().resolved);
}

TEST_F(BoundaryTest, GroupTypeIsRefusedBeforeSetupAndStoredAsAFlagAfter) {
  EXPECT_EQ(TavlekDefGroupType(0), 0);
  // The refused 0 was not stored: the flag still has its starting value of 1.
  EXPECT_EQ(boundary::SetUp().group_type, 1);
  Bind();
  const struct {
    std::int32_t given;
    std::int32_t stored;
  } cases[] = {{0, 0}, {7, 1}, {-1, 1}, {0, 0}, {1, 1}};
  // Any value other than 0 is stored as 1, so 7 and -1 both read back as 1. The call returns 1
  // even when 0 is stored: the result means accepted, not the flag. The second 0 row shows that a
  // set flag can be cleared again.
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
  // The 1 passed with the null table was not kept either.
  EXPECT_EQ(folders::State().use_registry, 0);
  EXPECT_EQ(TavlekCreateGroupEx(0, "Games", ""), 0);
}

TEST_F(BoundaryTest, SetupCopiesTheTableSoTheHostsCopyMayGoAway) {
  {
    TavlekHostServices temporary = host.table();
    ASSERT_EQ(TavlekSetup(&temporary, 0), 1);
    // Clearing the table before its scope ends makes a library that kept only the pointer find
    // null routines here, instead of old values that still happen to work.
    temporary = TavlekHostServices{};  // the host's table is gone
  }
  // The result is ignored: the call is made only because it resolves the Programs folder, which
  // needs the host's backslash routine.
  TavlekCreateGroupEx(0, "Games", "");
  EXPECT_TRUE(host.WasCalled("SetTrailingBackslash")) << "the copy's routines answer";
}

// The routine in the table is a plain function pointer and carries no context, so it finds its log
// through this pointer. The test must set it before the library can call the routine.
std::vector<std::string>* second_table_log = nullptr;
std::int32_t TAVLEK_CALL SecondTableBackslash(char* path, std::int32_t) {
  // Logged before the backslash is added, so the log holds the path as the library passed it.
  second_table_log->push_back(path);
  std::strcat(path, "\\");
  return 1;
}

TEST_F(BoundaryTest, ASecondSetupReplacesTheTableForEveryLaterCall) {
  Bind();
  std::vector<std::string> seen;
  second_table_log = &seen;
  TavlekHostServices second = host.table();
  // Only this routine differs from the first table, so the log shows which table answered.
  second.SetTrailingBackslash = &SecondTableBackslash;
  ASSERT_EQ(TavlekSetup(&second, 0), 1);
  TavlekCreateGroupEx(0, "Games", "");
  EXPECT_FALSE(seen.empty()) << "the Programs folder was resolved through the first table";
  EXPECT_FALSE(host.WasCalled("SetTrailingBackslash"));
}

}  // namespace
}  // namespace tavlek::testing
