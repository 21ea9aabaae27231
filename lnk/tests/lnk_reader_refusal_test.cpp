// Files the reader refuses: anything truncated, any size, count or offset
// that runs past its file or structure, wrong headers, strings over the
// limits, blocks of the wrong size and stray bytes.
#include <gtest/gtest.h>

#include "lnk/link_info.h"
#include "lnk_test_files.h"

namespace tavlek::testing {
namespace {

// Cuts the basic link at each length from 0 to one byte short of the whole and expects a refusal,
// apart from the cut that removes exactly the terminal block.
TEST(LinkRefusalTest, EveryTruncationIsRefusedExceptAtTheTerminalBlock) {
  const Bytes file = BasicLinkFile();
  // If the whole file did not read, the refusals below would prove nothing.
  ASSERT_TRUE(Read(file).has_value());
  for (std::size_t length = 0; length < file.size(); ++length) {
    SCOPED_TRACE(length);
    const Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(length));
    // Ending where the terminal block would start is a file without one.
    EXPECT_EQ(Read(cut).has_value(), length == kBasicTerminal);
  }
}

// Overwrites one field per row in an otherwise good file, so a refusal can be put down to that
// field. Several values sit right at an edge: a volume id takes at least 0x11 bytes, so its row
// says 0x10, and a link info header of 0x20 falls between the known sizes 0x1C and 0x24.
TEST(LinkRefusalTest, SizesCountsAndOffsetsOutsideTheirStructureAreRefused) {
  constexpr std::size_t info = kBasicLinkInfo;
  constexpr std::size_t volume = kBasicVolumeId;
  // An offset written as a sum steps over what comes before the field: in the ID list, 2 for the
  // list size, then 45 for a My Computer item (20 bytes) and a volume item (25).
  const struct {
    const char* label;
    std::size_t offset;
    int width;  // bytes
    std::uint32_t value;
  } patches[] = {
      {"header size", 0x00, 4, 0x4D},
      {"class id", 0x04, 1, 0x02},
      {"ID list past the end of the file", kBasicIdList, 2, 0xFFFF},
      {"ID list longer than its items", kBasicIdList, 2, 0x5D},
      {"ID list without its terminator", kBasicIdList, 2, 0x59},
      {"item of size 1", kBasicIdList + 2, 2, 1},
      {"item past the end of the list", kBasicIdList + 2 + 45, 2, 0x100},
      {"link info smaller than its header", info, 4, 0x1B},
      {"link info past the end of the file", info, 4, 0x1000},
      {"link info header size 0x20", info + 4, 4, 0x20},
      {"link info header larger than the structure", info + 4, 4, 0x40},
      {"volume id offset inside the header", info + 0x0C, 4, 0x08},
      {"volume id offset at the end", info + 0x0C, 4, 0x3D},
      {"local path offset at the end", info + 0x10, 4, 0x3D},
      {"local path offset inside the header", info + 0x10, 4, 0x10},
      {"suffix offset past the end", info + 0x18, 4, 0x4000},
      {"suffix without its terminator", info + 0x3C, 1, 'x'},
      {"volume id of 16 bytes", volume, 4, 0x10},
      {"volume id past the link info", volume, 4, 0x30},
      {"volume label outside the volume id", volume + 0x0C, 4, 0x11},
      {"string count past the end of the file", kBasicStrings + 14 + 12, 2, 0xFF},
  };
  for (const auto& p : patches) {
    SCOPED_TRACE(p.label);
    // A fresh copy per row keeps earlier patches out. A width other than 4, 2 or 1 would patch
    // nothing, and the row would then fail because the file still reads.
    Bytes file = BasicLinkFile();
    if (p.width == 4) Put32(file, p.offset, p.value);
    if (p.width == 2) Put16(file, p.offset, static_cast<std::uint16_t>(p.value));
    if (p.width == 1) file[p.offset] = static_cast<std::uint8_t>(p.value);
    EXPECT_FALSE(Read(file).has_value());
  }
}

TEST(LinkRefusalTest, TheIdListTerminatorMustBeItsLastTwoBytes) {
  // Six bytes: the size 6, type 0x31, a zero byte, then "A" and its NUL. With the two-byte
  // terminator the list size comes to 8, which is the accepted case.
  const Bytes item = Hex("0600 31 00 4100");
  EXPECT_TRUE(Read(Header(lnk::kHasIdList) + Hex("0800") + item + Hex("0000") + Hex("00000000")).has_value());
  // Size 10 takes in a second zero word, so the first one ends the items two bytes before the list
  // itself ends.
  EXPECT_FALSE(Read(Header(lnk::kHasIdList) + Hex("0A00") + item + Hex("0000 0000") + Hex("00000000")).has_value());
  // Size 6 stops right after the item and leaves the terminator outside the list; size 0 in the
  // next case has no room for one at all.
  EXPECT_FALSE(Read(Header(lnk::kHasIdList) + Hex("0600") + item + Hex("00000000")).has_value());
  EXPECT_FALSE(Read(Header(lnk::kHasIdList) + Hex("0000") + Hex("00000000")).has_value());
}

TEST(LinkRefusalTest, NetworkLinksAndUnicodePathsAreCheckedToo) {
  // The Cyrillic letter matters: it makes BuildLinkInfo store the path in UTF-16 too, under the
  // 0x24-byte header whose field at 0x1C is patched below. A shorter header has no such field.
  Bytes wide = lnk::BuildLinkInfo(u"C:\\\u0414\\RUN.EXE", lnk::kDriveFixed);
  const std::uint32_t size = static_cast<std::uint32_t>(wide.size());
  Bytes odd_start = wide;
  Put32(odd_start, 0x1C, size - 1);  // one byte before the end: no room for a terminator
  Bytes unterminated = wide;
  // The last byte is the high half of a little-endian zero, so the unit becomes 0x7800 and the
  // suffix has no NUL before the structure ends.
  unterminated[size - 1] = 'x';  // the UTF-16 suffix's terminator
  // The sizes must add up: a 0x1C header, a 0x23 network link and a 12-byte suffix make 0x4B. The
  // network link is 0x14 bytes of fields and 15 of share name with its NUL.
  const Bytes network =
      Hex("4B000000 1C000000 02000000 00000000 00000000 1C000000 3F000000"
          "23000000 02000000 14000000 00000000 00000200"
          "5C5C5345525645525C534841524500 4150505C52554E2E45584500");
  Bytes network_too_small = network;
  Put32(network_too_small, 0x1C, 0x13);
  Bytes network_name_outside = network;
  // 0x23 is the network link's own size, so the name would start on the first byte after it. That
  // byte still lies inside the link info, so a check against the outer structure alone would miss
  // it.
  Put32(network_name_outside, 0x1C + 8, 0x23);
  Bytes device_outside = network;
  // The flag makes the device name offset count. Without it the offset is 0 in the good sample,
  // which reads.
  Put32(device_outside, 0x1C + 4, lnk::kValidDevice);
  Put32(device_outside, 0x1C + 0x0C, 0x23);
  const struct {
    const char* label;
    Bytes link_info;
  } cases[] = {
      {"UTF-16 path without room for its terminator", odd_start},
      {"UTF-16 suffix without its terminator", unterminated},
      {"network link below its minimum size", network_too_small},
      {"network name outside the network link", network_name_outside},
      {"device name outside the network link", device_outside},
  };
  // Both samples must read unpatched, or the refusals below could have another cause.
  ASSERT_TRUE(Read(Header(lnk::kHasLinkInfo) + network + Hex("00000000")).has_value());
  ASSERT_TRUE(Read(Header(lnk::kHasLinkInfo) + wide + Hex("00000000")).has_value());
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_FALSE(Read(Header(lnk::kHasLinkInfo) + c.link_info + Hex("00000000")).has_value());
  }
}

