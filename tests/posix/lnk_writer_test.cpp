// What the native link object writes: the documented layout, the flags for
// exactly what follows, and the target in the ID list and link info.
#include <gtest/gtest.h>

#include "link_object.h"
#include "lnk/bytes.h"
#include "lnk/id_list.h"
#include "lnk/link_info.h"
#include "lnk/target_path.h"
#include "lnk_test_files.h"
#include "prefix/code_page.h"
#include "scratch_folder.h"

namespace tavlek::testing {
namespace {

class LinkWriterTest : public ::testing::Test {
 protected:
  // Each call uses a new link object, so no field carries over from an earlier save, but all calls
  // write the same file name within a test. An unreadable file comes back as no bytes, which then
  // fails the caller's comparison.
  Bytes Saved(const LinkValues& values) {
    LinkObject link;
    link.Set(values);
    EXPECT_EQ(link.Save(scratch.WidePath("item.lnk")), platform::kOk);
    return AsBytes(scratch.ReadFile("item.lnk").value_or(""));
  }

  ScratchFolder scratch;
};

TEST_F(LinkWriterTest, TheBasicLinkIsWrittenByteForByteAsDocumented) {
  const Bytes file = Saved({"C:\\APP\\RUN.EXE", "/S /V", "C:\\APP", "C:\\APP\\RUN.EXE", 2, 0x0674, 3, ""});
  EXPECT_EQ(file.size(), 290u);
  EXPECT_EQ(file, BasicLinkFile());
}

TEST_F(LinkWriterTest, FlagsAnnounceExactlyTheStringsThatAreNotEmpty) {
  const Bytes described = Saved({"C:\\APP\\RUN.EXE", "/S", "C:\\APP", "C:\\APP\\RUN.EXE", 1, 0, 1, "Runs it"});
  // 0xF7 is the 0x83 of the bare link below plus one bit for each string given here: 0x04
  // description, 0x10 working directory, 0x20 arguments and 0x40 icon file.
  EXPECT_EQ(described[lnk::kFlagsOffset], 0xF7);
  const Bytes name = CountedUtf16(u"Runs it");
  // The description comes first among the strings, so it begins right where the basic link's
  // strings do.
  EXPECT_TRUE(std::equal(name.begin(), name.end(), described.begin() + kBasicStrings));

  const Bytes bare = Saved({"C:\\APP\\RUN.EXE", "", "", "", 0, 0, 1, ""});
  EXPECT_EQ(bare[lnk::kFlagsOffset], 0x83);
  Bytes expected = BasicLinkFile();
  // Cutting the basic link at its strings keeps the header, ID list and link info, which depend
  // only on the same target. The header fields that differ are then overwritten, and four zero
  // bytes end the file.
  expected.resize(kBasicStrings);
  Put32(expected, lnk::kFlagsOffset, 0x83);
  Put32(expected, lnk::kIconIndexOffset, 0);
  Put32(expected, lnk::kShowCommandOffset, 1);
  Put16(expected, lnk::kHotkeyOffset, 0);
  EXPECT_EQ(bare, expected + Hex("00000000"));
}

TEST_F(LinkWriterTest, TheTargetIsStoredAsTheSystemObjectStoresIt) {
  ASSERT_TRUE(scratch.MakeFolder("GROUP"));
  const struct {
    const char* given;
    const char* stored;
    bool id_list;
    std::uint8_t last_item_type;
    std::uint32_t drive_type;
  } cases[] = {
      {"C:\\APP\\RUN.EXE", "C:\\APP\\RUN.EXE", true, 0x32, 3},
      {"\"C:\\MY APP\\APP.EXE\"", "C:\\MY APP\\APP.EXE", true, 0x32, 3},
      {"C:/APP/./OLD/../RUN.EXE", "C:\\APP\\RUN.EXE", true, 0x32, 3},
      {"C:\\scratch\\GROUP", "C:\\scratch\\GROUP", true, 0x31, 3},  // an existing folder
      {"C:\\APP\\", "C:\\APP\\", true, 0x31, 3},
      {"Q:\\APP\\RUN.EXE", "Q:\\APP\\RUN.EXE", true, 0x32, 1},  // no such drive in the prefix
      {"\\\\SERVER\\SHARE\\APP.EXE", "\\\\SERVER\\SHARE\\APP.EXE", false, 0, 1},
      {"RUN.EXE", "RUN.EXE", false, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    const auto link = Read(Saved({c.given, "", "", "", 0, 0, 1, ""}));
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->target_path, prefix::AnsiToUtf16(c.stored));
    ASSERT_EQ(link->id_list.has_value(), c.id_list);
    if (c.id_list) {
      const Bytes& items = *link->id_list;
      std::size_t at = 0, last = 0;
      // Each item starts with its own size as two bytes, low byte first, and a size of zero ends
      // the list. When the loop stops, last is the start of the final item, whose type byte
      // follows the size.
      while (items[at] != 0 || items[at + 1] != 0) {
        last = at;
        at += items[at] | items[at + 1] << 8;
      }
      EXPECT_EQ(items[last + 2], c.last_item_type);
    }
    ASSERT_TRUE(link->link_info.has_value());
    // The volume data follows the 0x1C-byte header, which is the short one because these paths fit
    // the code page. Its first four bytes are its size, and the drive type comes next.
    EXPECT_EQ((*link->link_info)[0x1C + 4], c.drive_type);
  }
  // Without a target neither block is written, even though the link has arguments.
  const auto empty = Read(Saved({"", "-x", "", "", 0, 0, 1, ""}));
  ASSERT_TRUE(empty.has_value());
  EXPECT_FALSE(empty->id_list || empty->link_info);
}

// Going up from the root stays at the root, so C:\..\RUN.EXE becomes C:\RUN.EXE. Quotes go only as
// a pair: with the closing one missing, the text no longer starts with a drive and stays as it is.
// Letter case is never changed.
TEST(LinkTargetTest, DrivePathsAreTidiedAndOthersKeptAsGiven) {
  const struct {
    std::u16string given;
    std::u16string canonical;
  } cases[] = {
      {u"C:\\APP\\RUN.EXE", u"C:\\APP\\RUN.EXE"},
      {u"c:\\app\\run.exe", u"c:\\app\\run.exe"},
      {u"C:/APP/RUN.EXE", u"C:\\APP\\RUN.EXE"},
      {u"C:\\APP\\..\\APP\\RUN.EXE", u"C:\\APP\\RUN.EXE"},
      {u"C:\\\\APP\\.\\RUN.EXE", u"C:\\APP\\RUN.EXE"},
      {u"C:\\APP\\", u"C:\\APP\\"},
      {u"C:\\..\\RUN.EXE", u"C:\\RUN.EXE"},
      {u"C:\\", u"C:\\"},
      {u"\"C:\\A B\\C.EXE\"", u"C:\\A B\\C.EXE"},
      {u"\"C:\\A B\\C.EXE", u"\"C:\\A B\\C.EXE"},
      {u"\\\\S\\SHARE\\..\\X", u"\\\\S\\SHARE\\..\\X"},
      {u"RUN.EXE", u"RUN.EXE"},
      {u"\"\"", u""},
      {u"", u""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(prefix::Utf16ToUtf8(c.given));
    EXPECT_EQ(lnk::CanonicalTargetPath(c.given), c.canonical);
  }
}

// Names the ANSI code page lacks keep their characters: UTF-16 ID list items
// and the UTF-16 local path beside the lossy ANSI one.
TEST(LinkWriterPartsTest, PathsTheCodePageCannotHoldAreStoredInUtf16Too) {
  const std::u16string path = u"C:\\APP\\\u0414\u041E\u041C\\\u041F\u0423\u0421\u041A.EXE";
  const Bytes info = lnk::BuildLinkInfo(path, lnk::kDriveFixed);
  // The longer header is what shows that UTF-16 text is present beside the ANSI path.
  EXPECT_EQ(info[4], lnk::kLinkInfoUnicodeHeaderSize);
  // One question mark stands for each Cyrillic letter, three in the folder's name and four in the
  // file's.
  const std::string ansi = "C:\\APP\\???\\????.EXE";
  EXPECT_NE(AsString(info).find(ansi + '\0'), std::string::npos);
  lnk::ByteCursor cursor(info.data(), info.size());
  Bytes raw;
  std::u16string read;
  ASSERT_TRUE(lnk::ReadLinkInfo(cursor, raw, read));
  EXPECT_EQ(read, path);
  // Nothing left over means that the stored size covers the whole block, including the UTF-16
  // path.
  EXPECT_EQ(cursor.left(), 0u);

  const auto items = lnk::BuildIdList(path, /*target_is_folder=*/false);
  ASSERT_TRUE(items.has_value());
  Bytes list;
  // BuildIdList returns the items without the two-byte total that precedes them in a file;
  // ReadIdList expects it, so it is put in front here.
  lnk::Append16(list, static_cast<std::uint16_t>(items->size()));
  list = list + *items;
  lnk::ByteCursor list_cursor(list.data(), list.size());
  Bytes checked;
  ASSERT_TRUE(lnk::ReadIdList(list_cursor, checked));
  const std::size_t dom = 20 + 25 + 20;  // after My Computer, the volume and APP
  // 0x35 is the folder type 0x31 with the bit 0x04 added for a UTF-16 name; in the same way the
  // file item after it has 0x36 instead of 0x32.
  EXPECT_EQ((*items)[dom + 2], 0x35);
  // The item's own size leads to the next item, so the check does not depend on how long the
  // folder's item is.
  const std::size_t dom_size = (*items)[dom] | (*items)[dom + 1] << 8;
  EXPECT_EQ((*items)[dom + dom_size + 2], 0x36);
}

}  // namespace
}  // namespace tavlek::testing
