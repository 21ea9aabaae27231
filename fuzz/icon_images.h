// What the icon fuzz targets require of every image a reader hands out: it
// lies inside the input, and an image that decodes gives a PNG that decodes
// again to the same size.
#pragma once

#include <cstdint>
#include <vector>

#include "fuzz_support.h"
#include "menu/icons/byte_view.h"
#include "menu/icons/icon_image.h"

namespace tavlek::fuzzing {

inline void RequireSoundImages(const std::vector<menu::icons::ByteView>& images, const std::uint8_t* begin,
                               const std::uint8_t* end) {
  namespace icons = menu::icons;
  for (const icons::ByteView& image : images) {
    Require(image.data() >= begin && image.data() + image.size() <= end);
    const auto decoded = icons::DecodeIcon(image);
    if (!decoded) continue;
    const auto again = icons::DecodePng(
        icons::ByteView(reinterpret_cast<const std::uint8_t*>(decoded->png.data()), decoded->png.size()));
    Require(again && again->width == decoded->width && again->height == decoded->height);
  }
}

}  // namespace tavlek::fuzzing
