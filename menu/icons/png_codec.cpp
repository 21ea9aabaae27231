// PNG through libpng's simplified interface, from and to memory.
#include <png.h>

#include <cstring>

#include "menu/icons/icon_image.h"

namespace tavlek::menu::icons {

// image.pixels must hold width * height * 4 bytes, since libpng goes by the two dimensions alone.
std::optional<std::string> EncodePng(const RgbaImage& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer, the call only works out the size that the second call needs; a row stride of 0
  // means rows packed without gaps.
  if (!png_image_write_to_memory(&png, nullptr, &size, /*convert_to_8bit=*/0, image.pixels.data(), /*row_stride=*/0,
                                 nullptr)) {
    return std::nullopt;
  }
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr)) return std::nullopt;
  // The second call sets size to the bytes it wrote, so the string ends with the PNG.
  bytes.resize(size);
  return bytes;
}

std::optional<RgbaImage> DecodePng(ByteView bytes) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return std::nullopt;
  // Checked before the pixel buffer is sized, which holds it to 1024 * 1024 * 4 bytes (4 MiB).
  // Leaving here skips the finishing read, so the reader's state has to be freed by hand.
  if (png.width == 0 || png.height == 0 || png.width > kLargestIcon || png.height > kLargestIcon) {
    png_image_free(&png);
    return std::nullopt;
  }
  png.format = PNG_FORMAT_RGBA;
  RgbaImage image;
  image.width = static_cast<int>(png.width);
  image.height = static_cast<int>(png.height);
  image.pixels.resize(PNG_IMAGE_SIZE(png));
  if (!png_image_finish_read(&png, nullptr, image.pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    return std::nullopt;
  }
  return image;
}

}  // namespace tavlek::menu::icons
