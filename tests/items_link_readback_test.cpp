// Shortcuts read back through the system's own link object: what an add
// writes, what a replace keeps, and the files a failed replace leaves.
#include <string>
#include <vector>

#include "items_fixture.h"
#include "platform/files.h"

namespace tavlek::testing {
namespace {

using Names = std::vector<std::string>;

// Uses no recording link object: the links are written and read by the system's own one, which
// shows what really ends up in the file.
class LinkReadBackTest : public ItemsTest {
 protected:
  LinkReadBackTest() {
    CreateGroupFolder();
    CreateFolderTree(scratch.Path("Program Files\\App"));
    // The targets are empty files, there only so that the links point at something that exists.
    platform::WriteWholeFile(target().c_str(), {});
    platform::WriteWholeFile(spaced_target().c_str(), {});
  }
  std::string target() const { return scratch.Path("RUN.EXE"); }
  std::string spaced_target() const { return scratch.Path("Program Files\\App\\APP.EXE"); }

  // Notepad.lnk as the system's object writes it, with a description.
  void WriteOldNotepad() {
    // Every field differs from what the replace tests pass in, so a value read back shows whether
    // it was kept or set. Hotkey 0x0675 is control and alt (6) with F6 (0x75).
    SavedLink old;
    old.path = spaced_target();
    old.arguments = "-old";
    old.working_directory = scratch.Path();
    old.description = "Old description";
    old.hotkey = 0x0675;
    old.show_command = 7;
    old.icon_file = spaced_target();
    old.icon_index = 4;
    ASSERT_TRUE(WriteSystemLink(LinkPath("Notepad.lnk"), old));
    // Kept so that a restored file can be compared byte for byte, not just field by field.
    old_bytes = FileBytes(LinkPath("Notepad.lnk"));
  }

  SavedLink ReadBack(const std::string& file) {
    // A failed read is recorded without ending the test, because a method that returns a value
    // cannot use ASSERT. The caller then compares default fields.
    SavedLink link;
    EXPECT_TRUE(ReadBackLink(LinkPath(file), &link)) << file;
    return link;
  }

