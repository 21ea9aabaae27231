// PNG through libpng, from and to memory. Writing uses the simplified
// interface; reading the full one, for its limits: the image's sides are
// bounded before any row is allocated, and every ancillary chunk but the
// transparency is skipped unread (text, compressed text, colour profiles):
// we need the pixels only, as the image's own bytes are what we pass on.
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "menu/icons/icon_bounds.h"
#include "menu/icons/icon_image.h"

namespace tavlek::menu::icons {
namespace {

struct Source {
  ByteView bytes;
  std::size_t at = 0;
};

void ReadFromSource(png_structp png, png_bytep out, png_size_t length) {
  auto* source = static_cast<Source*>(png_get_io_ptr(png));
  const auto part = source->bytes.Part(source->at, length);
  if (!part) png_error(png, "the image is cut short");
  std::memcpy(out, part->data(), length);
  source->at += length;
}

void IgnoreWarning(png_structp, png_const_charp) {}

struct Reader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  Reader() {
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, IgnoreWarning);
    if (png != nullptr) info = png_create_info_struct(png);
  }
  ~Reader() { png_destroy_read_struct(&png, &info, nullptr); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
};

// Each step that may fail holds only plain values across its setjmp.
bool ReadHeader(Reader& reader, Source& source) {
  if (setjmp(png_jmpbuf(reader.png))) return false;
  png_set_read_fn(reader.png, &source, ReadFromSource);
  png_set_user_limits(reader.png, kLargestIcon, kLargestIcon);
  png_set_chunk_cache_max(reader.png, kMostPngChunksKept);
  png_set_chunk_malloc_max(reader.png, kLargestPngChunk);
  // A negative count: every ancillary chunk libpng knows except tRNS, and
  // every unknown one, is skipped. Text chunks are named again to say so.
  png_set_keep_unknown_chunks(reader.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  static const png_byte kText[] = {'t', 'E', 'X', 't', 0, 'z', 'T', 'X', 't', 0, 'i', 'T', 'X', 't', 0};
  png_set_keep_unknown_chunks(reader.png, PNG_HANDLE_CHUNK_NEVER, kText, 3);
  png_read_info(reader.png, reader.info);
  png_set_expand(reader.png);  // palette and grey below 8 bits, tRNS as alpha
  png_set_scale_16(reader.png);
  png_set_gray_to_rgb(reader.png);
  png_set_add_alpha(reader.png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(reader.png);
  png_read_update_info(reader.png, reader.info);
  return true;
}

bool ReadRows(Reader& reader, png_bytepp rows) {
  if (setjmp(png_jmpbuf(reader.png))) return false;
  png_read_image(reader.png, rows);
  return true;
}

}  // namespace

std::optional<std::string> EncodePng(const RgbaImage& image) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(image.width);
  png.height = static_cast<png_uint_32>(image.height);
  png.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  if (!png_image_write_to_memory(&png, nullptr, &size, /*convert_to_8bit=*/0, image.pixels.data(), /*row_stride=*/0,
                                 nullptr)) {
    return std::nullopt;
  }
  std::string bytes(size, '\0');
  if (!png_image_write_to_memory(&png, bytes.data(), &size, 0, image.pixels.data(), 0, nullptr)) return std::nullopt;
  bytes.resize(size);
  return bytes;
}

std::optional<RgbaImage> DecodePng(ByteView bytes) {
  Reader reader;
  if (reader.info == nullptr) return std::nullopt;
  Source source{bytes};
  if (!ReadHeader(reader, source)) return std::nullopt;
  const png_uint_32 width = png_get_image_width(reader.png, reader.info);
  const png_uint_32 height = png_get_image_height(reader.png, reader.info);
  if (width == 0 || height == 0 || width > kLargestIcon || height > kLargestIcon ||
      png_get_rowbytes(reader.png, reader.info) != std::size_t{width} * 4) {
    return std::nullopt;
  }
  RgbaImage image;
  image.width = static_cast<int>(width);
  image.height = static_cast<int>(height);
  image.pixels.resize(std::size_t{width} * height * 4);
  std::vector<png_bytep> rows(height);
  for (png_uint_32 y = 0; y < height; ++y) rows[y] = &image.pixels[std::size_t{y} * width * 4];
  if (!ReadRows(reader, rows.data())) return std::nullopt;
  return image;
}

}  // namespace tavlek::menu::icons
