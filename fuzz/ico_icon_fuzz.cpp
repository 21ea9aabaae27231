// Any bytes as an .ico file: nothing is read out of bounds, and every image
// that comes out decodes to a PNG that libpng reads back at the size it claims.
#include <cstdint>

#include "icon_images.h"
#include "menu/icons/icon_files.h"
#include "menu/icons/icon_image.h"

namespace icons = tavlek::menu::icons;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavlek::fuzzing::RequireSoundImages(icons::ReadIcoImages(icons::ByteView(data, size)), data, data + size);
  return 0;
}
