// An .ico file: a 6-byte header (reserved 0, type 1, count) and one 16-byte
// directory entry per image, whose last two fields are the image's size and
// its offset in the file.
#include <set>

#include "menu/icons/icon_files.h"

namespace tavlek::menu::icons {

std::vector<ByteView> ReadIcoImages(ByteView file) {
  const auto reserved = file.U16(0);
  const auto type = file.U16(2);
  const auto count = file.U16(4);
  if (reserved != 0 || type != 1 || !count || *count == 0) return {};
  std::vector<ByteView> images;
  std::set<const std::uint8_t*> taken;
  for (std::size_t i = 0; i < *count; ++i) {
    const std::size_t entry = 6 + 16 * i;
    const auto size = file.U32(entry + 8);
    const auto offset = file.U32(entry + 12);
    if (!size || !offset) return {};  // the directory itself is cut short
    auto image = file.Part(*offset, *size);
    // An image named twice is read once (see the PE reader).
    if (image && taken.insert(image->data()).second) images.push_back(*image);
  }
  return images;
}

}  // namespace tavlek::menu::icons
