// Finding the Programs folder once per process, and composing folder and link
// paths from group and item names.
#include <cstring>
#include <string>

#include "folders/group_paths.h"
#include "folders/programs_folder.h"
#include "library_fixture.h"

namespace tavlek::testing {
namespace {

using ProgramsFolderTest = LibraryTest;

// The final backslash is part of the expected value, because link names are appended to it
// directly.
constexpr char kFallback[] = "C:\\windows\\Start Menu\\Programs\\";
// Must equal the logged text to the letter, including the backslashes at both ends.
constexpr char kRegistryKey[] = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\";

// Makes the registry knob succeed with the given text. The value is captured by copy because the
// knob outlives this call. With its terminator it has to fit the 262-byte buffer, so 261
// characters is the most a test may pass.
void HostRegistryHolds(FakeHost& host, std::string value) {
  host.read_registry_string = [value](char* buffer) {
    std::memcpy(buffer, value.c_str(), value.size() + 1);
    return 1;
  };
}

TEST_F(ProgramsFolderTest, WithoutTheRegistryFlagTheWindowsDirectoryIsUsed) {
  // A usable value is put in on purpose: the fallback then proves that the registry was not asked,
  // not merely that it was empty.
  HostRegistryHolds(host, "C:\\Custom\\Programs");
  Bind(0);
  ASSERT_TRUE(folders::ResolveProgramsFolder());
  EXPECT_STREQ(folders::ProgramsFolderPath(), kFallback);
  EXPECT_FALSE(host.WasCalled("RegistryAvailable"));
  EXPECT_FALSE(host.WasCalled("ReadRegistryString"));
}

TEST_F(ProgramsFolderTest, TheRegistryValueIsAskedForWithTheProbeValuesAndGetsABackslash) {
  HostRegistryHolds(host, "C:\\Custom\\Programs");
  Bind(2);  // any non-zero flag
  ASSERT_TRUE(folders::ResolveProgramsFolder());
  EXPECT_STREQ(folders::ProgramsFolderPath(), "C:\\Custom\\Programs\\");
  ASSERT_EQ(host.CallsTo("RegistryAvailable").size(), 1u);
  EXPECT_EQ(host.CallsTo("RegistryAvailable")[0], "RegistryAvailable(4369, 8738)");  // slot 6, then slot 5
  // Compares the whole list, so a second read would fail as well. The root is logged as an
  // unsigned decimal and is 0x80000001.
  EXPECT_EQ(host.CallsTo("ReadRegistryString"),
            std::vector<std::string>{"ReadRegistryString(2147483649, " + std::string(kRegistryKey) +
                                     ", Programs, place, place)"});
}

TEST_F(ProgramsFolderTest, AnUnavailableOrUnreadableRegistryFallsBackSilently) {
  {
    SCOPED_TRACE("registry unavailable");
    HostRegistryHolds(host, "C:\\Custom\\Programs");
    // The value stays readable, so the absence of a read shows that the availability answer alone
    // stops the lookup.
    host.registry_available = [](intptr_t, intptr_t) { return 0; };
    Bind(1);
    ASSERT_TRUE(folders::ResolveProgramsFolder());
    EXPECT_STREQ(folders::ProgramsFolderPath(), kFallback);
    EXPECT_FALSE(host.WasCalled("ReadRegistryString"));
  }
  // The folder is resolved once per process, so without this reset the second block would just see
  // the first one's result.
  ResetLibraryState();
  {
    SCOPED_TRACE("value unreadable");
    // Has to be turned back on, or the second block would stop at the same point as the first and
    // never reach the read.
    host.registry_available = [](intptr_t, intptr_t) { return 1; };
    host.read_registry_string = [](char*) { return 0; };
    Bind(1);
    ASSERT_TRUE(folders::ResolveProgramsFolder());
    EXPECT_STREQ(folders::ProgramsFolderPath(), kFallback);
  }
}

TEST_F(ProgramsFolderTest, ResolutionHappensOnceAndALaterSetupDoesNotRedoIt) {
  HostRegistryHolds(host, "C:\\Custom\\Programs");
  Bind(0);
  // The first operation resolves the folder with flag 0 and thereby fixes it.
  TavlekCreateGroupEx(0, "A", "");
  ASSERT_STREQ(folders::ProgramsFolderPath(), kFallback);
  // Clears the log so that the last check speaks only of what follows the second setup.
  host.calls.clear();
  ASSERT_EQ(TavlekSetup(&host.table(), 1), 1);
  TavlekCreateGroupEx(0, "B", "");
  TavlekDeleteItem(0, "B", "x", 0);
  EXPECT_STREQ(folders::ProgramsFolderPath(), kFallback);
  EXPECT_FALSE(host.WasCalled("RegistryAvailable"));
}

// Setup alone does not resolve anything: the second call replaces flag 0 with 1, and the delete
// then resolves the folder from the registry.
TEST_F(ProgramsFolderTest, TheLastSetupBeforeTheFirstOperationDecides) {
  HostRegistryHolds(host, "D:\\Menu");
  ASSERT_EQ(TavlekSetup(&host.table(), 0), 1);
  ASSERT_EQ(TavlekSetup(&host.table(), 1), 1);
  TavlekDeleteItem(0, "", "x", 0);
  EXPECT_STREQ(folders::ProgramsFolderPath(), "D:\\Menu\\");
}

TEST_F(ProgramsFolderTest, ARegistryValueTooLongForTheBlockMakesTheFolderUnusableNotShorter) {
  // 261 characters and the terminator fill the 262 bytes exactly, which leaves none for the
  // backslash.
  HostRegistryHolds(host, "C:\\" + std::string(258, 'x'));  // 261 characters: no room for the backslash
  Bind(1);
  EXPECT_FALSE(folders::ResolveProgramsFolder());
  EXPECT_STREQ(folders::ProgramsFolderPath(), "");
  char folder[folders::kPathBufferSize];
  char link[folders::kPathBufferSize];
  EXPECT_FALSE(folders::ComposeGroupPaths("Games", "", folder, link));
  EXPECT_TRUE(folders::ComposeGroupPaths("D:\\Apps", "Run", folder, link)) << "full paths do not need it";
}

TEST_F(ProgramsFolderTest, ARegistryValueOfExactlyTheRoomLeftFits) {
  // One character less than in the test before: 260, the backslash and the terminator make 262
  // bytes.
  const std::string value = "C:\\" + std::string(257, 'x');  // 260 characters and a backslash
  HostRegistryHolds(host, value);
  Bind(1);
  ASSERT_TRUE(folders::ResolveProgramsFolder());
  EXPECT_EQ(std::string(folders::ProgramsFolderPath()), value + "\\");
}

// Composition, with the Programs folder C:\windows\Start Menu\Programs\ and a
// host that joins by concatenation.
struct CompositionCase {
  const char* group;
  const char* item;
  const char* folder;
  const char* link;
};

// GoogleTest finds this by the type's namespace and shows the group and item for a failing case
// instead of raw bytes.
void PrintTo(const CompositionCase& c, std::ostream* out) {
  *out << "{" << c.group << " | " << c.item << "}";
}

class CompositionTest : public LibraryTest, public ::testing::WithParamInterface<CompositionCase> {};

TEST_P(CompositionTest, ComposesTheFolderAndTheLink) {
  const CompositionCase& c = GetParam();
  BindAndResolve();
  char folder[folders::kPathBufferSize] = "";
  char link[folders::kPathBufferSize] = "";
  ASSERT_TRUE(folders::ComposeGroupPaths(c.group, c.item, folder, link));
  EXPECT_STREQ(folder, c.folder);
  EXPECT_STREQ(link, c.link);
}

// A macro rather than a constant, because adjacent string literals are joined only at compile
// time.
#define PROGRAMS "C:\\windows\\Start Menu\\Programs\\"
// An empty group and "Programs" in either letter case mean the Programs folder itself, while
// "Programs\" names a folder inside it. A group with a drive or a leading backslash is used as it
// stands. The ending ".lnk" is added unless the item already has it in some letter case, so
// "Readme.txt" becomes "Readme.txt.lnk" and an empty item becomes ".lnk".
INSTANTIATE_TEST_SUITE_P(
    Names, CompositionTest,
    ::testing::Values(CompositionCase{"Accessories", "Notepad", PROGRAMS "Accessories\\",
                                      PROGRAMS "Accessories\\Notepad.lnk"},
                      CompositionCase{"Accessories\\Games", "Sol", PROGRAMS "Accessories\\Games\\",
                                      PROGRAMS "Accessories\\Games\\Sol.lnk"},
                      CompositionCase{"", "Notepad", PROGRAMS, PROGRAMS "Notepad.lnk"},
                      CompositionCase{"Programs", "Notepad", PROGRAMS, PROGRAMS "Notepad.lnk"},
                      CompositionCase{"PROGRAMS", "Notepad", PROGRAMS, PROGRAMS "Notepad.lnk"},
                      CompositionCase{"Programs\\", "Notepad", PROGRAMS "Programs\\", PROGRAMS "Programs\\Notepad.lnk"},
                      CompositionCase{"C:\\Apps", "Run", "C:\\Apps\\", "C:\\Apps\\Run.lnk"},
                      CompositionCase{"\\Apps", "Run", "\\Apps\\", "\\Apps\\Run.lnk"},
                      CompositionCase{"Games", "Readme.LNK", PROGRAMS "Games\\", PROGRAMS "Games\\Readme.LNK"},
                      CompositionCase{"Games", "Readme.Lnk", PROGRAMS "Games\\", PROGRAMS "Games\\Readme.Lnk"},
                      CompositionCase{"Games", "Readme.txt", PROGRAMS "Games\\", PROGRAMS "Games\\Readme.txt.lnk"},
                      CompositionCase{"Games", "", PROGRAMS "Games\\", PROGRAMS "Games\\.lnk"}));
#undef PROGRAMS

TEST_F(LibraryTest, AFullPathGroupNeverAsksForTheProgramsFolder) {
  BindAndResolve();
  char folder[folders::kPathBufferSize];
  char link[folders::kPathBufferSize];
  ASSERT_TRUE(folders::ComposeGroupPaths("C:\\Apps", "Run", folder, link));
  // Compares the complete log, so the order of the host calls counts, and the binding step must
  // leave no calls of its own behind.
  EXPECT_EQ(host.CallNames(),
            (std::vector<std::string>{"HasDrive", "SetTrailingBackslash", "JoinPath", "FileExtension"}));
}

// Tests both sides of the limit. For the group "Games" the link takes 31 characters for the
// Programs folder, 6 for "Games\" and 4 for ".lnk", so an item of 222 characters reaches 263 and
// fits, while 223 makes 264 and is refused.
TEST_F(LibraryTest, PathsThatWouldNotFitAreRefusedNeverCut) {
  BindAndResolve();
  char folder[folders::kPathBufferSize];
  char link[folders::kPathBufferSize];
  const std::string programs = folders::ProgramsFolderPath();  // 31 characters
  const struct {
    std::string group;
    std::string item;
    bool fits;
  } cases[] = {
      {std::string(262 - programs.size(), 'g'), "", false},              // folder needs 263 + backslash
      {std::string(261 - programs.size(), 'g'), "", false},              // folder 262 + backslash; link adds ".lnk"
      {std::string(254 - programs.size(), 'g'), "", true},               // folder 255, link 259
      {"C:\\" + std::string(259, 'g'), "", false},                       // a full path group: 262 + backslash + .lnk
      {"Games", std::string(263 - programs.size() - 6 - 4, 'i'), true},  // link path 263 characters
      {"Games", std::string(263 - programs.size() - 6 - 3, 'i'), false},
  };
  for (const auto& c : cases) {
    // The lengths identify a row better than names of some 200 equal letters would.
    SCOPED_TRACE(c.group.size());
    SCOPED_TRACE(c.item.size());
    EXPECT_EQ(folders::ComposeGroupPaths(c.group.c_str(), c.item.c_str(), folder, link), c.fits);
    if (c.fits) {
      // 263 characters and the terminator take 264 bytes.
      EXPECT_LT(std::strlen(link), 264u);
    }
  }
}

// The item has 140 characters before any ending. The plain one gains ".lnk", and the one ending in
// ".LnK" is kept unchanged, so the ending is compared without regard to letter case.
TEST_F(LibraryTest, ANameTooLongForTheHostsExtensionBufferIsJudgedByItsEnding) {
  BindAndResolve();
  char folder[folders::kPathBufferSize];
  char link[folders::kPathBufferSize];
  const std::string plain(140, 'i');
  ASSERT_TRUE(folders::ComposeGroupPaths("Games", plain.c_str(), folder, link));
  EXPECT_EQ(std::string(link), std::string(folders::ProgramsFolderPath()) + "Games\\" + plain + ".lnk");
  const std::string linked = plain + ".LnK";
  ASSERT_TRUE(folders::ComposeGroupPaths("Games", linked.c_str(), folder, link));
  EXPECT_EQ(std::string(link), std::string(folders::ProgramsFolderPath()) + "Games\\" + linked);
  // Covers both compositions above, since the log is not cleared between them.
  EXPECT_FALSE(host.WasCalled("FileExtension"));
}

}  // namespace
}  // namespace tavlek::testing
