// Showing a group's folder: the paths asked about, and every way the call is
// refused before anything is shown or started. Showing a real window and
// starting the folder opener are tested per platform.
#include <cstring>
#include <string>
#include <vector>

#include "library_fixture.h"

namespace tavlek::testing {
namespace {

// Checks the order in which TavlekShow can refuse: a path that is too long, a missing folder, a
// show type outside the table, and an unusable command-line form. The recorded host calls tell how
// far a call got before it returned 0.
constexpr char kPrograms[] = "C:\\windows\\Start Menu\\Programs";

class GroupWindowTest : public LibraryTest {
 protected:
  // Every folder exists by default, so a call gets past the existence test; a test can replace
  // this before its own calls.
  GroupWindowTest() {
    host.folder_exists = [](const char*) { return 1; };
  }
};

TEST_F(GroupWindowTest, TheFolderIsAskedAboutWithoutItsFinalBackslash) {
  const struct {
    const char* group;
    std::string folder;
  } cases[] = {
      {"Accessories\\Games", std::string(kPrograms) + "\\Accessories\\Games"},
      {"", kPrograms},
      {"Programs", kPrograms},
      {"PROGRAMS", kPrograms},
      {"C:\\Apps", "C:\\Apps"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    ResetLibraryState();
    BindAndResolve();
    EXPECT_EQ(TavlekShow(0, c.group, 4), 0);  // a refused type: nothing is started
    EXPECT_EQ(host.CallsTo("FolderExists"), std::vector<std::string>{"FolderExists(" + c.folder + ")"});
    EXPECT_EQ(host.CallsTo("LastPathComponent"), std::vector<std::string>{"LastPathComponent(" + c.folder + ")"});
  }
}

TEST_F(GroupWindowTest, AMissingFolderIsRefusedForEveryShowTypeBeforeAnyWindowIsLookedFor) {
  host.folder_exists = [](const char*) { return 0; };
  BindAndResolve();
  // Types 0 and 2 would be refused anyway, but the lookup that precedes the type check must be
  // missing for them too.
  for (const std::int32_t show_type : {1, 3, 5, 6, 9, 0, 2}) {
    SCOPED_TRACE(show_type);
    EXPECT_EQ(TavlekShow(0, "Games", show_type), 0);
  }
  EXPECT_FALSE(host.WasCalled("LastPathComponent"));
  EXPECT_FALSE(host.WasCalled("CommandLineForm"));
}

TEST_F(GroupWindowTest, ShowTypesOutsideTheTableAreRefusedAfterTheFolderTestAndTheLookup) {
  BindAndResolve();
  for (const std::int32_t show_type : {0, 2, 4, 7, 8, 10, 11, -1, -9, 0x7fffffff}) {
    SCOPED_TRACE(show_type);
    host.calls.clear();
    EXPECT_EQ(TavlekShow(0, "Games", show_type), 0);
    EXPECT_TRUE(host.WasCalled("FolderExists"));
    EXPECT_TRUE(host.WasCalled("LastPathComponent"));
    EXPECT_FALSE(host.WasCalled("CommandLineForm")) << "nothing is started";
  }
}

TEST_F(GroupWindowTest, AFolderPathThatWouldNotFitIsRefusedBeforeTheHostIsAsked) {
  BindAndResolve();
  const std::string group(300, 'g');
  EXPECT_EQ(TavlekShow(0, group.c_str(), 1), 0);
  EXPECT_FALSE(host.WasCalled("FolderExists"));
}

TEST_F(GroupWindowTest, ACommandLineFormLeftWithoutItsTerminatorIsNotStarted) {
  // Fills the whole buffer and leaves no zero byte, so reading the result as a string would run
  // past its end. Show type 1 is accepted and the group name matches no open window, which lets
  // the call get as far as asking for this form.
  host.command_line_form = [](char* folder) { std::memset(folder, 'x', TAVLEK_PATH_BUFFER); };
  BindAndResolve();
  EXPECT_EQ(TavlekShow(0, "NoSuchWindowForThisGroup", 1), 0);
  EXPECT_TRUE(host.WasCalled("CommandLineForm"));
}

}  // namespace
}  // namespace tavlek::testing
