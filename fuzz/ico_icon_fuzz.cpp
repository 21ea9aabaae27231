// Any bytes as an .ico file: nothing is read out of bounds, and every image
// that comes out decodes to a PNG that libpng reads back at the size it claims.
#include <cstdint>

#include "fuzz_support.h"
#include "menu/icons/icon_files.h"
#include "menu/icons/icon_image.h"

namespace icons = tavlek::menu::icons;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  for (const icons::ByteView& image : icons::ReadIcoImages(icons::ByteView(data, size))) {
    tavlek::fuzzing::Require(image.data() >= data && image.data() + image.size() <= data + size);
    const auto decoded = icons::DecodeIcon(image);
    if (!decoded) continue;
    const auto again = icons::DecodePng(
        icons::ByteView(reinterpret_cast<const std::uint8_t*>(decoded->png.data()), decoded->png.size()));
    tavlek::fuzzing::Require(again && again->width == decoded->width && again->height == decoded->height);
  }
  return 0;
}