TEST(LinkRefusalTest, StringsOverTheLimitsAreRefusedNotCut) {
  // Builds a link whose one string has `length` UTF-16 units, so the limit on that string alone
  // decides the result.
  const auto with = [](std::uint32_t flag, std::size_t length) {
    return Header(flag | lnk::kIsUnicode) + CountedUtf16(std::u16string(length, u'x')) + Hex("00000000");
  };
  EXPECT_TRUE(Read(with(lnk::kHasName, 1023)).has_value());
  EXPECT_FALSE(Read(with(lnk::kHasName, 1024)).has_value());
  EXPECT_TRUE(Read(with(lnk::kHasArguments, 1023)).has_value());
  EXPECT_FALSE(Read(with(lnk::kHasArguments, 1024)).has_value());
  for (std::uint32_t flag : {lnk::kHasRelativePath, lnk::kHasWorkingDir, lnk::kHasIconLocation}) {
    SCOPED_TRACE(flag);
    EXPECT_TRUE(Read(with(flag, 259)).has_value());
    EXPECT_FALSE(Read(with(flag, 260)).has_value());
  }
  // A counted NUL does not count.
  EXPECT_TRUE(Read(Header(lnk::kHasWorkingDir | lnk::kIsUnicode) + CountedUtf16(std::u16string(259, u'x') + u'\0') +
                   Hex("00000000"))
                  .has_value());
  // "C:\" supplies three of the characters, so `length` must be at least 3 or the unsigned
  // subtraction wraps. The target in the link info has the same 259-character limit as the
  // path-like strings.
  const auto target = [](std::size_t length) {
    return Header(lnk::kHasLinkInfo) + lnk::BuildLinkInfo(u"C:\\" + std::u16string(length - 3, u'x'), 3) +
           Hex("00000000");
  };
  EXPECT_TRUE(Read(target(259)).has_value());
  EXPECT_FALSE(Read(target(260)).has_value());
}

