// What the icon fuzz targets require of every image a reader hands out: it
// lies inside the input, and an image that decodes gives a PNG that decodes
// again to the same size. And of the icon made of them: every size holds a
// PNG that decodes, and no more pixels than one file may decode in all.
#pragma once

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "menu/icons/byte_view.h"
#include "menu/icons/icon_bounds.h"
#include "menu/icons/icon_image.h"
#include "menu/icons/icon_set.h"

namespace tavlek::fuzzing {

inline void RequireSoundImages(const std::vector<menu::icons::ByteView>& images, const std::uint8_t* begin,
                               const std::uint8_t* end) {
  namespace icons = menu::icons;
  // Each image is decoded here, not only the chosen ones: as many as the
  // bound on one file's pixels allows, so that a hostile input stays quick.
  std::uint64_t pixels = 0;
  for (const icons::ByteView& image : images) {
    Require(image.data() >= begin && image.data() + image.size() <= end);
    const auto shape = icons::ShapeOf(image);
    if (!shape) continue;
    pixels += std::uint64_t(shape->width) * std::uint64_t(shape->height);
    if (pixels > icons::kMostPixelsPerFile) continue;
    const auto decoded = icons::DecodeIcon(image);
    if (!decoded) continue;
    const auto again = icons::DecodePng(
        icons::ByteView(reinterpret_cast<const std::uint8_t*>(decoded->png.data()), decoded->png.size()));
    Require(again && again->width == decoded->width && again->height == decoded->height);
  }
}

inline void RequireSoundIcon(const std::uint8_t* data, std::size_t size, std::int32_t index) {
  namespace icons = menu::icons;
  std::uint64_t pixels = 0;
  for (const auto& [shown_at, png] : icons::IconSetOf(std::string(reinterpret_cast<const char*>(data), size), index)) {
    const auto image = icons::DecodePng(icons::ByteView(reinterpret_cast<const std::uint8_t*>(png.data()), png.size()));
    Require(image.has_value());
    const int longer = std::max(image->width, image->height);
    Require(image->width == image->height ? shown_at == longer : shown_at == std::min(longer, 256));
    pixels += std::uint64_t(image->width) * std::uint64_t(image->height);
  }
  Require(pixels <= icons::kMostPixelsPerFile);
}

}  // namespace tavlek::fuzzing
