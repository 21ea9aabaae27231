// Creating and deleting groups, as the host sees it: the folder services asked,
// in order, with what, and the results and events that come back.
#include <string>
#include <vector>

#include "library_fixture.h"

namespace tavlek::testing {
namespace {

// Runs group creation and deletion against a fake host that records calls as text, then compares
// those records with expected lists. Creation sets host option 1 to 0 around the first existence
// test and the creation itself, puts the old value back, and reports an event only for a folder
// that was not there before. Deletion asks a veto on the caller's text first, and one on the
// folder path only when the folder has contents. The two fixtures bind the library and resolve the
// Programs folder before each test, so the call lists begin at the operation itself.
#define PROGRAMS "C:\\windows\\Start Menu\\Programs\\"

// The calls of a group operation without those that only compose its path.
std::vector<std::string> FolderCalls(const FakeHost& host) {
  std::vector<std::string> kept;
  for (const std::string& call : host.calls) {
    // The service name is the text before the first parenthesis, so "FolderExists(C:\Apps\)" is
    // compared as "FolderExists". A record without a parenthesis would be taken whole, because
    // find then gives npos.
    const std::string name = call.substr(0, call.find('('));
    if (name != "HasDrive" && name != "SetTrailingBackslash" && name != "JoinPath" && name != "FileExtension") {
      kept.push_back(call);
    }
  }
  return kept;
}

using Calls = std::vector<std::string>;

// Scripts the host's answers and notes option 1 each time one is asked for, which shows whether
// the option was still changed or already put back at that moment.
class GroupCreationTest : public LibraryTest {
 protected:
  void SetUp() override {
    BindAndResolve();
    // Must differ from the 0 that creation sets, or a missing restore would go unnoticed.
    host.options[1] = 5;  // whatever the host had before
  }
  // The option's value at each existence test and creation, in order.
  std::vector<std::int32_t> option_seen;
  void AnswerExistence(std::vector<std::int32_t> answers) {
    // The counter lives in the closure and moves on with each call. When the library asks more
    // often than the test scripted, at() throws, so an extra existence test cannot pass.
    host.folder_exists = [this, answers, next = std::size_t{0}](const char*) mutable {
      option_seen.push_back(host.options[1]);
      return answers.at(next++);
    };
  }
  void AnswerCreation(std::int32_t result) {
    host.create_folder = [this, result](const char*) {
      option_seen.push_back(host.options[1]);
      return result;
    };
  }
};

// An event is due when the folder was not there before and either the creation answered non-zero
// or a second look finds the folder. The caller gets the creation's own answer in any case:
// "failed, yet there now" returns 0 and still records an event.
TEST_F(GroupCreationTest, FollowsTheOutcomeTable) {
  const struct {
    const char* row;
    std::int32_t existed_before;
    std::int32_t created;
    std::int32_t exists_after;  // asked only when the creation returned 0
    bool event;
  } rows[] = {
      {"new folder", 0, 7, -1, true},
      {"failed, yet there now", 0, 0, 1, true},
      {"failed, not there", 0, 0, 0, false},
      {"already there, created", 1, 1, -1, false},
      {"already there, failed, still there", 1, 0, 1, false},
      {"already there, failed, gone", 1, 0, 0, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.row);
    host.calls.clear();
    host.events.clear();
    option_seen.clear();
    const bool asked_after = row.created == 0;
    // After a successful creation only one answer is scripted, so a needless second existence test
    // would throw. The -1 in those rows never reaches the host.
    AnswerExistence(asked_after ? std::vector<std::int32_t>{row.existed_before, row.exists_after}
                                : std::vector<std::int32_t>{row.existed_before});
    AnswerCreation(row.created);

    EXPECT_EQ(TavlekCreateGroupEx(3, "Games", ""), row.created);

    Calls expected = {"SetHostOption(1, 0)", "FolderExists(" PROGRAMS "Games\\)", "CreateFolder(" PROGRAMS "Games\\)",
                      "SetHostOption(1, 5)"};
    std::vector<std::int32_t> expected_option = {0, 0};
    if (asked_after) {
      expected.push_back("FolderExists(" PROGRAMS "Games\\)");
      // The option is restored before the second look, so a failed creation gives the values 0, 0,
      // 5.
      expected_option.push_back(5);
    }
    if (row.event) expected.push_back("RecordEvent(6, Games, <null>, 0, 0)");
    EXPECT_EQ(FolderCalls(host), expected);
    EXPECT_EQ(option_seen, expected_option);
    EXPECT_EQ(host.options[1], 5);
    EXPECT_EQ(host.events.size(), row.event ? 1u : 0u);
  }
}

// A drive or a leading backslash makes the group a full path; the others go below Programs.
// "Programs\" with its final backslash is not the Programs folder but a subfolder of that name.
// Parents get no call of their own: "Games\Arcade" leads to a single CreateFolder.
TEST_F(GroupCreationTest, TheEventCarriesTheCallersTextAndOneCreationMakesANestedGroup) {
  const struct {
    const char* group;
    const char* folder;
  } cases[] = {
      {"Games\\Arcade", PROGRAMS "Games\\Arcade\\"},
      {"C:\\Apps", "C:\\Apps\\"},
      {"\\Tools\\", "\\Tools\\"},
      {"Programs\\", PROGRAMS "Programs\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.group);
    host.calls.clear();
    host.events.clear();
    EXPECT_EQ(TavlekCreateGroupEx(0, c.group, ""), 1);
    EXPECT_EQ(host.CallsTo("CreateFolder"), Calls{"CreateFolder(" + std::string(c.folder) + ")"});
    EXPECT_EQ(host.events, (std::vector<RecordedEvent>{{TAVLEK_EVENT_GROUP_CREATED, c.group, false, ""}}));
  }
}

TEST_F(GroupCreationTest, TheProgramsFolderItselfIsCreatedWithoutAskingTheHost) {
  for (const char* group : {"", "Programs", "PROGRAMS", "pRoGrAmS"}) {
    SCOPED_TRACE(group);
    EXPECT_EQ(TavlekCreateGroupEx(0, group, ""), 1);
  }
  // The streamed front() is evaluated only when the check fails, so it is never called on an empty
  // vector.
  EXPECT_TRUE(host.calls.empty()) << host.calls.front();
  EXPECT_TRUE(host.events.empty());
}

TEST_F(GroupCreationTest, TheThirdArgumentChangesNothing) {
  TavlekCreateGroupEx(0, "Games", "");
  // Takes the unfiltered calls, so the argument may not alter even the way the path is composed.
  const Calls with_empty = host.calls;
  host.calls.clear();
  TavlekCreateGroupEx(0, "Games", "C:\\Other\\Folder");
  EXPECT_EQ(host.calls, with_empty);
  host.calls.clear();
  TavlekCreateGroupEx(0, "Games", nullptr);
  EXPECT_EQ(host.calls, with_empty);
}

TEST_F(GroupCreationTest, AGroupWhosePathWouldNotFitIsRefusedBeforeAnyFolderService) {
  const std::string group(300, 'g');
  EXPECT_EQ(TavlekCreateGroupEx(0, group.c_str(), ""), 0);
  // Composing the path may still call the host, hence the filter. SetHostOption is not filtered
  // out, so an empty result also means that the option was never changed.
  EXPECT_TRUE(FolderCalls(host).empty()) << FolderCalls(host).front();
  EXPECT_EQ(host.options[1], 5);
}

// Uses the plain fixture with Bind, since the group fixtures resolve the folder in SetUp and would
// hide the effect. The reset before the second half makes the deletion start unresolved too.
TEST_F(LibraryTest, EvenAnOperationOnTheProgramsFolderResolvesItFirst) {
  Bind();
  EXPECT_EQ(TavlekCreateGroupEx(0, "", ""), 1);
  EXPECT_TRUE(folders::State().resolved);
  ResetLibraryState();
  Bind();
  EXPECT_EQ(TavlekDeleteGroup(0, "Programs"), 0);
  EXPECT_TRUE(folders::State().resolved);
}

class GroupDeletionTest : public LibraryTest {
 protected:
  void SetUp() override { BindAndResolve(); }
};

// The two removals report success in opposite ways. RemoveFolder's answer is passed on unchanged,
// so 9 gives 9 and 0 gives 0. RemoveFolderTree succeeds only with 0, which becomes 1 for the
// caller, while 1 and -1 both become 0.
TEST_F(GroupDeletionTest, AsksTheVetoOnceForAnEmptyFolderAndTwiceForOneWithContents) {
  const std::string folder = PROGRAMS "Games\\";
  const struct {
    const char* row;
    std::int32_t empty;
    std::int32_t veto_name;
    std::int32_t veto_path;
    std::int32_t removed;  // RemoveFolder's or RemoveFolderTree's answer
    Calls calls;
    std::int32_t result;
  } rows[] = {
      {"empty, removed",
       1,
       0,
       0,
       9,
       {"DeletionVeto(Games)", "FolderIsEmpty(" + folder + ")", "RemoveFolder(" + folder + ")"},
       9},
      {"empty, not removed",
       1,
       0,
       0,
       0,
       {"DeletionVeto(Games)", "FolderIsEmpty(" + folder + ")", "RemoveFolder(" + folder + ")"},
       0},
      {"empty, a path veto is not asked",
       1,
       0,
       1,
       1,
       {"DeletionVeto(Games)", "FolderIsEmpty(" + folder + ")", "RemoveFolder(" + folder + ")"},
       1},
      {"vetoed by name", 1, 1, 0, 1, {"DeletionVeto(Games)"}, 0},
      {"contents, removed",
       0,
       0,
       0,
       0,
       {"DeletionVeto(Games)", "FolderIsEmpty(" + folder + ")", "DeletionVeto(" + folder + ")",
        "RemoveFolderTree(" + folder + ", 1)"},
       1},
      {"contents, not removed",
       0,
       0,
       0,
       1,
       {"DeletionVeto(Games)", "FolderIsEmpty(" + folder + ")", "DeletionVeto(" + folder + ")",
        "RemoveFolderTree(" + folder + ", 1)"},
       0},
      {"contents, removal answers -1",
       0,
       0,
       0,
       -1,
       {"DeletionVeto(Games)", "FolderIsEmpty(" + folder + ")", "DeletionVeto(" + folder + ")",
        "RemoveFolderTree(" + folder + ", 1)"},
       0},
      {"contents, vetoed by path",
       0,
       0,
       1,
       0,
       {"DeletionVeto(Games)", "FolderIsEmpty(" + folder + ")", "DeletionVeto(" + folder + ")"},
       0},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.row);
    host.calls.clear();
    // These lambdas hold the row by reference, so they are valid for this pass only; the next pass
    // replaces them before it deletes anything.
    host.folder_is_empty = [&](const char*) { return row.empty; };
    // Both vetoes reach the same host function and differ only in their text: "Games" is the first
    // question, the folder path the second.
    host.deletion_veto = [&](const char* text) { return std::string(text) == "Games" ? row.veto_name : row.veto_path; };
    host.remove_folder = [&](const char*) { return row.removed; };
    host.remove_folder_tree = [&](const char*) { return row.removed; };

    EXPECT_EQ(TavlekDeleteGroup(4, "Games"), row.result);
    EXPECT_EQ(FolderCalls(host), row.calls);
  }
  // Events are not cleared between rows, so this one check covers the whole table.
  EXPECT_TRUE(host.events.empty()) << "a deletion is never reported";
}

TEST_F(GroupDeletionTest, TheProgramsFolderItselfIsNeverDeletedNorAskedAbout) {
  for (const char* group : {"", "Programs", "PROGRAMS"}) {
    SCOPED_TRACE(group);
    EXPECT_EQ(TavlekDeleteGroup(0, group), 0);
  }
  EXPECT_TRUE(host.calls.empty()) << host.calls.front();
}

TEST_F(GroupDeletionTest, AFullPathIsVetoedByTheCallersTextAndRemovedByItsFolderPath) {
  host.folder_is_empty = [](const char*) { return 0; };
  EXPECT_EQ(TavlekDeleteGroup(0, "C:\\Apps"), 1);
  EXPECT_EQ(FolderCalls(host), (Calls{"DeletionVeto(C:\\Apps)", "FolderIsEmpty(C:\\Apps\\)", "DeletionVeto(C:\\Apps\\)",
                                      "RemoveFolderTree(C:\\Apps\\, 1)"}));
}

// The first veto takes the caller's text and needs no path, so it is asked before the length
// matters.
TEST_F(GroupDeletionTest, AGroupWhosePathWouldNotFitIsRefusedAfterTheFirstVetoWithNothingRemoved) {
  const std::string group(300, 'g');
  EXPECT_EQ(TavlekDeleteGroup(0, group.c_str()), 0);
  EXPECT_EQ(FolderCalls(host), Calls{"DeletionVeto(" + group + ")"});
}

#undef PROGRAMS

}  // namespace
}  // namespace tavlek::testing
