// Icon files that lie to cost more than they hold, made in memory for the
// tests, the benchmarks and the fuzz seeds: each is small to describe and as
// large as asked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavlek::menu::testing {

// An .ico file whose `entries` directory entries all name one image.
std::string IcoOfOneImage(int entries, const std::string& image, int side);

// An .ico file of `entries` 32-bit DIB headers that all reach one block of
// pixels (a header's size field says where its colour rows start), claiming
// sides from `largest` down, one size after another.
std::string IcoOfSharedPixels(int entries, int largest);

// A PE file with one icon group of `members` RT_ICON resources, all of whose
// data is one image.
std::string PeOfOneImage(int members, const std::string& image, int side);

// A PNG of `side` pixels a side and before its image data compressed text
// chunks (zTXt) of `text_bytes` in all, each a thousand times larger inflated.
std::string PngWithCompressedText(int side, std::size_t text_bytes);

// An .ico file of `entries` PNG images that overlap: each one's signature and
// header sit inside the previous one's skipped chunk, and all end in one block
// of image data; they claim sides from `largest` down.
std::string IcoOfOverlappingPngs(int entries, int largest);

// A PNG of `side` pixels a side whose image data is all zero bytes, deflated:
// a few bytes for each of its million pixels.
std::string ZeroPng(int side);
// One whose image data is `missing` bytes short of the image, Adam7
// interlaced or not.
std::string ZeroPng(int side, bool interlaced, std::size_t missing);

// A PNG whose header claims these sides, with the image data of 16 x 16.
std::string PngClaiming(std::uint32_t width, std::uint32_t height);

// An .ico file of `count` PNG images of distinct sides from `largest` down,
// each of them a ZeroPng.
std::string IcoOfDeflatedPngs(int count, int largest);

// A PE file whose icon group names `members` ids, each an RT_ICON resource
// whose language directory is the RT_ICON type directory itself, which claims
// twice `members` entries: reading every member's languages would read that
// whole directory once per member.
std::string PeOfLoopingLanguages(int members);

}  // namespace tavlek::menu::testing
