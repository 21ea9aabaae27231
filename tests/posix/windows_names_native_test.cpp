// The native build's name rules where Wine is no reference: Windows refuses
// a colon inside a name (Wine takes it), and a device name for any write
// (Wine lets a write to AUX or NUL go to the device and succeed).
#include <gtest/gtest.h>

#include "link_object.h"
#include "platform/files.h"
#include "prefix/windows_names.h"
#include "scratch_folder.h"

namespace tavlek::testing {
namespace {

TEST(NativeWindowsNamesTest, AColonOrADeviceNameMakesNothingAndFails) {
  for (const char* name : {"a:b.lnk", "Tools:Extra", "NUL.lnk", "nul", "AUX.lnk", "COM1"}) {
    SCOPED_TRACE(name);
    ScratchFolder scratch;
    LinkObject link;
    link.Set({"C:\\APP\\RUN.EXE", "", "", "", 0, 0, 1, ""});
    EXPECT_NE(link.Save(scratch.WidePath(name)), platform::kOk);
    EXPECT_FALSE(platform::WriteWholeFile(scratch.Path(name).c_str(), {'x'}));
    EXPECT_TRUE(scratch.Names().empty());
  }
}

TEST(NativeWindowsNamesTest, EveryComponentIsReadAsWindowsReadsIt) {
  const struct {
    const char* path;
    bool valid;
    const char* read;
  } cases[] = {
      {"C:\\Tools .\\x.lnk.", true, "C:\\Tools\\x.lnk"},
      {"C:\\a..\\..\\b", true, "C:\\a\\..\\b"},
      {"C:\\CON\\x.lnk", false, nullptr},
      {"C:\\x\\com3.txt\\y", false, nullptr},
      {"C:\\...\\y", false, nullptr},
      {"C:\\a:b", false, nullptr},
      {"C:\\COM\xB9.lnk", true, "C:\\COM\xB9.lnk"},  // Windows' superscript ports, which Wine does not know
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(prefix::IsValidWindowsPath(c.path), c.valid);
    if (c.read != nullptr) EXPECT_EQ(prefix::WithoutTrailingDots(c.path), c.read);
  }
}

}  // namespace
}  // namespace tavlek::testing
