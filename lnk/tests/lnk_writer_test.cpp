// What the native link object writes: the documented layout, the flags for
// exactly what follows, and the target in the ID list and link info.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "link_object.h"
#include "lnk/bytes.h"
#include "lnk/id_list.h"
#include "lnk/link_info.h"
#include "lnk/link_target.h"
#include "lnk/target_path.h"
#include "lnk_test_files.h"
#include "prefix/code_page.h"
#include "prefix/drive_mapping.h"
#include "scratch_folder.h"

namespace tavlek::testing {
namespace {

// A test may save more than once, always to item.lnk in its own scratch folder, so the bytes of
// one save have to be read before the next.
class LinkWriterTest : public ::testing::Test {
 protected:
  // The check is an EXPECT because an ASSERT cannot stand in a function that returns a value.
  // After a failed save the test goes on, with no bytes at all when there is no file to read.
  Bytes Saved(const LinkValues& values) {
    LinkObject link;
    link.Set(values);
    EXPECT_EQ(link.Save(scratch.WidePath("item.lnk")), platform::kOk);
    return AsBytes(scratch.ReadFile("item.lnk").value_or(""));
  }

  ScratchFolder scratch;
};

TEST_F(LinkWriterTest, TheBasicLinkIsWrittenByteForByteAsDocumented) {
  // The hotkey 0x0674 is two bytes: 0x06 for Ctrl (2) plus Alt (4), and 0x74 for F5. The 3 after
  // it is SW_SHOWMAXIMIZED.
  const Bytes file = Saved({"C:\\APP\\RUN.EXE", "/S /V", "C:\\APP", "C:\\APP\\RUN.EXE", 2, 0x0674, 3, ""});
  // The terminal block starts at 0x11E, which is 286, and its four bytes make 290.
  EXPECT_EQ(file.size(), 290u);
  EXPECT_EQ(file, BasicLinkFile());
}

TEST_F(LinkWriterTest, FlagsAnnounceExactlyTheStringsThatAreNotEmpty) {
  const Bytes described = Saved({"C:\\APP\\RUN.EXE", "/S", "C:\\APP", "C:\\APP\\RUN.EXE", 1, 0, 1, "Runs it"});
  // 0xF7 is every bit of the low byte but 0x08, the relative path: ID list 0x01, link info 0x02,
  // name 0x04, working directory 0x10, arguments 0x20, icon 0x40 and UTF-16 strings 0x80.
  EXPECT_EQ(described[lnk::kFlagsOffset], 0xF7);
  const Bytes name = CountedUtf16(u"Runs it");
  // The description comes first among the strings. It starts where the basic link's strings do
  // because the target, and so the ID list and link info before it, are the same.
  EXPECT_TRUE(std::equal(name.begin(), name.end(), described.begin() + kBasicStrings));

  const Bytes bare = Saved({"C:\\APP\\RUN.EXE", "", "", "", 0, 0, 1, ""});
  // With no strings, only the ID list (0x01), link info (0x02) and UTF-16 (0x80) bits are left.
  EXPECT_EQ(bare[lnk::kFlagsOffset], 0x83);
  Bytes expected = BasicLinkFile();
  // The ID list and link info depend on the target alone, so the first 0xE6 bytes of the basic
  // link serve again once the header fields that differ are patched.
  expected.resize(kBasicStrings);
  Put32(expected, lnk::kFlagsOffset, 0x83);
  Put32(expected, lnk::kIconIndexOffset, 0);
  Put32(expected, lnk::kShowCommandOffset, 1);
  Put16(expected, lnk::kHotkeyOffset, 0);
  // The four zero bytes are the terminal block, which follows even when no string does.
  EXPECT_EQ(bare, expected + Hex("00000000"));
}

// Where a new target is stored: a drive path in the ID list and a local link
// info (the drive type fixed for a drive of the prefix, mapped ones
// included), a share in a network link info alone, a path with variables in
// an environment block alone; the flags announce exactly that.
TEST_F(LinkWriterTest, EachFormOfTargetIsStoredAsWindowsStoresIt) {
  // GROUP has to exist before the saves: its path ends in no backslash, so only the folder on disk
  // can tell that the last item is a folder.
  ASSERT_TRUE(scratch.MakeFolder("GROUP"));
  ASSERT_TRUE(scratch.MakeFolder("MAPPED"));
  const std::string dosdevices = prefix::WinePrefix() + "/dosdevices";
  ASSERT_EQ(::mkdir(dosdevices.c_str(), 0777), 0);
  // The link's target is relative to dosdevices, so M: leads to the MAPPED folder made above.
  ASSERT_EQ(::symlink("../drive_c/scratch/MAPPED", (dosdevices + "/m:").c_str()), 0);
  enum class Form { kLocal, kNetwork, kEnvironment };
  const struct {
    const char* given;
    const char* stored;
    Form form;
    // 0x31 is a folder and 0x32 a file. For a local target 0 means that no ID list is expected, as
    // for RUN.EXE, which names no drive.
    std::uint8_t last_item_type;  // local: the ID list's last item
    // 3 is a fixed drive and 1 a drive without a root, as for Q: and for a path that names no
    // drive.
    std::uint32_t drive_type;     // local
    // Null where GetPath gives the stored path unchanged. A variable that is not set keeps its
    // percent signs.
    const char* expanded;         // what GetPath gives
  } cases[] = {
      {"C:\\APP\\RUN.EXE", "C:\\APP\\RUN.EXE", Form::kLocal, 0x32, 3, nullptr},
      {"\"C:\\MY APP\\APP.EXE\"", "C:\\MY APP\\APP.EXE", Form::kLocal, 0x32, 3, nullptr},
      {"C:/APP/./OLD/../RUN.EXE", "C:\\APP\\RUN.EXE", Form::kLocal, 0x32, 3, nullptr},
      {"C:\\scratch\\GROUP", "C:\\scratch\\GROUP", Form::kLocal, 0x31, 3, nullptr},  // an existing folder
      {"C:\\APP\\", "C:\\APP\\", Form::kLocal, 0x31, 3, nullptr},
      {"M:\\TOOLS\\RUN.EXE", "M:\\TOOLS\\RUN.EXE", Form::kLocal, 0x32, 3, nullptr},  // a mapped drive
      {"Q:\\APP\\RUN.EXE", "Q:\\APP\\RUN.EXE", Form::kLocal, 0x32, 1, nullptr},      // no such drive
      {"RUN.EXE", "RUN.EXE", Form::kLocal, 0, 1, nullptr},
      {"\\\\SERVER\\SHARE\\APP.EXE", "\\\\SERVER\\SHARE\\APP.EXE", Form::kNetwork, 0, 0, nullptr},
      {"\\\\SERVER\\SHARE\\DIR\\X.EXE", "\\\\SERVER\\SHARE\\DIR\\X.EXE", Form::kNetwork, 0, 0, nullptr},
      {"\\\\SERVER\\SHARE", "\\\\SERVER\\SHARE", Form::kNetwork, 0, 0, nullptr},
      {"%windir%\\system32\\notepad.exe", "%windir%\\system32\\notepad.exe", Form::kEnvironment, 0, 0,
       "C:\\windows\\system32\\notepad.exe"},
      {"%ProgramFiles%\\App\\%NOT_SET%.exe", "%ProgramFiles%\\App\\%NOT_SET%.exe", Form::kEnvironment, 0, 0,
       "C:\\Program Files\\App\\%NOT_SET%.exe"},
      {"C:\\100%\\%NOT_SET%.EXE", "C:\\100%\\%NOT_SET%.EXE", Form::kLocal, 0x32, 3, nullptr},  // no variable
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.given);
    // Saved would drop the object, and its Get is needed below to compare the expanded path with
    // the stored one.
    LinkObject object;
    object.Set({c.given, "", "", "", 0, 0, 1, ""});
    ASSERT_EQ(object.Save(scratch.WidePath("item.lnk")), platform::kOk);
    const Bytes file = AsBytes(scratch.ReadFile("item.lnk").value_or(""));
    const auto link = Read(file);
    ASSERT_TRUE(link.has_value());
    const std::uint32_t flags = link->flags;
    EXPECT_EQ(lnk::RawTargetOf(*link), prefix::AnsiToUtf16(c.stored));
    EXPECT_EQ(object.Get().path, c.expanded != nullptr ? c.expanded : c.stored);
    // Flag and part must agree both ways: a bit without its part would make a reader take the
    // bytes that follow for that part.
    EXPECT_EQ((flags & lnk::kHasIdList) != 0, link->id_list.has_value());
    EXPECT_EQ((flags & lnk::kHasLinkInfo) != 0, link->link_info.has_value());
    const bool environment = c.form == Form::kEnvironment;
    EXPECT_EQ(lnk::EnvironmentTarget(*link).has_value(), environment);
    EXPECT_EQ((flags & lnk::kPreferEnvironmentPath) != 0, environment);
    switch (c.form) {
      case Form::kLocal: {
        ASSERT_TRUE(link->link_info.has_value());
        EXPECT_EQ((*link->link_info)[lnk::kLinkInfoFlagsField], lnk::kVolumeIdAndLocalBasePath);
        // The volume ID follows the link info header directly, so the drive type lies at the
        // header size plus its own offset. Reading the low byte is enough for the values 1 and 3.
        EXPECT_EQ((*link->link_info)[lnk::kLinkInfoHeaderSize + lnk::kDriveTypeField], c.drive_type);
        ASSERT_EQ(link->id_list.has_value(), c.last_item_type != 0);
        if (!link->id_list) break;
        const Bytes& items = *link->id_list;
        std::size_t at = 0, last = 0;
        // Each item begins with its size in two bytes, low byte first, the size field included; a
        // size of zero ends the list. `last` stays on the item before that end.
        while (items[at] != 0 || items[at + 1] != 0) {
          last = at;
          at += items[at] | items[at + 1] << 8;
        }
        // The type byte comes right after the item's two size bytes.
        EXPECT_EQ(items[last + 2], c.last_item_type);
        break;
      }
      case Form::kNetwork:
        EXPECT_FALSE(link->id_list.has_value());
        ASSERT_TRUE(link->link_info.has_value());
        EXPECT_EQ((*link->link_info)[lnk::kLinkInfoFlagsField], lnk::kCommonNetworkRelativeLink);
        EXPECT_EQ((*link->link_info)[lnk::kVolumeIdOffsetField], 0);  // no volume, no local base path
        break;
      case Form::kEnvironment:
        EXPECT_FALSE(link->id_list || link->link_info);
        EXPECT_EQ(lnk::EnvironmentTarget(*link), prefix::AnsiToUtf16(c.stored));
        break;
    }
  }
  // A link without a target can still be saved and read; it carries its arguments and neither of
  // the target's parts.
  const auto empty = Read(Saved({"", "-x", "", "", 0, 0, 1, ""}));
  ASSERT_TRUE(empty.has_value());
  EXPECT_FALSE(empty->id_list || empty->link_info);
}

// A share's path in UTF-16 as well when the code page cannot hold it, read
// back whole; the suffix is what follows the share.
TEST(NetworkLinkInfoTest, ASharePathReadsBackInEveryForm) {
  // The last path has a Cyrillic share name, which makes the UTF-16 form necessary; the second has
  // nothing after the share, so its suffix is empty.
  const std::u16string paths[] = {u"\\\\srv\\share\\dir\\x.exe", u"\\\\srv\\share",
                                  u"\\\\localhost\\\u0421\u043a\u0430\u043d\u044b\\2013"};
  for (const std::u16string& path : paths) {
    SCOPED_TRACE(prefix::Utf16ToUtf8(path));
    const auto info = lnk::BuildNetworkLinkInfo(path);
    ASSERT_TRUE(info.has_value());
    lnk::ByteCursor cursor(info->data(), info->size());
    Bytes raw;
    std::u16string read;
    ASSERT_TRUE(lnk::ReadLinkInfo(cursor, raw, read));
    EXPECT_EQ(read, path);
    // The reader hands back the bytes it took, so equality shows that the size field covers the
    // whole structure.
    EXPECT_EQ(raw, *info);
  }
  // In turn: neither server nor share, no share, an empty share, and an empty server.
  for (const std::u16string_view not_a_share : {u"\\\\", u"\\\\srv", u"\\\\srv\\", u"\\\\\\share"}) {
    EXPECT_FALSE(lnk::BuildNetworkLinkInfo(not_a_share).has_value());
  }
}

// A ".." at the root is dropped, and a backslash at the end stays because it marks a folder.
// Quotes come off only as a pair, and in a share path ".." is left alone.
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
  // The header size follows the four-byte total size. The larger header is the one with room for
  // the UTF-16 offsets.
  EXPECT_EQ(info[4], lnk::kLinkInfoUnicodeHeaderSize);
  // One question mark stands for each lost character, three in the folder and four in the file
  // name.
  const std::string ansi = "C:\\APP\\???\\????.EXE";
  EXPECT_NE(AsString(info).find(ansi + '\0'), std::string::npos);
  lnk::ByteCursor cursor(info.data(), info.size());
  Bytes raw;
  std::u16string read;
  ASSERT_TRUE(lnk::ReadLinkInfo(cursor, raw, read));
  EXPECT_EQ(read, path);
  EXPECT_EQ(cursor.left(), 0u);

  const auto items = lnk::BuildIdList(path, /*target_is_folder=*/false);
  ASSERT_TRUE(items.has_value());
  Bytes list;
  // BuildIdList gives the items without the size that precedes them in a file, and ReadIdList
  // expects it, so it is put in front here.
  lnk::Append16(list, static_cast<std::uint16_t>(items->size()));
  list = list + *items;
  lnk::ByteCursor list_cursor(list.data(), list.size());
  Bytes checked;
  ASSERT_TRUE(lnk::ReadIdList(list_cursor, checked));
  const std::size_t dom = 20 + 25 + 20;  // after My Computer, the volume and APP
  // 0x35 and 0x36 are the folder and file types 0x31 and 0x32 with the bit 0x04 for a UTF-16 name.
  EXPECT_EQ((*items)[dom + 2], 0x35);
  const std::size_t dom_size = (*items)[dom] | (*items)[dom + 1] << 8;
  EXPECT_EQ((*items)[dom + dom_size + 2], 0x36);
}

}  // namespace
}  // namespace tavlek::testing
