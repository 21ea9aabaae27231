// Replacing a shortcut, seen through a recording link object: load, resolve,
// the add's fields over the loaded ones, the old file removed under a new
// name, and each way it can fail, with what is on disk afterwards.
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
using Names = std::vector<std::string>;

// 0x7777 is 30583 in decimal, the form in which the recorded Resolve call shows it.
constexpr TavlekHandle kOwnerWindow = 0x7777;

// The path, arguments, working directory, show command and icon all differ from what a default
// ItemArguments writes, so a value left over from loading cannot pass for a newly set one.
// Description and hotkey are the two that a default replace must carry over.
FakeLinkContent OldNotepad() {
  FakeLinkContent old;
  old.path = "C:\\OLD\\OLD.EXE";
  old.arguments = "-old";
  old.working_directory = "C:\\OLD";
  old.description = "Old description";
  old.hotkey = 0x0675;
  old.show_command = 7;
  old.icon_file = "C:\\OLD\\OLD.ICO";
  old.icon_index = 4;
  return old;
}

// Each test starts with a group folder holding exactly two link files whose bytes are remembered.
// The folder must exist before WriteOldItems lists it and writes into it.
class ReplaceItemTest : public ItemsTest {
 protected:
  ReplaceItemTest() {
    // The handle is ignored here because the host's recorded call already shows which one was
    // passed; the fixed answer lets a test follow the window on to Resolve.
    host.window_for_handle = [](TavlekHandle) { return kOwnerWindow; };
    CreateGroupFolder();
    WriteOldItems();
  }

  // Notepad and Wordpad, nothing else.
  void WriteOldItems() {
    // Clearing the folder lets a loop call this again after a successful replace has renamed or
    // overwritten files. The names are collected before the first removal, so deleting does not
    // disturb the iteration.
    for (const std::string& name : EntryNames(group())) std::filesystem::remove(HostPath(LinkPath(name)));
    FakeLinkContent wordpad;
    wordpad.path = "C:\\WORDPAD.EXE";
    ASSERT_TRUE(FakeShellLinks::WriteLinkFile(LinkPath("Notepad.lnk"), OldNotepad()));
    ASSERT_TRUE(FakeShellLinks::WriteLinkFile(LinkPath("Wordpad.lnk"), wordpad));
    // The bytes are read back after writing, from the current group's folder, so a test that
    // switches group must call WriteOldItems again before comparing.
    notepad_bytes = FileBytes(LinkPath("Notepad.lnk"));
    wordpad_bytes = FileBytes(LinkPath("Wordpad.lnk"));
  }

  // EXPECT is used because ASSERT needs a function that returns void. An unreadable file therefore
  // fails the test and the field checks go on with what the content holds by then.
  FakeLinkContent Saved(const std::string& file) {
    FakeLinkContent saved;
    EXPECT_TRUE(FakeShellLinks::ReadLinkFile(LinkPath(file), &saved)) << file;
    return saved;
  }

  // Tests that count from zero for each row declare a FakeShellLinks of their own and expect the
  // calls to be recorded there instead of here.
  FakeShellLinks links;
  std::vector<unsigned char> notepad_bytes;
  std::vector<unsigned char> wordpad_bytes;
};

