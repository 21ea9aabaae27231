// Any bytes as a PE file whose icon is asked for: the first byte picks the
// index (negative ones are resource ids). Nothing is read out of bounds, and
// every image that comes out decodes to a PNG that libpng reads back at the
// size it claims, and the icon made of them stays within the bounds of one
// file.
#include <cstdint>

#include "icon_images.h"
#include "menu/icons/icon_files.h"
#include "menu/icons/icon_image.h"

namespace icons = tavlek::menu::icons;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  const std::int32_t index = static_cast<std::int8_t>(data[0]) / 4;
  tavlek::fuzzing::RequireSoundImages(icons::ReadPeIconImages(icons::ByteView(data + 1, size - 1), index), data + 1,
                                      data + size);
  if (size >= 3 && data[1] == 'M' && data[2] == 'Z') tavlek::fuzzing::RequireSoundIcon(data + 1, size - 1, index);
  return 0;
}
