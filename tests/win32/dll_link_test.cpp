// The shipped TAVLEK.dll as a host uses it for shortcuts: exports found by
// name and by ordinal, called through the standard calling convention, with
// the system's link object behind them.
#include <windows.h>

#include <string>

#include "items_fixture.h"

namespace tavlek::testing {
namespace {

using SetupFunction = int32_t(TAVLEK_CALL*)(const TavlekHostServices*, int32_t);
using AddFunction = int32_t(TAVLEK_CALL*)(TavlekHandle, const char*, const char*, const char*, const char*, const char*,
                                          int32_t, char*, int32_t, int32_t);
using ReplaceFunction = int32_t(TAVLEK_CALL*)(TavlekHandle, const char*, const char*, const char*, const char*,
                                              const char*, const char*, int32_t, char*, int32_t, int32_t);
using DeleteFunction = int32_t(TAVLEK_CALL*)(TavlekHandle, const char*, const char*, int32_t);

// The host table comes from the base fixture, which is destroyed after this destructor has
// unloaded the library, so the table outlives the library's use of it.
class DllLinkTest : public ItemsTest {
 protected:
  // A failed load leaves module_ null; the test asserts on it first, since a constructor cannot
  // use ASSERT.
  DllLinkTest() : module_(LoadLibraryA("TAVLEK.dll")) {}  // copied beside the test program
  ~DllLinkTest() override {
    if (module_ != nullptr) FreeLibrary(module_);
  }

  // The export's address, the same by name and by ordinal.
  template <typename Function>
  Function Export(const char* name, int ordinal) {
    const FARPROC by_name = GetProcAddress(module_, name);
    EXPECT_EQ(by_name, GetProcAddress(module_, MAKEINTRESOURCEA(ordinal))) << name;
    // Through the generic function type, which converts to any other without a warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(by_name));
  }

  HMODULE module_;
};

TEST_F(DllLinkTest, AShortcutIsAddedReplacedUnderANewNameAndDeleted) {
  ASSERT_NE(module_, nullptr);
  const auto setup = Export<SetupFunction>("TavlekSetup", 21);
  const auto add = Export<AddFunction>("TavlekAddItemEx", 12);
  const auto replace = Export<ReplaceFunction>("TavlekReplaceItem", 20);
  const auto remove = Export<DeleteFunction>("TavlekDeleteItem", 17);
  ASSERT_TRUE(setup != nullptr && add != nullptr && replace != nullptr && remove != nullptr);
  // Binds the host table before the first shortcut call; the events checked at the end arrive
  // through it.
  ASSERT_EQ(setup(&host.table(), 0), 1);

  const std::string target = scratch.Path("RUN.EXE");
  // A writable array, because the add rewrites the text in place in upper case.
  char hotkey[] = "ctrl+alt+f5";
  // The command line is split into the link's path and its arguments, here /S. The group is
  // created by this call too, as the first event below shows.
  ASSERT_EQ(
      add(1, group().c_str(), "Run", (target + " /S").c_str(), scratch.Path().c_str(), target.c_str(), 1, hotkey, 3, 0),
      1);
  EXPECT_STREQ(hotkey, "CTRL+ALT+F5");
  SavedLink added;
  ASSERT_TRUE(ReadBackLink(LinkPath("Run.lnk"), &added));
  EXPECT_EQ(added.path, target);
  EXPECT_EQ(added.arguments, "/S");
  // 1652 is 0x0674: the low byte 0x74 is the F5 key, the high byte 6 is Ctrl (2) plus Alt (4).
  EXPECT_EQ(added.hotkey, 1652);
  EXPECT_EQ(added.show_command, 3);

  char no_hotkey[] = "";
  // Here the new command line has no arguments, which clears the old /S, while the empty hotkey
  // text leaves the old key in force.
  ASSERT_EQ(replace(1, group().c_str(), "Run", "Go", target.c_str(), "C:\\", target.c_str(), 0, no_hotkey, 7, 0), 1);
  // Run.lnk must be gone: the replace leaves one entry, under the new name.
  EXPECT_EQ(EntryNames(group()), std::vector<std::string>{"Go.lnk"});
  SavedLink replaced;
  ASSERT_TRUE(ReadBackLink(LinkPath("Go.lnk"), &replaced));
  EXPECT_EQ(replaced.arguments, "");
  EXPECT_EQ(replaced.working_directory, "C:\\");
  EXPECT_EQ(replaced.hotkey, 1652) << "kept from the old link";
  EXPECT_EQ(replaced.show_command, 7);

  EXPECT_NE(remove(1, group().c_str(), "Go", 0), 0);
  EXPECT_EQ(EntryNames(group()), std::vector<std::string>{});
  // The replace is reported under the old name, Run, and the delete adds no event.
  EXPECT_EQ(host.events, (std::vector<RecordedEvent>{{TAVLEK_EVENT_GROUP_CREATED, group(), false, ""},
                                                     {TAVLEK_EVENT_ITEM_ADDED, group(), true, "Run"},
                                                     {TAVLEK_EVENT_ITEM_REPLACED, group(), true, "Run"}}));
}

}  // namespace
}  // namespace tavlek::testing
