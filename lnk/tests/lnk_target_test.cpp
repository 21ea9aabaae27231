// Which part of a link names its target, as the shell reads it.
#include <gtest/gtest.h>

#include "lnk/format.h"
#include "lnk/id_list.h"
#include "lnk/link_info.h"
#include "lnk/link_target.h"
#include "prefix/code_page.h"
#include "scratch_folder.h"

namespace tavlek::lnk {
namespace {

// Each part carries a path of its own, so the target a link reads as shows which part was picked.
// The flags are set apart from the parts, which lets a case hold a block without the flag that
// announces it.
struct Parts {
  bool link_info = false;    // naming C:\INFO\A.EXE
  bool id_list = false;      // naming C:\LIST\B.EXE
  bool environment = false;  // naming %windir%\C.EXE
  std::uint32_t flags = 0;
};

LinkData Made(const Parts& p) {
  LinkData link;
  link.flags = p.flags;
  if (p.link_info) {
    link.target_path = u"C:\\INFO\\A.EXE";
    // Nothing is parsed here, so the path is set by hand beside the structure that names it, to
    // keep the two in step.
    link.link_info = BuildLinkInfo(link.target_path, kDriveFixed);
  }
  if (p.id_list) link.id_list = BuildIdList(u"C:\\LIST\\B.EXE", false);
  if (p.environment) link.extra_blocks.push_back(*BuildEnvironmentBlock(u"%windir%\\C.EXE"));
  return link;
}

// The rows fix the order: link info, then the environment block if its flag is set, then the ID
// list. One flag moves the block to the front, another passes over the link info. The raw target
// differs only where the block wins: %windir%\C.EXE stays unexpanded there, while the plain target
// reads C:\windows\C.EXE.
TEST(LinkTargetOfTest, EachPartNamesTheTargetWhenTheOnesBeforeItDoNot) {
  testing::ScratchFolder scratch;  // a fresh prefix: windir is C:\windows
  const struct {
    const char* what;
    Parts parts;
    const char16_t* target;
    const char16_t* raw;
  } cases[] = {
      {"link info", {true, true, false, 0}, u"C:\\INFO\\A.EXE", u"C:\\INFO\\A.EXE"},
      {"ID list alone", {false, true, false, 0}, u"C:\\LIST\\B.EXE", u"C:\\LIST\\B.EXE"},
      {"environment block alone", {false, false, true, kHasExpString}, u"C:\\windows\\C.EXE", u"%windir%\\C.EXE"},
      {"environment block over the ID list",
       {false, true, true, kHasExpString},
       u"C:\\windows\\C.EXE",
       u"%windir%\\C.EXE"},
      {"link info over the environment block",
       {true, true, true, kHasExpString},
       u"C:\\INFO\\A.EXE",
       u"C:\\INFO\\A.EXE"},
      {"environment block preferred",
       {true, true, true, kHasExpString | kPreferEnvironmentPath},
       u"C:\\windows\\C.EXE",
       u"%windir%\\C.EXE"},
      {"environment block without its flag", {false, true, true, 0}, u"C:\\LIST\\B.EXE", u"C:\\LIST\\B.EXE"},
      {"link info to be ignored", {true, true, false, kForceNoLinkInfo}, u"C:\\LIST\\B.EXE", u"C:\\LIST\\B.EXE"},
      {"nothing", {false, false, false, 0}, u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const LinkData link = Made(c.parts);
    EXPECT_EQ(TargetOf(link), c.target);
    EXPECT_EQ(RawTargetOf(link), c.raw);
  }
}

TEST(LinkTargetOfTest, OnlyThePlainFormOfADrivePathIsReadFromAnIdList) {
  EXPECT_EQ(IdListPath(*BuildIdList(u"D:\\", true)), u"D:\\");
  EXPECT_EQ(IdListPath(*BuildIdList(u"C:\\\u041F\u0443\u0441\u043A\\x.exe", false)),
            u"C:\\\u041F\u0443\u0441\u043A\\x.exe");  // a UTF-16 name in the item itself
  Bytes other_root = *BuildIdList(u"C:\\APP\\RUN.EXE", false);
  // The root item starts 14 00 1F 50 E0, as in BasicLinkFile: two size bytes, two more, then the
  // class ID. Flipping the low bit of byte 4 changes only that ID.
  other_root[4] ^= 1;  // another shell folder than My Computer
  EXPECT_EQ(IdListPath(other_root), std::nullopt);
  Bytes cut = *BuildIdList(u"C:\\APP\\RUN.EXE", false);
  // Six bytes are more than the two-byte terminator, so the last item loses its final four and its
  // size runs past the end.
  cut.resize(cut.size() - 6);
  EXPECT_EQ(IdListPath(cut), std::nullopt);  // an item that does not read whole
  // A list of nothing but its terminator gives no path, not an empty one.
  EXPECT_EQ(IdListPath(Bytes{0, 0}), std::nullopt);
}

}  // namespace
}  // namespace tavlek::lnk
