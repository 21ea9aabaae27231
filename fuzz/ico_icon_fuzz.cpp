// Any bytes as an .ico file: nothing is read out of bounds, every image that
// comes out decodes to a PNG that libpng reads back at the size it claims, and
// the icon made of them stays within the bounds of one file.
#include <cstdint>

#include "icon_images.h"
#include "menu/icons/icon_files.h"
#include "menu/icons/icon_image.h"

namespace icons = tavlek::menu::icons;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavlek::fuzzing::RequireSoundImages(icons::ReadIcoImages(icons::ByteView(data, size)), data, data + size);
  if (size < 2 || data[0] != 'M' || data[1] != 'Z') tavlek::fuzzing::RequireSoundIcon(data, size, 0);
  return 0;
}
