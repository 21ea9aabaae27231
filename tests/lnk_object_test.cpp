// The shell link object the shortcut operations use, through our interfaces:
// natively our own object, under Wine the system's. Both must agree on
// everything here. The show command is read from the saved bytes, because the
// system object under Wine reports SW_SHOWNORMAL after every Load.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link_object.h"
#include "platform/shell_link.h"
#include "scratch_folder.h"

namespace tavlek::testing {
namespace {

using platform::ComResult;
using platform::kAccessDenied;
using platform::kFail;
using platform::kFalse;
using platform::kFileNotFound;
using platform::kOk;
using platform::kPathNotFound;

// The folder APP and the file RUN.EXE really exist, which lets tests tell an existing target from
// a missing one.
class LinkObjectTest : public ::testing::Test {
 protected:
  LinkObjectTest() {
    scratch.MakeFolder("APP");
    scratch.WriteFile("APP\\RUN.EXE", "MZ");
  }

  // Saved by one object, loaded by a fresh one.
  LinkValues RoundTrip(const LinkValues& values, std::string* file = nullptr) {
    {
      // The inner block releases the saving object before the file is read, so what comes back can
      // only be from disk.
      LinkObject link;
      link.Set(values);
      EXPECT_EQ(link.Save(scratch.WidePath("item.lnk")), kOk);
    }
    // An unreadable file becomes an empty string, for which the header readers return their marker
    // value, so the comparison fails instead of crashing.
    if (file != nullptr) *file = scratch.ReadFile("item.lnk").value_or("");
    LinkObject loaded;
    EXPECT_EQ(loaded.Load(scratch.WidePath("item.lnk")), kOk);
    return loaded.Get();
  }