  std::vector<unsigned char> old_bytes;
};

TEST_F(LinkReadBackTest, AnAddedLinkHoldsEveryFieldAsGiven) {
  // The rounds save to the same "Run.lnk". The first stores hotkey 1652 and the second expects 0,
  // so an add must not take over anything from the file it replaces. The expected values follow
  // the order of SavedLink: path, arguments, folder, description, hotkey, icon file, icon index,
  // show command.
  const struct {
    const char* name;
    std::string command_line;
    std::string hotkey;
    int show_command;
    std::string icon_file;
    // The last case uses -3 to check that a negative index keeps its sign in the file.
    int icon_index;
    SavedLink expected;
  } cases[] = {
      {"arguments and a hotkey",
       target() + " /S /V",
       "ctrl+alt+f5",
       3,
       target(),
       2,
       {target(), "/S /V", scratch.Path(), "", 1652, target(), 2, 3}},
      {"quoted path with blanks",
       "\"" + spaced_target() + "\" /S",
       "",
       7,
       spaced_target(),
       0,
       {spaced_target(), " /S", scratch.Path(), "", 0, spaced_target(), 0, 7}},
      {"no arguments, refused hotkey",
       target(),
       "CTRL+F5",
       1,
       target(),
       -3,
       {target(), "", scratch.Path(), "", 0, target(), -3, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ItemArguments arguments;
    arguments.command_line = c.command_line;
    arguments.working_directory = scratch.Path();
    arguments.hotkey = c.hotkey;
    arguments.show_command = c.show_command;
    arguments.icon_file = c.icon_file;
    arguments.icon_index = c.icon_index;
    ASSERT_EQ(Add("Run", arguments), 1);
    const SavedLink saved = ReadBack("Run.lnk");
    EXPECT_EQ(saved.path, c.expected.path);
    EXPECT_EQ(saved.arguments, c.expected.arguments);
    EXPECT_EQ(saved.working_directory, c.expected.working_directory);
    EXPECT_EQ(saved.description, "");
    EXPECT_EQ(saved.hotkey, c.expected.hotkey);
    EXPECT_EQ(saved.icon_file, c.expected.icon_file);
    EXPECT_EQ(saved.icon_index, c.expected.icon_index);
    EXPECT_EQ(saved.show_command, c.expected.show_command);
  }
}

TEST_F(LinkReadBackTest, AReplaceSetsTheAddsFieldsAndKeepsTheRestOfTheOldLink) {
  // An empty or refused text leaves the old hotkey 0x0675 in place; only an accepted one
  // overwrites it. The 833 is 0x0341: control (2) plus shift (1) in the high byte and 0x41, the
  // letter A, in the low one.
  const struct {
    const char* hotkey;
    std::uint16_t expected;
  } cases[] = {{"", 0x0675}, {"CTRL+F5", 0x0675}, {"ctrl+shift+a", 833}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.hotkey);
    // Written again in each round, since the replace before it has changed the file.
    WriteOldNotepad();
    ItemArguments arguments;
    arguments.command_line = target() + " /NEW";
    arguments.working_directory = scratch.Path("Program Files");
    arguments.icon_file = target();
    arguments.icon_index = 1;
    arguments.hotkey = c.hotkey;
    arguments.show_command = 3;
    ASSERT_EQ(Replace("Notepad", "Notepad", arguments), 1);
    const SavedLink saved = ReadBack("Notepad.lnk");
    EXPECT_EQ(saved.path, target());
    EXPECT_EQ(saved.arguments, "/NEW");
    EXPECT_EQ(saved.working_directory, scratch.Path("Program Files"));
    EXPECT_EQ(saved.icon_file, target());
    EXPECT_EQ(saved.icon_index, 1);
    EXPECT_EQ(saved.show_command, 3);
    // The description is not among the arguments of a replace, so it can only survive if the old
    // link is loaded before the new fields are set.
    EXPECT_EQ(saved.description, "Old description");
    EXPECT_EQ(saved.hotkey, c.expected);
  }
}

TEST_F(LinkReadBackTest, ARenamedItemMovesToItsNewFileWithItsContent) {
  WriteOldNotepad();
  ItemArguments arguments;
  // The hotkey text stays empty here, which is why the old 0x0675 is expected in the renamed link.
  arguments.command_line = target();
  ASSERT_EQ(Replace("Notepad", "Editor", arguments), 1);
  // One entry means both that the new file was written and that the old one was removed.
  EXPECT_EQ(EntryNames(group()), Names{"Editor.lnk"});
  const SavedLink saved = ReadBack("Editor.lnk");
  EXPECT_EQ(saved.path, target());
  EXPECT_EQ(saved.description, "Old description");
  EXPECT_EQ(saved.hotkey, 0x0675);
}

TEST_F(LinkReadBackTest, AFailedSaveUnderANewNameWritesTheOldLinkBackByteForByte) {
  WriteOldNotepad();
  // A folder under the new file's name makes the save fail after the old link has been found.
  CreateFolderTree(LinkPath("Editor.lnk"));  // nothing can be saved there
  ItemArguments arguments;
  arguments.command_line = target();
  EXPECT_EQ(Replace("Notepad", "Editor", arguments), 0);
  // Comparing bytes is stricter than reading fields: a link saved anew could hold the same fields
  // and still differ.
  EXPECT_EQ(FileBytes(LinkPath("Notepad.lnk")), old_bytes);
  EXPECT_TRUE(IsFolder(LinkPath("Editor.lnk")));
  EXPECT_TRUE(host.events.empty());
}

TEST_F(LinkReadBackTest, AFileThatIsNoLinkIsLeftAlone) {
  const std::string text = "not a shell link";
  const std::vector<unsigned char> bytes(text.begin(), text.end());
  // Covers both paths, replacing under the same name and under a new one.
  for (const char* new_item : {"Notepad", "Editor"}) {
    SCOPED_TRACE(new_item);
    // Puts the same text back before each round, so the second does not depend on what the first
    // left.
    ASSERT_TRUE(platform::WriteWholeFile(LinkPath("Notepad.lnk").c_str(), bytes));
    EXPECT_EQ(Replace("Notepad", new_item, ItemArguments{}), 0);
    EXPECT_EQ(FileBytes(LinkPath("Notepad.lnk")), bytes);
    // The rename must leave no half-made "Editor.lnk" when the old file cannot be loaded as a
    // link.
    EXPECT_EQ(EntryNames(group()), Names{"Notepad.lnk"});
  }
}

}  // namespace
}  // namespace tavlek::testing
