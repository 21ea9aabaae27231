// Icon files that lie so as to cost more than they hold: each is read in a
// child with a time limit (a regression hangs, it does not fail) and a ceiling
// on its memory, and still gives the icon that it honestly holds.
#include "hostile_icons.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <chrono>
#include <functional>

#include "byte_writer.h"
#include "child_process.h"
#include "icon_builder.h"
#include "menu/icons/icon_bounds.h"
#include "menu/icons/icon_image.h"
#include "menu/icons/icon_set.h"

namespace tavlek::menu {
namespace {

using testing::IconImageData;

// Far past what bench/ measures of these files (under 0.5 s and 30 MB), and
// more than eight times what the slowest takes with the sanitizers, so that
// only a runaway fails, in every build.
constexpr std::chrono::seconds kRunawayTime{20};
constexpr long kRunawayGrowthKb = 768 * 1024;

long PeakKb() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

// The icon of `file` in a child: it must end in time, within the ceiling, and
// give an icon that `expect` accepts, every image of which decodes at its size
// and which holds no more pixels than one file may decode.
void ExpectBounded(const std::string& file, std::int32_t index,
                   const std::function<bool(const std::map<int, std::string>&)>& expect) {
  const auto outcome = tavlek::testing::RunInChildWithin(
      [&] {
        const long before = PeakKb();
        const auto set = icons::IconSetOf(file, index);
        if (PeakKb() - before > kRunawayGrowthKb || !expect(set)) return false;
        std::uint64_t pixels = 0;
        for (const auto& [size, png] : set) {
          const auto image =
              icons::DecodePng(icons::ByteView(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
          if (!image || std::max(image->width, image->height) < size) return false;
          pixels += std::uint64_t(image->width) * std::uint64_t(image->height);
        }
        return pixels <= icons::kMostPixelsPerFile;
      },
      kRunawayTime);
  EXPECT_EQ(outcome, tavlek::testing::ChildOutcome::kSucceeded);
}

std::function<bool(const std::map<int, std::string>&)> Sizes(std::vector<int> sizes) {
  return [sizes](const std::map<int, std::string>& set) {
    std::vector<int> got;
    for (const auto& [size, png] : set) got.push_back(size);
    return got == sizes;
  };
}

bool Any(const std::map<int, std::string>&) {
  return true;
}

TEST(HostileIcons, ManyEntriesOfOneLargeImageCostOneImage) {
  const std::string image = testing::PatternDib(1024, 32);
  ExpectBounded(testing::IcoOfOneImage(4000, image, 1024), 0, Sizes({1024}));
  ExpectBounded(testing::PeOfOneImage(4000, image, 1024), 0, Sizes({1024}));
  // 4,000 headers that reach one block of pixels: distinct images to a
  // reader, one block to the file.
  ExpectBounded(testing::IcoOfSharedPixels(4000, 1024), 0, Any);
}

TEST(HostileIcons, DeflatedAndOverlappingPngsAreBounded) {
  // 2,000 PNGs of distinct sizes, each a few kilobytes that inflate to 4 MB.
  ExpectBounded(testing::IcoOfDeflatedPngs(2000, 1024), 0, Any);
  // 4,000 PNGs inside one another, their image data shared.
  ExpectBounded(testing::IcoOfOverlappingPngs(4000, 1024), 0, Any);
}

TEST(HostileIcons, CompressedTextIsSkippedAndTheImagePassedThrough) {
  const std::string png = testing::PngWithCompressedText(16, 2u << 20);  // 2 GB inflated
  ExpectBounded(testing::IcoOfOneImage(1, png, 16), 0,
                [&](const std::map<int, std::string>& set) { return set.size() == 1 && set.at(16) == png; });
}

TEST(HostileIcons, ResourceDirectoriesThatLoopEndTheirReading) {
  ExpectBounded(testing::PeOfLoopingLanguages(65535), 0, Sizes({}));
  // The root's RT_ICON entry names the root itself as its names' directory.
  std::string pe = testing::PeFile({{std::nullopt, 1, {{16, 32, testing::PatternDib(16, 32)}}}}, false);
  constexpr std::size_t kRootEntryTarget = 0x400 + 20;
  testing::Put32(pe, kRootEntryTarget, 0x80000000u);
  ExpectBounded(pe, 0, Sizes({}));
}

// An image beside a good one of 16 pixels: only the good one shows.
std::string BesideAGoodOne(const std::string& image) {
  return testing::IcoFile({{16, 32, testing::PatternDib(16, 32)}, {32, 32, image}});
}

std::string WithField(std::string image, std::size_t at, std::uint32_t value) {
  testing::Put32(image, at, value);
  return image;
}

TEST(HostileIcons, ClaimedSizesPastTheEndAndSidesOfZeroOrTooManyGiveNoImage) {
  const std::string dib = testing::PatternDib(32, 32);
  const std::string png = testing::PatternPng(32);
  ASSERT_EQ(icons::IconSetOf(testing::IcoFile({{16, 32, testing::PngClaiming(16, 16)}}), 0).size(), 1u);
  const std::pair<const char*, std::string> lies[] = {
      {"DIB of 1024 a side in 4 KB", WithField(WithField(dib, 4, 1024), 8, 2048)},
      {"DIB 0 wide", WithField(dib, 4, 0)},
      {"DIB 0 high", WithField(dib, 8, 0)},
      {"DIB 65535 wide", WithField(dib, 4, 65535)},
      {"DIB 65535 high", WithField(dib, 8, 2 * 65535)},
      {"DIB -1 wide", WithField(dib, 4, 0xFFFFFFFFu)},
      {"PNG of 1024 a side", testing::PngClaiming(1024, 1024)},
      {"PNG 0 wide", testing::PngClaiming(0, 32)},
      {"PNG 65535 wide", testing::PngClaiming(65535, 32)},
      {"PNG 65535 high", testing::PngClaiming(32, 65535)},
      {"PNG cut in its image data", png.substr(0, png.size() - 20)},
  };
  for (const auto& [name, image] : lies) {
    SCOPED_TRACE(name);
    ExpectBounded(BesideAGoodOne(image), 0, Sizes({16}));
  }
  // The directory's second entry claims more bytes than the file holds.
  ExpectBounded(WithField(BesideAGoodOne(dib), 6 + 16 + 8, 0x7FFFFFF0u), 0, Sizes({16}));
  // An icon group that claims 65535 members in the bytes of one.
  std::string pe = testing::PeFile({{std::nullopt, 1, {{16, 32, testing::PatternDib(16, 32)}}}}, false);
  const std::size_t group = pe.rfind(std::string("\0\0\1\0\1\0", 6));
  ASSERT_NE(group, std::string::npos);
  testing::Put16(pe, group + 4, 65535);
  ExpectBounded(pe, 0, Sizes({}));
}

}  // namespace
}  // namespace tavlek::menu
