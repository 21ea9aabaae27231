// PNG through libpng, from and to memory. Writing uses the simplified
// interface; reading the progressive one, for its limits: the image's sides
// are bounded before any row is allocated; every ancillary chunk but the
// transparency is skipped unread (text, compressed text, colour profiles: we
// need the pixels only, the image's own bytes are what we pass on); and the
// image data is inflated as far as its last row, where the other readers
// inflate all the rest too (a few kilobytes can inflate to gigabytes).
#include <png.h>

#include <csetjmp>
#include <cstring>

#include "menu/icons/icon_bounds.h"
#include "menu/icons/icon_image.h"

namespace tavlek::menu::icons {
namespace {

struct Decoding {
  RgbaImage image;
  int last_pass = 0;      // the last pass of the interlacing that holds pixels
  bool complete = false;  // its last row came: libpng ends a short image quietly
  bool ended = false;
};

int LastPassWithPixels(png_uint_32 width, png_uint_32 height, bool interlaced) {
  if (!interlaced) return 0;
  int last = 0;
  for (int pass = 0; pass < 7; ++pass) {
    if (width > PNG_PASS_START_COL(pass) && height > PNG_PASS_START_ROW(pass)) last = pass;
  }
  return last;
}

// Quietly: a broken icon is no icon, never a message of libpng's own.
void IgnoreWarning(png_structp, png_const_charp) {}
[[noreturn]] void StopReading(png_structp png, png_const_charp) {
  png_longjmp(png, 1);
}

void HeaderRead(png_structp png, png_infop info) {
  auto* decoding = static_cast<Decoding*>(png_get_progressive_ptr(png));
  png_set_expand(png);  // palette and grey below 8 bits, tRNS as alpha
  png_set_scale_16(png);
  png_set_gray_to_rgb(png);
  png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
  png_set_interlace_handling(png);
  png_start_read_image(png);
  const png_uint_32 width = png_get_image_width(png, info);
  const png_uint_32 height = png_get_image_height(png, info);
  if (width == 0 || height == 0 || width > kLargestIcon || height > kLargestIcon ||
      png_get_rowbytes(png, info) != std::size_t{width} * 4) {
    png_error(png, "not an icon's size");
  }
  decoding->last_pass = LastPassWithPixels(width, height, png_get_interlace_type(png, info) != PNG_INTERLACE_NONE);
  decoding->image.width = static_cast<int>(width);
  decoding->image.height = static_cast<int>(height);
  decoding->image.pixels.assign(std::size_t{width} * height * 4, 0);
}

void RowRead(png_structp png, png_bytep row, png_uint_32 row_number, int pass) {
  auto* decoding = static_cast<Decoding*>(png_get_progressive_ptr(png));
  const auto height = static_cast<png_uint_32>(decoding->image.height);
  if (row_number >= height) return;
  if (pass == decoding->last_pass && row_number == height - 1) decoding->complete = true;
  if (row == nullptr) return;
  const std::size_t stride = std::size_t(decoding->image.width) * 4;
  png_progressive_combine_row(png, &decoding->image.pixels[row_number * stride], row);
}

void EndRead(png_structp png, png_infop) {
  static_cast<Decoding*>(png_get_progressive_ptr(png))->ended = true;
}

struct Reader {
  png_structp png = nullptr;
  png_infop info = nullptr;
  Reader() {
    png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, StopReading, IgnoreWarning);
    if (png != nullptr) info = png_create_info_struct(png);
  }
  ~Reader() { png_destroy_read_struct(&png, &info, nullptr); }
  Reader(const Reader&) = delete;
  Reader& operator=(const Reader&) = delete;
};

// Holds only plain values across its setjmp.
bool Read(Reader& reader, Decoding& decoding, ByteView bytes) {
  if (setjmp(png_jmpbuf(reader.png))) return false;
  png_set_user_limits(reader.png, kLargestIcon, kLargestIcon);
  png_set_chunk_cache_max(reader.png, kMostPngChunksKept);
  png_set_chunk_malloc_max(reader.png, kLargestPngChunk);
  // A negative count: every ancillary chunk libpng knows except tRNS, and
  // every unknown one, is skipped. Text chunks are named again to say so.
  png_set_keep_unknown_chunks(reader.png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
  static const png_byte kText[] = {'t', 'E', 'X', 't', 0, 'z', 'T', 'X', 't', 0, 'i', 'T', 'X', 't', 0};
  png_set_keep_unknown_chunks(reader.png, PNG_HANDLE_CHUNK_NEVER, kText, 3);
  png_set_progressive_read_fn(reader.png, &decoding, HeaderRead, RowRead, EndRead);
  // libpng does not write to the bytes it is given.
  png_process_data(reader.png, reader.info, const_cast<png_bytep>(bytes.data()), bytes.size());
  return true;
}

}  // namespace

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
  Reader reader;
  if (reader.info == nullptr) return std::nullopt;
  Decoding decoding;
  if (!Read(reader, decoding, bytes) || !decoding.complete || !decoding.ended) return std::nullopt;
  return std::move(decoding.image);
}

}  // namespace tavlek::menu::icons
