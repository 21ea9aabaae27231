// Adding a shortcut, seen through a recording link object: the order of the
// fields, the references given back, the event, and each way it can fail.
#include <algorithm>
#include <string>
#include <vector>

#include "fake_shell_link.h"
#include "items_fixture.h"

namespace tavlek::testing {
namespace {

using platform::kFail;
using platform::kFalse;
using platform::kNoInterface;
using platform::kOk;
using Calls = std::vector<std::string>;

// Tests that declare a second recorder named fresh read their results from that one, so the
// fixture's recorder serves the tests that need a single recording or clear it themselves.
class AddItemTest : public ItemsTest {
 protected:
  FakeShellLinks links;
};

// Runs one successful add with all the fields set and compares the whole call list, so an extra,
// missing or moved call fails the test.
TEST_F(AddItemTest, TheFieldsAreSetInTheirFixedOrderAndBothReferencesGoBackPersistFirst) {
  CreateGroupFolder();
  ItemArguments arguments;
  arguments.hotkey = "ctrl+alt+f5";
  ASSERT_EQ(Add("Notepad", arguments), 1);
  const std::string link = LinkPath("Notepad.lnk");
  // The default command line "C:\APP\RUN.EXE /S" is cut at its blank into SetPath and
  // SetArguments. Hotkey 1652 is 0x0674: the low byte 0x74 is the key code of F5, and the high
  // byte 6 is control (2) plus alt (4). IPersistFile is obtained from the link object only after
  // the last setter, and it is released before the object it came from.
  EXPECT_EQ(links.calls, (Calls{"CoCreateInstance()", "SetPath(C:\\APP\\RUN.EXE)", "SetArguments(/S)",
                                "SetWorkingDirectory(C:\\APP)", "SetHotkey(1652)", "SetShowCmd(3)",
                                "SetIconLocation(C:\\APP\\RUN.EXE, 2)", "QueryInterface(IPersistFile)",
                                "Save(" + link + ", false)", "Release(IPersistFile)", "Release(IShellLinkA)"}));
  EXPECT_EQ(links.LiveReferences(), 0);
  EXPECT_FALSE(links.AnyOverRelease());
  EXPECT_EQ(hotkey_after(), "CTRL+ALT+F5") << "the host's text is upper-cased in place";
  EXPECT_EQ(host.events, (std::vector<RecordedEvent>{{TAVLEK_EVENT_ITEM_ADDED, group(), true, "Notepad"}}));
  // Reading the file back shows that the saved content equals what the setters handed over, not
  // merely that Save was called.
  FakeLinkContent saved;
  ASSERT_TRUE(FakeShellLinks::ReadLinkFile(link, &saved));
  EXPECT_EQ(saved, links.content());
}

TEST_F(AddItemTest, WithoutAnAcceptedHotkeyTextSetHotkeyIsNotCalled) {
  CreateGroupFolder();
  // The third text names the same keys as the accepted CTRL+ALT+F5, but in another order, and is
  // refused like the one without ALT.
  for (const char* text : {"", "CTRL+F5", "ALT+CTRL+F5"}) {
    SCOPED_TRACE(text);
    // The recorder lives through the whole loop, so without clearing it the counts below would add
    // up over the rounds.
    links.calls.clear();
    ItemArguments arguments;
    arguments.hotkey = text;
    ASSERT_EQ(Add("Run", arguments), 1) << "a refused hotkey does not fail the add";
    EXPECT_TRUE(links.CallsStartingWith("SetHotkey").empty());
    // Five of the six setters remain: path, arguments, working directory, show command and icon
    // location.
    EXPECT_EQ(links.CallsStartingWith("Set").size(), 5u);
  }
}

TEST_F(AddItemTest, EachFailureGivesZeroReleasesWhatWasObtainedAndLeavesNoFile) {
  // The last row matters for anyone changing the result check: S_FALSE is a success code by the
  // usual COM test, yet the add has to answer 0 for it, so only S_OK counts as saved.
  const struct {
    const char* name;
    FakeLinkFailures fail;
    Calls calls_after_setters;  // what follows the last setter, if the setters were reached
    // Stays 0 when CoCreateInstance itself fails, as there is then nothing to release.
    int objects;
  } rows[] = {
      {"CoCreateInstance fails", {kFail, kOk, kOk, kOk, kOk}, {}, 0},
      {"QueryInterface fails",
       {kOk, kNoInterface, kOk, kOk, kOk},
       {"QueryInterface(IPersistFile)", "Release(IShellLinkA)"},
       1},
      {"Save fails",
       {kOk, kOk, kOk, kOk, kFail},
       {"QueryInterface(IPersistFile)", "Save(" + LinkPath("Run.lnk") + ", false)", "Release(IPersistFile)",
        "Release(IShellLinkA)"},
       1},
      {"Save answers S_FALSE",
       {kOk, kOk, kOk, kOk, kFalse},
       {"QueryInterface(IPersistFile)", "Save(" + LinkPath("Run.lnk") + ", false)", "Release(IPersistFile)",
        "Release(IShellLinkA)"},
       1},
  };
  CreateGroupFolder();
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A new recorder per row starts its calls and counts at zero, while the host is shared by the
    // rows and has its events cleared by hand.
    FakeShellLinks fresh;
    fresh.fail = row.fail;
    host.events.clear();
    EXPECT_EQ(Add("Run", ItemArguments{}), 0);
    EXPECT_EQ(fresh.objects_created(), row.objects);
    // Finds where the setters end. If they were not reached, find gives end(), and the condition
    // below keeps it from being stepped past, which leaves an empty tail as the first row expects.
    const auto last_setter = std::find(fresh.calls.begin(), fresh.calls.end(), "SetIconLocation(C:\\APP\\RUN.EXE, 2)");
    const Calls tail(last_setter == fresh.calls.end() ? last_setter : last_setter + 1, fresh.calls.end());
    EXPECT_EQ(tail, row.calls_after_setters);
    EXPECT_EQ(fresh.LiveReferences(), 0);
    EXPECT_FALSE(fresh.AnyOverRelease());
    EXPECT_FALSE(IsFile(LinkPath("Run.lnk")));
    EXPECT_TRUE(host.events.empty());
  }
}

TEST_F(AddItemTest, AGroupFolderThatCannotBeCreatedFailsTheAddAtTheSave) {
  // The host answers 0 and creates nothing. The add does not stop at that answer: it goes on to
  // one Save, which fails because the folder for the file is missing.
  host.create_folder = [](const char*) { return 0; };
  EXPECT_EQ(Add("Run", ItemArguments{}), 0);
  EXPECT_EQ(links.CallsStartingWith("Save").size(), 1u);
  EXPECT_EQ(links.LiveReferences(), 0);
  EXPECT_FALSE(IsFolder(group()));
  EXPECT_TRUE(host.events.empty());
}

// CreateGroupFolder is left out on purpose here, so the add itself has to ask the host for the
// folder.
TEST_F(AddItemTest, AMissingGroupIsCreatedAndReportedBeforeTheItem) {
  ASSERT_EQ(Add("Run", ItemArguments{}), 1);
  EXPECT_TRUE(IsFile(LinkPath("Run.lnk")));
  EXPECT_EQ(host.events, (std::vector<RecordedEvent>{{TAVLEK_EVENT_GROUP_CREATED, group(), false, ""},
                                                     {TAVLEK_EVENT_ITEM_ADDED, group(), true, "Run"}}));
  // The host gets the group with a trailing backslash in both calls. If the folder was not asked
  // for, created is end() and cannot be less than joined, so the comparison below also catches a
  // missing call.
  const auto created = std::find(host.calls.begin(), host.calls.end(), "CreateFolder(" + group() + "\\)");
  const auto joined = std::find(host.calls.begin(), host.calls.end(), "JoinPath(" + group() + "\\, Run)");
  ASSERT_NE(joined, host.calls.end());
  EXPECT_LT(created, joined) << "the group comes before the link path";
}

TEST_F(AddItemTest, AnExistingLinkFileIsReplacedAndReportedAgain) {
  CreateGroupFolder();
  ASSERT_EQ(Add("Run", ItemArguments{}), 1);
  // The second command line has no arguments. The empty arguments read back below show that "/S"
  // from the first add is gone, so the file is written anew and not merged.
  ItemArguments second;
  second.command_line = "C:\\OTHER\\GO.EXE";
  ASSERT_EQ(Add("Run", second), 1);
  FakeLinkContent saved;
  ASSERT_TRUE(FakeShellLinks::ReadLinkFile(LinkPath("Run.lnk"), &saved));
  EXPECT_EQ(saved.path, "C:\\OTHER\\GO.EXE");
  EXPECT_EQ(saved.arguments, "");
  EXPECT_EQ(host.events.size(), 2u);
}

// The ending is matched without regard to case, and the file keeps the spelling it was given. The
// event carries the item name as passed in, here with its extension.
TEST_F(AddItemTest, AnItemNameEndingInLnkGetsNoSecondExtension) {
  CreateGroupFolder();
  ASSERT_EQ(Add("Readme.LNK", ItemArguments{}), 1);
  EXPECT_EQ(links.CallsStartingWith("Save"), Calls{"Save(" + LinkPath("Readme.LNK") + ", false)"});
  EXPECT_EQ(host.events.back().item, "Readme.LNK");
}

// Lengths that would overrun a buffer or shorten a path are refused before any
// link object exists.
TEST_F(AddItemTest, TooLongACommandLineOrLinkPathIsRefusedBeforeALinkObjectIsCreated) {
  UseGroup(std::string(200, 'G'));  // long paths from short file names
  CreateGroupFolder();
  // The 4 is for ".lnk", and LinkPath("") is the group plus one backslash. If that were 231
  // characters, room would be 24, and 231 + 24 + 4 gives 259. The subtraction is unsigned, so the
  // scratch folder's own path has to stay short enough for it not to wrap.
  const std::size_t room = 259 - LinkPath("").size() - 4;  // the longest item name whose link path fits
  // The first four rows sit in pairs on the two sides of a limit: the 3 characters of "C:\" plus
  // 260 make 263 and pass, one more makes 264 and is refused. In the last row the item name alone
  // is longer than a whole link path may be.
  const struct {
    const char* name;
    std::string item;
    std::string command_line;
    bool accepted;
  } cases[] = {
      {"command line of 263", "Run", "C:\\" + std::string(260, 'x'), true},
      {"command line of 264", "Run", "C:\\" + std::string(261, 'x'), false},
      {"link path of 259", std::string(room, 'i'), "C:\\RUN.EXE", true},
      {"link path of 260", std::string(room + 1, 'i'), "C:\\RUN.EXE", false},
      {"link path too long to compose", std::string(300, 'i'), "C:\\RUN.EXE", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeShellLinks fresh;
    ItemArguments arguments;
    arguments.command_line = c.command_line;
    EXPECT_EQ(Add(c.item, arguments), c.accepted ? 1 : 0);
    // The zero is the point of the refused rows: the lengths are checked before CoCreateInstance,
    // so there is no object to clean up.
    EXPECT_EQ(fresh.objects_created(), c.accepted ? 1 : 0);
  }
}

}  // namespace
}  // namespace tavlek::testing
