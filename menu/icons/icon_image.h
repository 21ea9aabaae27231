// One image of an icon made ready for the desktop: a PNG image passed through
// once libpng has read it whole, a DIB image (1, 4, 8, 24 or 32 bits a pixel,
// uncompressed, with its AND mask) turned into RGBA and written as PNG.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "menu/icons/byte_view.h"
#include "menu/icons/icon_bounds.h"

namespace tavlek::menu::icons {

struct RgbaImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // rows top down, 4 bytes a pixel
};

struct IconImage {
  int width = 0;
  int height = 0;
  int bits = 0;     // bits a pixel of the stored image (32 for PNG)
  std::string png;  // the PNG file's bytes
};

// What an image's header claims, read without decoding it.
struct ImageShape {
  int width = 0;
  int height = 0;
  int bits = 0;  // 32 for PNG
};
bool IsPng(ByteView image);  // by its signature

// nullopt for an image that is neither PNG nor DIB by its header, or whose
// sides are 0 or past kLargestIcon.
std::optional<ImageShape> ShapeOf(ByteView image);

// nullopt for an image that is neither, is cut short, or is larger than
// kLargestIcon on a side.
std::optional<IconImage> DecodeIcon(ByteView image);

// A DIB as an icon stores it (the header's height counts both the colour
// rows and the mask rows).
std::optional<RgbaImage> DecodeIconDib(ByteView image, int* bits);

std::optional<std::string> EncodePng(const RgbaImage& image);
std::optional<RgbaImage> DecodePng(ByteView png);

}  // namespace tavlek::menu::icons