TEST_F(ReplaceItemTest, TheOldLinkIsLoadedAndResolvedThenRewrittenAndBothReferencesGoBack) {
  // The caller 0x51 is 81 in decimal, which is how the host call below shows it. That call must
  // come first, before any work on links.
  ASSERT_EQ(Replace("Notepad", "Notepad", ItemArguments{}, /*caller=*/0x51), 1);
  EXPECT_EQ(host.calls.front(), "WindowForHandle(81)");
  const std::string link = LinkPath("Notepad.lnk");
  // Comparing the whole list fixes the order and also shows what is absent: no SetHotkey and no
  // SetDescription, which is why those two loaded values survive. The references are released in
  // the reverse of the order they were obtained.
  EXPECT_EQ(links.calls, (Calls{"CoCreateInstance()", "QueryInterface(IPersistFile)", "Load(" + link + ", 0)",
                                "Resolve(30583, 2)", "SetPath(C:\\APP\\RUN.EXE)", "SetArguments(/S)",
                                "SetWorkingDirectory(C:\\APP)", "SetShowCmd(3)", "SetIconLocation(C:\\APP\\RUN.EXE, 2)",
                                "Save(" + link + ", false)", "Release(IPersistFile)", "Release(IShellLinkA)"}));
  EXPECT_EQ(links.LiveReferences(), 0);
  EXPECT_FALSE(links.AnyOverRelease());
  EXPECT_EQ(host.events, (std::vector<RecordedEvent>{{TAVLEK_EVENT_ITEM_REPLACED, group(), true, "Notepad"}}));

  const FakeLinkContent saved = Saved("Notepad.lnk");
  EXPECT_EQ(saved.path, "C:\\APP\\RUN.EXE");
  EXPECT_EQ(saved.arguments, "/S");
  EXPECT_EQ(saved.working_directory, "C:\\APP");
  EXPECT_EQ(saved.show_command, 3);
  EXPECT_EQ(saved.icon_file, "C:\\APP\\RUN.EXE");
  EXPECT_EQ(saved.icon_index, 2);
  EXPECT_EQ(saved.description, "Old description") << "what the add's fields do not cover is kept";
  EXPECT_EQ(saved.hotkey, 0x0675);
}

