// What reading one icon file may cost at most. An icon file is small and its
// parts are few; a file that claims more than these makes us read less, never
// spend more.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavlek::menu::icons {

// The largest side of an image we decode. An icon directory states sides up
// to 256, desktops draw icons at 512 or less; 1024 leaves room for the largest
// image an icon file is known to carry.
inline constexpr int kLargestIcon = 1024;

// Pixels decoded in all for one icon file: four images of the largest size.
// A real icon holds a dozen images of 256 pixels or less (under a million
// pixels); the bound keeps a file of many large claimed images (a few bytes
// each when deflated) from costing seconds and gigabytes.
inline constexpr std::uint64_t kMostPixelsPerFile = 4ull * kLargestIcon * kLargestIcon;

// The ancillary PNG chunks libpng keeps in memory for one image. We keep none
// (the image's own bytes are passed through), so any number would do; a small
// one stops a later change from keeping thousands again.
inline constexpr std::uint32_t kMostPngChunksKept = 8;

// The longest PNG chunk other than image data that libpng takes (a longer one
// makes the image unreadable). The chunks we read (a palette, transparency)
// are a few hundred bytes and those we skip are only checked, so this bounds
// no memory of ours; it is libpng's own default, stated here.
inline constexpr std::size_t kLargestPngChunk = 8000000;

}  // namespace tavlek::menu::icons
