/*
 * Cuts the stored images out of an icon or PE file, decodes each to PNG and keeps, for each square
 * size, the one with the most bits a pixel.
 */
#include "menu/icons/icon_set.h"

#include "menu/icons/icon_files.h"
#include "menu/icons/icon_image.h"

namespace tavlek::menu::icons {

std::map<int, std::string> IconSetOf(const std::string& file_bytes, std::int32_t index) {
  const ByteView file(reinterpret_cast<const std::uint8_t*>(file_bytes.data()), file_bytes.size());
  const bool is_pe = file.U16(0) == 0x5A4D;
  const std::vector<ByteView> stored = is_pe ? ReadPeIconImages(file, index) : ReadIcoImages(file);
  std::map<int, std::string> set;
  std::map<int, int> bits_of;
  for (const ByteView& image : stored) {
    auto decoded = DecodeIcon(image);
    if (!decoded || decoded->width != decoded->height) continue;
    auto known = bits_of.find(decoded->width);
    // On equal depth the earlier image stays: 8, 32 and 32 bits at one size keep the second.
    if (known != bits_of.end() && known->second >= decoded->bits) continue;
    bits_of[decoded->width] = decoded->bits;
    set[decoded->width] = std::move(decoded->png);
  }
  return set;
}

}  // namespace tavlek::menu::icons