TEST_F(ReplaceItemTest, EachFailureGivesZeroReleasesWhatWasObtainedAndLeavesBothFilesAsTheyWere) {
  const Calls both = {"Release(IPersistFile)", "Release(IShellLinkA)"};
  // The five results in `fail` stand for CoCreateInstance, QueryInterface, Load, Resolve and Save,
  // in that order. `fields_set` is true only for the Save rows, since the setters run after
  // Resolve has succeeded. The S_FALSE row shows that Save counts as done only when it answers
  // kOk.
  const struct {
    const char* name;
    const char* old_item;
    const char* new_item;
    FakeLinkFailures fail;
    int objects;
    Calls releases;
    bool fields_set;
  } rows[] = {
      {"old link file missing", "Missing", "Editor", {}, 0, {}, false},
      {"CoCreateInstance fails", "Notepad", "Editor", {kFail, kOk, kOk, kOk, kOk}, 0, {}, false},
      {"QueryInterface fails",
       "Notepad",
       "Editor",
       {kOk, kNoInterface, kOk, kOk, kOk},
       1,
       {"Release(IShellLinkA)"},
       false},
      {"Load fails", "Notepad", "Editor", {kOk, kOk, kFail, kOk, kOk}, 1, both, false},
      {"Resolve fails", "Notepad", "Editor", {kOk, kOk, kOk, kFail, kOk}, 1, both, false},
      {"Save fails under the same name", "Notepad", "Notepad", {kOk, kOk, kOk, kOk, kFail}, 1, both, true},
      {"Save fails under a new name", "Notepad", "Editor", {kOk, kOk, kOk, kOk, kFail}, 1, both, true},
      {"Save answers S_FALSE under a new name", "Notepad", "Editor", {kOk, kOk, kOk, kOk, kFalse}, 1, both, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // A new recorder for each row makes the object and release counts start at zero. The files are
    // not rewritten between rows, so each row also depends on the one before having left the
    // folder intact.
    FakeShellLinks fresh;
    fresh.fail = row.fail;
    host.calls.clear();
    EXPECT_EQ(Replace(row.old_item, row.new_item, ItemArguments{}), 0);
    // One call is expected even in the row whose link file is missing: the owner window is asked
    // for before the old link is looked at.
    EXPECT_EQ(host.CallsTo("WindowForHandle").size(), 1u);
    EXPECT_EQ(fresh.objects_created(), row.objects);
    EXPECT_EQ(fresh.CallsStartingWith("Release"), row.releases);
    EXPECT_EQ(fresh.LiveReferences(), 0);
    EXPECT_FALSE(fresh.AnyOverRelease());
    EXPECT_EQ(fresh.CallsStartingWith("SetPath").size(), row.fields_set ? 1u : 0u);
    EXPECT_FALSE(host.WasCalled("RecordEvent"));
    // In the rows that save under a new name the old file is already gone when Save fails, so
    // these two checks require it to be put back under its own name with the same content, and no
    // Editor.lnk to remain.
    EXPECT_EQ(EntryNames(group()), (Names{"Notepad.lnk", "Wordpad.lnk"}));
    EXPECT_EQ(FileBytes(LinkPath("Notepad.lnk")), notepad_bytes) << "the old link, byte for byte";
  }
}

TEST_F(ReplaceItemTest, TheOldFileGoesOnlyWhenTheNamesDifferApartFromCaseAndAlwaysBeforeTheSave) {
  // `saved_file` is given apart from `new_item` because the two can differ: NOTEPAD is written
  // into the existing Notepad.lnk, and a new item that already ends in .lnk does not get the
  // ending twice.
  const struct {
    const char* new_item;
    Names files_after;
    const char* saved_file;
  } cases[] = {
      {"Notepad", {"Notepad.lnk", "Wordpad.lnk"}, "Notepad.lnk"},
      {"NOTEPAD", {"Notepad.lnk", "Wordpad.lnk"}, "Notepad.lnk"},      // not deleted: its spelling stays
      {"Notepad.lnk", {"Notepad.lnk", "Wordpad.lnk"}, "Notepad.lnk"},  // one file under two names
      {"Editor", {"Editor.lnk", "Wordpad.lnk"}, "Editor.lnk"},
      {"Wordpad", {"Wordpad.lnk"}, "Wordpad.lnk"},  // another item's file is taken over
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.new_item);
    // A successful replace changes the folder, so both files are written again for each case; the
    // events are cleared because the list below is compared whole.
    WriteOldItems();
    host.events.clear();
    ItemArguments arguments;
    // The target carries the new item's name, so Editor gives C:\NEW\Editor.EXE, and the path
    // found in the file proves that this case's save wrote it.
    arguments.command_line = std::string("C:\\NEW\\") + c.new_item + ".EXE";
    ASSERT_EQ(Replace("Notepad", c.new_item, arguments), 1);
    EXPECT_EQ(EntryNames(group()), c.files_after);
    const FakeLinkContent saved = Saved(c.saved_file);
    EXPECT_EQ(saved.path, arguments.command_line);
    // In the Wordpad case this also shows whose content won: the Wordpad link was written without
    // a description, so the text can only have come from the loaded Notepad link.
    EXPECT_EQ(saved.description, "Old description");
    EXPECT_EQ(host.events, (std::vector<RecordedEvent>{{TAVLEK_EVENT_ITEM_REPLACED, group(), true, "Notepad"}}))
        << "the event names the item as it was";
  }
}

TEST_F(ReplaceItemTest, AnOldLinkThatCannotBeKeptIsNotDeletedAndNothingIsSaved) {
  // Loaded, then gone unreadable: a folder stands where the file was.
  links.during_resolve = [this] {
    std::filesystem::remove(HostPath(LinkPath("Notepad.lnk")));
    CreateFolderTree(LinkPath("Notepad.lnk"));
  };
  EXPECT_EQ(Replace("Notepad", "Editor", ItemArguments{}), 0);
  EXPECT_TRUE(links.CallsStartingWith("Save").empty());
  EXPECT_EQ(links.CallsStartingWith("Release"), (Calls{"Release(IPersistFile)", "Release(IShellLinkA)"}));
  // The folder made by the hook is what Notepad.lnk now names, so the list also shows that it was
  // not removed and that no Editor.lnk appeared.
  EXPECT_EQ(EntryNames(group()), (Names{"Notepad.lnk", "Wordpad.lnk"}));
  EXPECT_FALSE(host.WasCalled("RecordEvent"));
}

