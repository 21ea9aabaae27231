// A DIB in an icon: a BITMAPINFOHEADER (40 bytes or more), the colour table
// for 8 bits a pixel or fewer, the colour rows and then the 1-bit AND mask
// rows, both bottom up, each row padded to 4 bytes. A set mask bit makes the
// pixel transparent; 32-bit images carry their own alpha, and the mask counts
// only when that alpha is zero throughout.
#include "menu/icons/icon_image.h"

#include <cstring>

namespace tavlek::menu::icons {
namespace {

constexpr std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

std::size_t RowBytes(std::size_t width, std::size_t bits) {
  // Rounds up to whole 32-bit units: 3 pixels of 24 bits are 72 bits, (72 + 31) / 32 = 3 units, so
  // 12 bytes for 9 of colour.
  return (width * bits + 31) / 32 * 4;
}

// The colour of pixel x of a colour row, as BGRA with alpha 255 below 32 bits.
bool ReadPixel(const ByteView& row, const ByteView& palette, std::size_t x, int bits, std::uint8_t bgra[4]) {
  // The unchecked U8 reads rely on DecodeIconDib, which passes a full row and lets through only 1,
  // 4, 8, 24 or 32 bits.
  if (bits >= 24) {
    const std::size_t at = x * static_cast<std::size_t>(bits / 8);
    for (int i = 0; i < bits / 8; ++i) bgra[i] = *row.U8(at + static_cast<std::size_t>(i));
    if (bits == 24) bgra[3] = 255;
    return true;
  }
  const std::size_t bit = x * static_cast<std::size_t>(bits);
  const std::uint8_t byte = *row.U8(bit / 8);
  // The leftmost pixel sits in the highest bits: at 4 bits, x = 2 starts at bit 8, so byte 1 is
  // shifted by 4 and its upper half is the index.
  const unsigned index = (byte >> (8 - bits - bit % 8)) & ((1u << bits) - 1);
  if (!palette.Holds(index * 4, 4)) return false;  // past a short colour table
  // Three bytes are taken, as the fourth of a colour table entry is reserved and no alpha.
  std::memcpy(bgra, palette.data() + index * 4, 3);
  bgra[3] = 255;
  return true;
}

// PNG stores the high byte first and U32 reads the low byte first, so the bytes are turned round:
// 00 00 01 00 is read as 0x00010000 and becomes 256.
std::optional<std::uint32_t> BigEndian32(const ByteView& bytes, std::size_t at) {
  const auto value = bytes.U32(at);
  if (!value) return std::nullopt;
  return (*value >> 24) | ((*value >> 8) & 0xFF00u) | ((*value << 8) & 0xFF0000u) | (*value << 24);
}

// Takes 64 bits so that the unsigned sides of a PNG and the signed ones of a DIB both arrive
// unchanged.
bool Fits(std::int64_t side) {
  return side > 0 && side <= kLargestIcon;
}

}  // namespace

bool IsPng(ByteView image) {
  return image.Holds(0, 8) && std::memcmp(image.data(), kPngSignature, 8) == 0;
}

// Reads header fields and decodes no pixel, so a shape is no promise that DecodeIcon will succeed.
std::optional<ImageShape> ShapeOf(ByteView image) {
  if (IsPng(image)) {
    // The first chunk is IHDR: its length, its name, then width and height.
    const auto width = BigEndian32(image, 16);
    const auto height = BigEndian32(image, 20);
    // A length that is not there compares unequal to 13 as well, so the first test also turns away
    // a file cut off before it.
    if (BigEndian32(image, 8) != 13u || !image.Holds(12, 4) || std::memcmp(image.data() + 12, "IHDR", 4) != 0 ||
        !width || !height || !Fits(*width) || !Fits(*height)) {
      return std::nullopt;
    }
    return ImageShape{static_cast<int>(*width), static_cast<int>(*height), 32};
  }
  const auto width = image.U32(4);
  const auto full_height = image.U32(8);
  const auto bits = image.U16(14);
  if (!width || !full_height || !bits) return std::nullopt;
  // The height field counts colour and mask rows together, so 64 means an image of 32 rows; a
  // negative one fails Fits.
  const std::int64_t height = static_cast<std::int32_t>(*full_height) / 2;
  if (!Fits(static_cast<std::int32_t>(*width)) || !Fits(height)) return std::nullopt;
  return ImageShape{static_cast<int>(*width), static_cast<int>(height), *bits};
}

std::optional<RgbaImage> DecodeIconDib(ByteView image, int* bits_out) {
  const auto header_size = image.U32(0);
  const auto width_field = image.U32(4);
  const auto height_field = image.U32(8);
  const auto bits = image.U16(14);
  const auto compression = image.U32(16);
  const auto colours_used = image.U32(32);
  // colours_used ends at byte 36, so having it proves that the fields before it are there too and
  // can be dereferenced.
  if (!header_size || *header_size < 40 || !colours_used || *compression != 0) return std::nullopt;
  const auto width = static_cast<std::int32_t>(*width_field);
  const auto full_height = static_cast<std::int32_t>(*height_field);
  if (width <= 0 || width > kLargestIcon || full_height <= 1 || full_height / 2 > kLargestIcon) return std::nullopt;
  const int height = full_height / 2;
  if (*bits != 1 && *bits != 4 && *bits != 8 && *bits != 24 && *bits != 32) return std::nullopt;

  std::size_t palette_entries = 0;
  if (*bits <= 8) {
    palette_entries = std::size_t{1} << *bits;
    // A count of 0 stands for the full table; a smaller one shortens it, and the colour rows then
    // start earlier.
    if (*colours_used != 0 && *colours_used < palette_entries) palette_entries = *colours_used;
  }
  const std::size_t palette_at = *header_size;
  const auto palette = image.Part(palette_at, palette_entries * 4);
  const std::size_t colour_row = RowBytes(static_cast<std::size_t>(width), *bits);
  const std::size_t mask_row = RowBytes(static_cast<std::size_t>(width), 1);
  // At 16 by 16 and 4 bits, with a 40-byte header and a full table, the colours start at 40 + 64 =
  // 104, and 16 rows of 8 bytes put the mask at 232.
  const std::size_t colours_at = palette_at + palette_entries * 4;
  const std::size_t mask_at = colours_at + colour_row * static_cast<std::size_t>(height);
  // Checked once for all the rows, so that the loop below can dereference Part for each of them.
  if (!palette || !image.Holds(colours_at, colour_row * static_cast<std::size_t>(height))) return std::nullopt;
  // Some 32-bit images leave the mask out; their alpha says everything.
  const bool has_mask = image.Holds(mask_at, mask_row * static_cast<std::size_t>(height));
  if (!has_mask && *bits != 32) return std::nullopt;

  RgbaImage out;
  out.width = width;
  out.height = height;
  out.pixels.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  bool any_alpha = false;
  for (int y = 0; y < height; ++y) {
    const std::size_t stored_row = static_cast<std::size_t>(height - 1 - y);
    const ByteView row = *image.Part(colours_at + stored_row * colour_row, colour_row);
    for (int x = 0; x < width; ++x) {
      std::uint8_t bgra[4];
      if (!ReadPixel(row, *palette, static_cast<std::size_t>(x), *bits, bgra)) return std::nullopt;
      std::uint8_t* pixel = &out.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4];
      pixel[0] = bgra[2];
      pixel[1] = bgra[1];
      pixel[2] = bgra[0];
      pixel[3] = bgra[3];
      any_alpha = any_alpha || (*bits == 32 && bgra[3] != 0);
    }
  }
  // Runs after the whole colour pass, since any_alpha is settled only by the last pixel; it
  // replaces each alpha with 0 or 255.
  if (has_mask && (*bits != 32 || !any_alpha)) {
    for (int y = 0; y < height; ++y) {
      const std::size_t stored_row = static_cast<std::size_t>(height - 1 - y);
      for (int x = 0; x < width; ++x) {
        const std::uint8_t byte = *image.U8(mask_at + stored_row * mask_row + static_cast<std::size_t>(x) / 8);
        const bool transparent = (byte >> (7 - x % 8)) & 1;
        out.pixels[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + x) * 4 + 3] = transparent ? 0 : 255;
      }
    }
  }
  *bits_out = *bits;
  return out;
}

// A PNG is decoded to prove it readable and to get its sides, and its stored bytes are copied out
// as they are; a DIB is encoded anew. Either way the result holds PNG bytes of its own, with the
// depth given as 32 for a PNG and as stored for a DIB.
std::optional<IconImage> DecodeIcon(ByteView image) {
  if (IsPng(image)) {
    const auto decoded = DecodePng(image);
    if (!decoded) return std::nullopt;
    return IconImage{decoded->width, decoded->height, 32,
                     std::string(reinterpret_cast<const char*>(image.data()), image.size())};
  }
  int bits = 0;
  const auto decoded = DecodeIconDib(image, &bits);
  if (!decoded) return std::nullopt;
  auto png = EncodePng(*decoded);
  if (!png) return std::nullopt;
  return IconImage{decoded->width, decoded->height, bits, std::move(*png)};
}

}  // namespace tavlek::menu::icons
