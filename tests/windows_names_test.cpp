// Windows' rules for file names, as the library's file services and link
// object follow them: natively ours over the Wine prefix, under Wine the
// system's, which are the reference. A name Windows refuses makes, replaces
// and deletes nothing; trailing dots and blanks are dropped.
#include <gtest/gtest.h>

#include <algorithm>

#include "link_object.h"
#include "platform/files.h"
#include "scratch_folder.h"

namespace tavlek::testing {
namespace {

struct NameCase {
  const char* name;
  const char* made;  // the entry the folder then holds; nullptr for none
};

// A colon inside a name is refused by Windows but taken by Wine, and Wine
// opens AUX and COM1 as the machine's first serial port: those are among the
// native build's own cases (tests/posix/windows_names_native_test.cpp).
const NameCase kNameCases[] = {
    {"a<b.lnk", nullptr},
    {"a>b.lnk", nullptr},
    {"a\"b.lnk", nullptr},
    {"a|b.lnk", nullptr},
    {"a?b.lnk", nullptr},
    {"a*b.lnk", nullptr},
    {"a\x01"
     "b.lnk",
     nullptr},
    {"a\x1f"
     "b.lnk",
     nullptr},
    {"a\tb.lnk", nullptr},
    {"CON", nullptr},
    {"con.lnk", nullptr},
    {"Con.txt.lnk", nullptr},
    {"CON .lnk", nullptr},
    {"PRN.lnk", nullptr},
    {"com9.lnk", nullptr},
    {"LPT1.lnk", nullptr},
    {"Lpt9.lnk", nullptr},
    {"CONOUT$.lnk", nullptr},
    {"....", nullptr},
    {"COM0.lnk", "COM0.lnk"},
    {"COM10.lnk", "COM10.lnk"},
    {"CONX.lnk", "CONX.lnk"},
    {"LPT.lnk", "LPT.lnk"},
    {"a.lnk.", "a.lnk"},
    {"b.lnk . ", "b.lnk"},
    {"c.lnk...", "c.lnk"},
    {". d.lnk", ". d.lnk"},
};

std::vector<std::string> Sorted(std::vector<std::string> names) {
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> Expected(const NameCase& c) {
  return c.made != nullptr ? std::vector<std::string>{c.made} : std::vector<std::string>{};
}

TEST(WindowsNamesTest, ALinkIsSavedOnlyUnderANameWindowsAccepts) {
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(c.name);
    ScratchFolder scratch;
    LinkObject link;
    link.Set({"C:\\APP\\RUN.EXE", "", "", "", 0, 0, 1, ""});
    const platform::ComResult saved = link.Save(scratch.WidePath(c.name));
    EXPECT_EQ(Sorted(scratch.Names()), Expected(c));
    if (c.made != nullptr) EXPECT_EQ(saved, platform::kOk);
  }
}

TEST(WindowsNamesTest, FilesAreWrittenAndDeletedOnlyUnderANameWindowsAccepts) {
  for (const NameCase& c : kNameCases) {
    SCOPED_TRACE(c.name);
    ScratchFolder scratch;
    const bool written = platform::WriteWholeFile(scratch.Path(c.name).c_str(), {'x'});
    EXPECT_EQ(Sorted(scratch.Names()), Expected(c));
    // Under Wine a write to a device name that names a device of the machine
    // goes to it and succeeds; the native build refuses every device name.
    if (c.made == nullptr) continue;
    EXPECT_TRUE(written);
    EXPECT_EQ(platform::RemoveFile(scratch.Path(c.name).c_str()), 1);  // the same file, by the same name
    EXPECT_TRUE(scratch.Names().empty());
  }
}

}  // namespace
}  // namespace tavlek::testing
