// The icon readers: every depth of DIB with its mask, PNG images passed
// through, icon groups of PE32 and PE32+ files chosen as Windows chooses them,
// real resources compiled by MinGW and Wine's own programs, and files that
// lie about their layout giving no icon.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "hostile_icons.h"
#include "icon_builder.h"
#include "menu/files.h"
#include "menu/icons/icon_files.h"
#include "menu/icons/icon_image.h"
#include "menu/icons/icon_set.h"

namespace tavlek::menu {
namespace {

using icons::ByteView;
using testing::IconGroup;
using testing::IconImageData;

// Only borrows the bytes, so the string must outlive the view and stay unchanged.
ByteView View(const std::string& bytes) {
  return ByteView(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
}

// Packs the bytes with red on top and alpha lowest, the layout that PatternColour returns.
std::uint32_t PixelAt(const icons::RgbaImage& image, int x, int y) {
  const std::uint8_t* p = &image.pixels[(static_cast<std::size_t>(y) * image.width + x) * 4];
  return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// Every pixel as the pattern has it: its colour, or transparent.
void ExpectPattern(const icons::RgbaImage& image, int size, int bits) {
  ASSERT_EQ(image.width, size);
  ASSERT_EQ(image.height, size);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const std::uint32_t pixel = PixelAt(image, x, y);
      if (testing::PatternTransparent(x, y)) {
        // Only alpha is compared here; the colour under a transparent pixel is left open.
        ASSERT_EQ(pixel & 0xFF, 0u) << x << "," << y;
      } else {
        ASSERT_EQ(pixel, testing::PatternColour(x, y, bits)) << x << "," << y;
      }
    }
  }
}

// A PNG that libpng reads whole, at the size it should have.
void ExpectPng(const std::string& png, int size) {
  const auto image = icons::DecodePng(View(png));
  ASSERT_TRUE(image);
  EXPECT_EQ(image->width, size);
  EXPECT_EQ(image->height, size);
}

// The map yields sizes in rising order, so expected lists must be sorted. Each PNG is decoded on
// the way, which catches one stored under a size it does not have.
std::vector<int> SizesOf(const std::map<int, std::string>& set) {
  std::vector<int> sizes;
  for (const auto& [size, png] : set) {
    ExpectPng(png, size);
    sizes.push_back(size);
  }
  return sizes;
}

TEST(MenuIcons, EveryDibDepthBecomesTheSameRgbaWithItsMask) {
  for (int bits : {1, 4, 8, 24, 32}) {
    for (int size : {16, 13}) {  // 13: rows that need padding
      SCOPED_TRACE(std::to_string(bits) + " bits, " + std::to_string(size) + " pixels");
      const std::string dib = testing::PatternDib(size, bits);
      int got_bits = 0;
      const auto image = icons::DecodeIconDib(View(dib), &got_bits);
      ASSERT_TRUE(image);
      EXPECT_EQ(got_bits, bits);
      ExpectPattern(*image, size, bits);
      // The same DIB once more through the whole path: DecodeIcon makes a PNG of it, and that PNG
      // must decode to the same pattern.
      const auto icon = icons::DecodeIcon(View(dib));
      ASSERT_TRUE(icon);
      const auto again = icons::DecodePng(View(icon->png));
      ASSERT_TRUE(again);
      ExpectPattern(*again, size, bits);
    }
  }
}

TEST(MenuIcons, ThirtyTwoBitImagesWithoutAlphaUseTheirMask) {
  std::string dib = testing::PatternDib(16, 32);
  // Clears the fourth byte of every pixel after the 40-byte header; 32-bit images have no palette.
  // The last one cleared is at 43 + 255 * 4 = 1063, just before the mask at 1064. A reader that
  // trusted alpha alone would now show nothing at all.
  for (std::size_t at = 40 + 3; at < 40 + 16 * 16 * 4; at += 4) dib[at] = 0;
  const auto image = icons::DecodeIcon(View(dib));
  ASSERT_TRUE(image);
  ExpectPattern(*icons::DecodePng(View(image->png)), 16, 32);
}

TEST(MenuIcons, PngImagesArePassedThroughAndBrokenOnesDropped) {
  const std::string png = testing::PatternPng(256);
  const auto icon = icons::DecodeIcon(View(png));
  ASSERT_TRUE(icon);
  // Equal bytes, not just equal pixels: the image must not be encoded again.
  EXPECT_EQ(icon->png, png);
  EXPECT_EQ(icon->width, 256);
  std::string broken = png;
  // Half the file still starts with the PNG signature, so it is recognised as a PNG and must then
  // fail to decode.
  broken.resize(png.size() / 2);
  EXPECT_FALSE(icons::DecodeIcon(View(broken)));
}

// libpng ends an image whose data stops short without a word: it must give
// no image, interlaced or not; and a broken one says nothing on stderr.
TEST(MenuIcons, PngImagesAreReadWholeOrNotAtAll) {
  ::testing::internal::CaptureStderr();
  for (const bool interlaced : {false, true}) {
    for (const int side : {1, 2, 3, 5, 8, 13}) {
      SCOPED_TRACE(std::to_string(side) + (interlaced ? " interlaced" : ""));
      const auto whole = icons::DecodePng(View(testing::ZeroPng(side, interlaced, 0)));
      ASSERT_TRUE(whole);
      EXPECT_EQ(whole->width, side);
      EXPECT_EQ(whole->pixels, std::vector<std::uint8_t>(std::size_t(side) * side * 4, 0));
      EXPECT_FALSE(icons::DecodePng(View(testing::ZeroPng(side, interlaced, 1))));
      std::string bad_check_sum = testing::ZeroPng(side, interlaced, 0);
      bad_check_sum[29] ^= 1;
      EXPECT_FALSE(icons::DecodePng(View(bad_check_sum)));
    }
  }
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
}

TEST(MenuIcons, AnIcoFileGivesOnePngPerSizeFromItsRichestImage) {
  // Two of the four images are 16 pixels wide, so three sizes must come out.
  const std::string ico = testing::IcoFile({{16, 4, testing::PatternDib(16, 4)},
                                            {16, 32, testing::PatternDib(16, 32)},
                                            {32, 8, testing::PatternDib(32, 8)},
                                            {256, 32, testing::PatternPng(256)}});
  const auto set = icons::IconSetOf(ico, 0);
  EXPECT_EQ(SizesOf(set), (std::vector<int>{16, 32, 256}));
  ExpectPattern(*icons::DecodePng(View(set.at(16))), 16, 32);
}

// The order matters to the tests below: the named group is at position 0, id 5 at 1 and id 7 at 2.
std::vector<IconGroup> ThreeGroups() {
  return {
      {std::string("MAIN"), 0, {{16, 4, testing::PatternDib(16, 4)}, {48, 32, testing::PatternDib(48, 32)}}},
      {std::nullopt, 5, {{24, 24, testing::PatternDib(24, 24)}}},
      {std::nullopt, 7, {{64, 1, testing::PatternDib(64, 1)}, {256, 32, testing::PatternPng(256)}}},
  };
}

TEST(MenuIcons, PeIconGroupsAreChosenByPositionOrByNegativeId) {
  for (bool wide : {false, true}) {
    SCOPED_TRACE(wide ? "PE32+" : "PE32");
    const std::string pe = testing::PeFile(ThreeGroups(), wide);
    // From 0 up the index is a position, below 0 the negated id. 3 is past the last group and no
    // group has id 6. Id 1 exists only as a single image, which must not be taken for a group.
    const std::pair<int, std::vector<int>> cases[] = {
        {0, {16, 48}}, {1, {24}}, {2, {64, 256}}, {3, {}}, {-5, {24}}, {-7, {64, 256}}, {-6, {}}, {-1, {}},
    };
    for (const auto& [index, sizes] : cases) {
      EXPECT_EQ(SizesOf(icons::IconSetOf(pe, index)), sizes) << "index " << index;
    }
  }
}

// Every cut of a good file, and every single byte of its headers and resource
// directories set to lie, gives images that lie inside the file or none.
TEST(MenuIcons, CutAndCorruptFilesNeverReadPastTheirEnd) {
  const std::string pe = testing::PeFile(ThreeGroups(), false);
  const std::string ico = testing::IcoFile({{16, 4, testing::PatternDib(16, 4)}, {32, 8, testing::PatternDib(32, 8)}});
  for (const std::string* file : {&pe, &ico}) {
    // Lengths rise by 7 from the empty file, so many cuts fall inside a field and not just between
    // two.
    for (std::size_t length = 0; length < file->size(); length += 7) {
      const std::string cut = file->substr(0, length);
      // Both readers get both kinds of file, so each also meets one that is not its own.
      for (const ByteView& image : icons::ReadPeIconImages(View(cut), 0)) {
        ASSERT_LE(image.data() + image.size(), View(cut).data() + cut.size());
      }
      for (const ByteView& image : icons::ReadIcoImages(View(cut))) {
        ASSERT_LE(image.data() + image.size(), View(cut).data() + cut.size());
      }
      // The result is not looked at; the call is there to run the decoders over the cut file too.
      icons::IconSetOf(cut, 0);
    }
  }
  // The resource section starts at 0x400 in the file, so this goes through all headers and the
  // section's first 0x100 bytes.
  for (std::size_t at = 0; at < 0x400 + 0x100; ++at) {
    for (const char lie : {'\xFF', '\x7F', '\x00'}) {
      // A fresh copy each time, so that exactly one byte is wrong and a failure points to one
      // field.
      std::string corrupt = pe;
      corrupt[at] = lie;
      // Two searches by position and one by id, as they walk the groups differently.
      for (int index : {0, 1, -7}) {
        for (const ByteView& image : icons::ReadPeIconImages(View(corrupt), index)) {
          ASSERT_LE(image.data() + image.size(), View(corrupt).data() + corrupt.size());
        }
      }
    }
  }
}

TEST(MenuIcons, FilesThatLieGiveNoIcon) {
  std::string ico = testing::IcoFile({{16, 4, testing::PatternDib(16, 4)}});
  // Byte 8 of the first entry, after the 6-byte header, is the low byte of the size. The image has
  // 296 bytes (0x128); 0x17F makes it 383, and from offset 22 that ends at 405 in a file of 318.
  ico[6 + 8] = '\x7F';  // the image's size reaches past the end
  EXPECT_TRUE(icons::IconSetOf(ico, 0).empty());
  std::string pe = testing::PeFile(ThreeGroups(), true);
  // At 0x70 there are only zeros, so no PE signature is found.
  pe[0x3C] = '\x70';  // the PE header is not where it says
  EXPECT_TRUE(icons::IconSetOf(pe, 0).empty());
  std::string dib = testing::PatternDib(16, 8);
  // The height field starts at byte 8 and held 32, colour and mask rows together.
  dib[8] = '\x01';  // a height of one row: no mask fits
  dib[9] = dib[10] = dib[11] = '\0';
  EXPECT_FALSE(icons::DecodeIcon(View(dib)));
  std::string huge = testing::PatternDib(16, 8);
  // Byte 5 is the second byte of the width: 16 becomes 0x7F10, or 32528.
  huge[5] = '\x7F';  // far wider than any icon
  EXPECT_FALSE(icons::DecodeIcon(View(huge)));
  // These 15 bytes have the right start but end long before the field at 0x3C.
  EXPECT_TRUE(icons::IconSetOf("MZ nothing more", 0).empty());
  EXPECT_TRUE(icons::IconSetOf("", 0).empty());
}

// Wine 8.0's menu builder writes an image that is not square as it is; we show
// it at its longer side, as far as 256, where a square one of that size is
// not there to take its place.
TEST(MenuIcons, ImagesThatAreNotSquareShowAtTheirLongerSide) {
  const IconImageData tall{194, 32, testing::PatternDib(194, 313, 32), 313};
  const IconImageData wide{100, 32, testing::PatternPng(100, 50), 50};
  const IconImageData small_tall{20, 8, testing::PatternDib(20, 40, 8), 40};
  const struct {
    std::vector<IconImageData> images;
    std::map<int, std::pair<int, int>> shown;  // size: width, height
  } cases[] = {
      {{tall}, {{256, {194, 313}}}},
      {{wide, small_tall}, {{40, {20, 40}}, {100, {100, 50}}}},
      {{tall, {256, 32, testing::PatternPng(256)}}, {{256, {256, 256}}}},
      {{{16, 4, testing::PatternDib(16, 4)}, tall}, {{16, {16, 16}}, {256, {194, 313}}}},
  };
  for (const auto& [images, shown] : cases) {
    for (const std::string& file : {testing::IcoFile(images), testing::PeFile({{std::nullopt, 1, images}}, false)}) {
      std::map<int, std::pair<int, int>> got;
      for (const auto& [size, png] : icons::IconSetOf(file, 0)) {
        const auto image = icons::DecodePng(View(png));
        ASSERT_TRUE(image);
        got[size] = {image->width, image->height};
      }
      EXPECT_EQ(got, shown);
    }
  }
}

// A member held in several languages comes in its group's; without it, in the
// first the file holds.
TEST(MenuIcons, AGroupsMembersComeInTheGroupsLanguage) {
  constexpr std::uint32_t kGerman = 0x407, kFrench = 0x40C, kItalian = 0x410;
  const std::vector<std::string> blobs = {testing::PatternDib(16, 32), testing::PatternDib(32, 32),
                                          testing::GroupDirectory({{32, 32, testing::PatternDib(32, 32)}}, {1})};
  const std::pair<std::uint32_t, std::vector<int>> cases[] = {{kFrench, {32}}, {kGerman, {16}}, {kItalian, {16}}};
  for (const auto& [group_language, sizes] : cases) {
    for (bool wide : {false, true}) {
      const std::string pe =
          testing::PeWithResources({{testing::kIconResource, std::nullopt, 1, kGerman, 0},
                                    {testing::kIconResource, std::nullopt, 1, kFrench, 1},
                                    {testing::kIconGroupResource, std::nullopt, 1, group_language, 2}},
                                   blobs, wide);
      EXPECT_EQ(SizesOf(icons::IconSetOf(pe, 0)), sizes) << std::hex << group_language;
    }
  }
}

std::optional<std::string> FileBytes(const std::string& path) {
  return ReadRegularFile(path, 64u << 20);
}

TEST(MenuIcons, ResourcesCompiledByMinGwGiveTheirSizes) {
  const std::string dll = TAVLEK_TEST_ICON_DLL;
  if (dll.empty()) GTEST_SKIP() << "no i686-w64-mingw32 windres and gcc: the test DLL was not built";
  const auto bytes = FileBytes(dll);
  ASSERT_TRUE(bytes) << dll;
  const std::pair<int, std::vector<int>> cases[] = {
      {0, {16, 32, 48, 256}},
      {1, {24}},
      {2, {64}},
      {-5, {24}},
      {-7, {64}},
      {3, {32}},  // in the group's language, not the first the file holds
      {-9, {32}},
      {4, {}},
  };
  for (const auto& [index, sizes] : cases) {
    EXPECT_EQ(SizesOf(icons::IconSetOf(*bytes, index)), sizes) << "index " << index;
  }
  const auto set = icons::IconSetOf(*bytes, 0);
  ExpectPattern(*icons::DecodePng(View(set.at(16))), 16, 4);
  ExpectPattern(*icons::DecodePng(View(set.at(48))), 48, 32);
}

// Wine's own programs, in the prefix that the Windows tests use; run by
// tools/test-all once that prefix is made.
TEST(MenuIcons, WinePrefixProgramsGiveValidPngs) {
  const char* prefix = std::getenv("WINEPREFIX");
  const std::string folder = std::string(prefix != nullptr ? prefix : "") + "/drive_c/windows/system32/";
  if (prefix == nullptr || !FileBytes(folder + "notepad.exe")) {
    GTEST_SKIP() << "no Wine prefix with notepad.exe in $WINEPREFIX (tools/test-all runs this under Wine)";
  }
  for (const char* program : {"notepad.exe", "winecfg.exe", "regedit.exe"}) {
    SCOPED_TRACE(program);
    const auto bytes = FileBytes(folder + program);
    if (!bytes) continue;
    const auto set = icons::IconSetOf(*bytes, 0);
    EXPECT_FALSE(set.empty());
    const std::vector<int> sizes = SizesOf(set);
    EXPECT_NE(std::find(sizes.begin(), sizes.end(), 32), sizes.end());
  }
  // Its icon 1 is 194 x 313 pixels, which Wine's menu builder shows too.
  if (const auto winecfg = FileBytes(folder + "winecfg.exe")) {
    const auto set = icons::IconSetOf(*winecfg, 1);
    ASSERT_EQ(set.size(), 1u);
    const auto image = icons::DecodePng(View(set.begin()->second));
    ASSERT_TRUE(image);
    EXPECT_EQ(set.begin()->first, 256);
    EXPECT_EQ(std::make_pair(image->width, image->height), std::make_pair(194, 313));
  }
}

}  // namespace
}  // namespace tavlek::menu