TEST_F(ReplaceItemTest, AnEmptyOrRefusedHotkeyKeepsTheLoadedOne) {
  // 833 is 0x0341: the low byte 0x41 is the key A, and the high byte 3 is Shift (1) plus Control
  // (2). In the other two cases the setter must not be called at all, since a call with zero would
  // wipe the loaded 0x0675.
  const struct {
    const char* text;
    Calls set_hotkey;
    std::uint16_t saved;
  } cases[] = {
      {"", {}, 0x0675},
      {"CTRL+F5", {}, 0x0675},
      {"ctrl+shift+a", {"SetHotkey(833)"}, 833},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    WriteOldItems();
    // This loop uses the fixture's recorder throughout, so calls from the previous case have to be
    // dropped first.
    links.calls.clear();
    ItemArguments arguments;
    arguments.hotkey = c.text;
    ASSERT_EQ(Replace("Notepad", "Notepad", arguments), 1);
    EXPECT_EQ(links.CallsStartingWith("SetHotkey"), c.set_hotkey);
    EXPECT_EQ(Saved("Notepad.lnk").hotkey, c.saved);
  }
}

TEST_F(ReplaceItemTest, TooLongACommandLineOrLinkPathIsRefusedBeforeALinkObjectIsCreated) {
  UseGroup(std::string(200, 'G'));  // long paths from short file names
  CreateGroupFolder();
  WriteOldItems();
  // LinkPath("") is everything before the file name and 4 is the length of ".lnk". If that prefix
  // had 230 characters, room would be 25: 230 + 25 + 4 = 259 fits, and one letter more makes 260.
  const std::size_t room = 259 - LinkPath("").size() - 4;  // the longest item name whose link path fits
  // "C:\" and 261 letters make the command line of 264. The other rows keep the command line
  // short, so only a link path can be the reason for their refusal.
  const struct {
    const char* name;
    std::string old_item;
    std::string new_item;
    std::string command_line;
  } cases[] = {
      {"command line of 264", "Notepad", "Notepad", "C:\\" + std::string(261, 'x')},
      {"new link path of 260", "Notepad", std::string(room + 1, 'N'), "C:\\RUN.EXE"},
      {"new link path too long to compose", "Notepad", std::string(300, 'n'), "C:\\RUN.EXE"},
      {"old link path of 260", std::string(room + 1, 'o'), "Notepad", "C:\\RUN.EXE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FakeShellLinks fresh;
    host.calls.clear();
    ItemArguments arguments;
    arguments.command_line = c.command_line;
    EXPECT_EQ(Replace(c.old_item, c.new_item, arguments), 0);
    EXPECT_EQ(host.CallsTo("WindowForHandle").size(), 1u);
    EXPECT_EQ(fresh.objects_created(), 0);
    EXPECT_EQ(EntryNames(group()), (Names{"Notepad.lnk", "Wordpad.lnk"}));
    // Nothing is rewritten between the rows, so the old link has to come through every refusal
    // unchanged.
    EXPECT_EQ(FileBytes(LinkPath("Notepad.lnk")), notepad_bytes);
  }
  {
    // The accepted length next to the refused 260 pins the limit from both sides; without it, a
    // limit that is too strict would go unnoticed.
    SCOPED_TRACE("new link path of 259");
    ASSERT_EQ(Replace("Notepad", std::string(room, 'N'), ItemArguments{}), 1);
    EXPECT_EQ(EntryNames(group()), (Names{std::string(room, 'N') + ".lnk", "Wordpad.lnk"}));
  }
}

}  // namespace
}  // namespace tavlek::testing