  ScratchFolder scratch;
};

TEST_F(LinkObjectTest, EveryFieldSurvivesSaveAndLoad) {
  const std::string app = scratch.Path("APP");
  const std::string exe = scratch.Path("APP\\RUN.EXE");
  // `stored_path` is separate because a quoted target is stored without its quotes. The literal is
  // split after \xE7 because the hex escape would otherwise take in the "a" that follows.
  struct Case {
    const char* label;
    LinkValues set;
    std::string stored_path;
  } cases[] = {
      {"every field", {exe, "/S /V", app, exe, 2, 0x0674, 3, ""}, exe},
      {"quoted target with blanks",
       {"\"" + scratch.Path("MY APP\\APP.EXE") + "\"", " /S", scratch.Path("MY APP"), exe, 0, 0x0641, 1, ""},
       scratch.Path("MY APP\\APP.EXE")},
      {"empty texts, no hotkey", {exe, "", "", "", 0, 0, 7, ""}, exe},
      {"description, negative index, odd values", {exe, "-x", app, exe, -3, 0xFFFF, 11, "Runs the application"}, exe},
      {"missing target",
       {"C:\\NOWHERE\\GHOST.EXE", "-x", "C:\\NOWHERE", "C:\\NOWHERE\\GHOST.EXE", 0, 0x0541, 7, ""},
       "C:\\NOWHERE\\GHOST.EXE"},
      {"Western characters",
       {scratch.Path("CAF\xC9\\MEN\xDC.EXE"),
        "-lang=fran\xE7"
        "ais",
        scratch.Path("CAF\xC9"), scratch.Path("CAF\xC9\\MEN\xDC.EXE"), 1, 0x0670, 1, "Caf\xE9 menu"},
       scratch.Path("CAF\xC9\\MEN\xDC.EXE")},
      {"folder target", {app, "", app, "", 0, 0, 1, ""}, app},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    std::string file;
    const LinkValues got = RoundTrip(c.set, &file);
    EXPECT_EQ(got.path, c.stored_path);
    EXPECT_EQ(got.arguments, c.set.arguments);
    EXPECT_EQ(got.working_directory, c.set.working_directory);
    EXPECT_EQ(got.icon_file, c.set.icon_file);
    EXPECT_EQ(got.icon_index, c.set.icon_index);
    EXPECT_EQ(got.hotkey, c.set.hotkey);
    EXPECT_EQ(got.description, c.set.description);
    // The values 11 and 0xFFFF in one of the cases show that show commands and hotkeys are stored
    // as given, without a range check.
    EXPECT_EQ(StoredShowCommand(file), static_cast<std::uint32_t>(c.set.show_command));
    EXPECT_EQ(StoredHotkey(file), c.set.hotkey);
  }
}

TEST_F(LinkObjectTest, ANewObjectIsEmptyAndSetPathTellsWhetherTheTargetExists) {
  LinkObject link;
  ASSERT_TRUE(link.ok());
  // The buffer starts with a character in it, so the empty string afterwards proves that GetPath
  // writes to it even when it answers kFalse. The hotkey below starts at 1 for the same reason.
  char text[64] = "#";
  EXPECT_EQ(link->GetPath(text, sizeof text, 0), kFalse);
  EXPECT_STREQ(text, "");
  EXPECT_EQ(link->GetArguments(text, sizeof text), kOk);
  EXPECT_STREQ(text, "");
  int show = 0;
  std::uint16_t hotkey = 1;
  EXPECT_EQ(link->GetShowCmd(&show), kOk);
  EXPECT_EQ(show, 1);
  EXPECT_EQ(link->GetHotkey(&hotkey), kOk);
  EXPECT_EQ(hotkey, 0);

  EXPECT_EQ(link->SetPath(scratch.Path("APP\\RUN.EXE").c_str()), kOk);
  // kFalse is no refusal: the path of the missing target is stored all the same, as the GetPath
  // that follows shows. A null path, by contrast, is an error.
  EXPECT_EQ(link->SetPath("C:\\NOWHERE\\GHOST.EXE"), kFalse);
  EXPECT_EQ(link->GetPath(text, sizeof text, 0), kOk);
  EXPECT_STREQ(text, "C:\\NOWHERE\\GHOST.EXE");
  EXPECT_EQ(link->SetPath(nullptr), platform::kInvalidArgument);
}

TEST_F(LinkObjectTest, BothInterfacesReachTheSameObject) {
  LinkObject link;
  ASSERT_TRUE(link.ok());
  void* again = nullptr;
  // A successful QueryInterface adds a reference of its own. LinkObject releases only the two it
  // holds, so this one needs the Release at the end of the test.
  ASSERT_EQ(link->QueryInterface(platform::InterfaceId::kShellLink, &again), kOk);
  auto* second = static_cast<platform::ShellLink*>(again);
  second->SetArguments("/shared");
  char text[16] = "";
  link->GetArguments(text, sizeof text);
  EXPECT_STREQ(text, "/shared");
  second->Release();
}

TEST_F(LinkObjectTest, SaveFailsIntoAMissingFolderOrOntoAFolderAndReplacesAnyFile) {
  LinkObject link;
  link.Set({scratch.Path("APP\\RUN.EXE"), "", "", "", 0, 0, 1, ""});
  // The failed save must not create the missing parent folder either.
  EXPECT_EQ(link.Save(scratch.WidePath("MISSING\\item.lnk")), kPathNotFound);
  EXPECT_FALSE(scratch.Exists("MISSING"));
  EXPECT_EQ(link.Save(scratch.WidePath("APP")), kAccessDenied);

  // The file being replaced is plain text, so Save does not care whether what it overwrites was a
  // link.
  ASSERT_TRUE(scratch.WriteFile("notes.lnk", "plain text"));
  EXPECT_EQ(link.Save(scratch.WidePath("notes.lnk")), kOk);
  LinkObject loaded;
  EXPECT_EQ(loaded.Load(scratch.WidePath("notes.lnk")), kOk);
  EXPECT_EQ(loaded.Get().path, scratch.Path("APP\\RUN.EXE"));
}

TEST_F(LinkObjectTest, LoadRefusesWhatIsNoLinkAndLeavesItAlone) {
  // The block is 76 bytes, the length of a link header, and starts with that length as a proper
  // header does. The size check is therefore met and the class id is left as the reason for
  // refusal.
  std::string wrong_class(0x4C, '\0');
  wrong_class[0] = 0x4C;
  wrong_class[4] = 0x02;
  const struct {
    const char* label;
    std::string bytes;
  } files[] = {{"text", "[InternetShortcut]\r\nURL=file:///C:/\r\n"}, {"empty", ""}, {"wrong class id", wrong_class}};
  for (const auto& f : files) {
    SCOPED_TRACE(f.label);
    ASSERT_TRUE(scratch.WriteFile("bad.lnk", f.bytes));
    LinkObject link;
    EXPECT_EQ(link.Load(scratch.WidePath("bad.lnk")), kFail);
    // A failed Load must leave the file's bytes as they were.
    EXPECT_EQ(scratch.ReadFile("bad.lnk"), f.bytes);
  }
  LinkObject link;
  // The three codes tell apart a missing file, a missing folder and a folder in the file's place;
  // content that is no link gives kFail instead.
  EXPECT_EQ(link.Load(scratch.WidePath("missing.lnk")), kFileNotFound);
  EXPECT_EQ(link.Load(scratch.WidePath("MISSING\\item.lnk")), kPathNotFound);
  EXPECT_EQ(link.Load(scratch.WidePath("APP")), kAccessDenied);
}

TEST_F(LinkObjectTest, NamesThatWindowsRefusesAreRefused) {
  // Win32 error 123 (0x7B), invalid name, in its HRESULT form.
  constexpr ComResult kInvalidName = static_cast<ComResult>(0x8007007B);
  LinkObject link;
  link.Set({scratch.Path("APP\\RUN.EXE"), "", "", "", 0, 0, 1, ""});
  for (const char* name : {"a*b.lnk", "a?b.lnk", "a\"b.lnk", "a|b.lnk", "a<b.lnk"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(link.Save(scratch.WidePath(name)), kInvalidName);
    EXPECT_EQ(link.Load(scratch.WidePath(name)), kInvalidName);
  }
  // The order of these four calls matters. With a final backslash Load answers "file not found" as
  // long as item.lnk does not exist, and "invalid name" once the plain save has created it; Save
  // refuses the backslash even before that.
  EXPECT_EQ(link.Save(scratch.WidePath("item.lnk\\")), kInvalidName);
  EXPECT_EQ(link.Load(scratch.WidePath("item.lnk\\")), kFileNotFound);
  ASSERT_EQ(link.Save(scratch.WidePath("item.lnk")), kOk);
  EXPECT_EQ(link.Load(scratch.WidePath("item.lnk\\")), kInvalidName);
  ASSERT_TRUE(scratch.Exists("item.lnk"));
  EXPECT_EQ(scratch.Names().size(), 2u);  // APP and item.lnk, nothing left behind
}

// What a replace does: load, resolve, set the fields again, save in place.
TEST_F(LinkObjectTest, ARewriteKeepsTheDescriptionAndTheHotkeyItDoesNotSet) {
  LinkObject first;
  // Every field gets a value unlike the one set later, and the description and hotkey are filled
  // so that their survival can be seen.
  first.Set({"C:\\NOWHERE\\OLD.EXE", "/old", "C:\\NOWHERE", "C:\\NOWHERE\\OLD.EXE", 1, 0x0352, 3, "Kept"});
  ASSERT_EQ(first.Save(scratch.WidePath("item.lnk")), kOk);

  LinkObject link;
  ASSERT_EQ(link.Load(scratch.WidePath("item.lnk")), kOk);
  // A missing target does not make Resolve fail, with or without the flag that suppresses dialogs,
  // so a replace can go on to set a new target.
  EXPECT_EQ(link->Resolve(/*owner=*/0, platform::kResolveAnyMatch), kOk);  // the target is missing
  EXPECT_EQ(link->Resolve(/*owner=*/0, platform::kResolveAnyMatch | platform::kResolveNoUi), kOk);
  const std::string exe = scratch.Path("APP\\RUN.EXE");
  // The zero hotkey and the empty description make Set skip both setters, leaving the loaded
  // 0x0352 and "Kept" in the object for the save.
  link.Set({exe, "/new", scratch.Path("APP"), exe, 0, /*hotkey=*/0, 7, ""});
  ASSERT_EQ(link.Save(scratch.WidePath("item.lnk")), kOk);

  // A third object reads the file, so the checks cover what was saved and not what the second
  // object still holds in memory.
  LinkObject reloaded;
  ASSERT_EQ(reloaded.Load(scratch.WidePath("item.lnk")), kOk);
  const LinkValues got = reloaded.Get();
  EXPECT_EQ(got.path, exe);
  EXPECT_EQ(got.arguments, "/new");
  EXPECT_EQ(got.icon_index, 0);
  EXPECT_EQ(got.description, "Kept");
  EXPECT_EQ(got.hotkey, 0x0352);
  EXPECT_EQ(StoredShowCommand(scratch.ReadFile("item.lnk").value_or("")), 7u);
}

}  // namespace
}  // namespace tavlek::testing