TEST(LinkRefusalTest, BlocksOfTheWrongSizeAndStrayBytesAreRefused) {
  Bytes body = BasicLinkFile();
  // Drops the terminal block so that a tail continues the extra data; after a terminal block it
  // would be ignored.
  body.resize(kBasicTerminal);
  // A block of 7 bytes is too big to be a terminal block (below 4) and too small for the 8-byte
  // block header. The icon environment block is 4 bytes too long, which shows that 0x314 is an
  // exact size and not a minimum. One or three left-over bytes cannot hold a size field, even when
  // they are zero.
  const struct {
    const char* label;
    Bytes tail;
  } cases[] = {
      {"block of 7 bytes", Block(0xA0001234, 7) + Hex("00000000")},
      {"block past the end", Hex("00010000 341200A0 00000000")},
      {"tracker block of 0x5F bytes", Block(lnk::kTrackerBlock, 0x5F) + Hex("00000000")},
      {"environment block of 0x313 bytes", Block(lnk::kEnvironmentBlock, 0x313) + Hex("00000000")},
      {"icon environment block of 0x318 bytes", Block(lnk::kIconEnvironmentBlock, 0x318) + Hex("00000000")},
      {"known folder block of 0x1D bytes", Block(lnk::kKnownFolderBlock, 0x1D) + Hex("00000000")},
      {"shim block of 0x87 bytes", Block(lnk::kShimBlock, 0x87) + Hex("00000000")},
      {"one stray byte", Block(0xA0001234, 8) + Hex("00")},
      {"three stray bytes", Block(0xA0001234, 8) + Hex("000000")},
  };
  ASSERT_TRUE(Read(body + Block(lnk::kTrackerBlock, 0x60) + Block(lnk::kShimBlock, 0x90) + Hex("00000000")));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_FALSE(Read(body + c.tail).has_value());
  }
}

TEST(LinkRefusalTest, FilesOverAMebibyteAreRefused) {
  Bytes file = BasicLinkFile();
  // Exactly 1 << 20 bytes is still accepted; the single byte pushed below crosses the limit.
  file.resize(std::size_t{1} << 20, 'x');  // after the terminal block: ignored, but too much
  EXPECT_TRUE(Read(file).has_value());
  file.push_back('x');
  EXPECT_FALSE(Read(file).has_value());
}

}  // namespace
}  // namespace tavlek::testing
