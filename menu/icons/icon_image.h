// One image of an icon made ready for the desktop: a PNG image passed through
// once libpng has read it whole, a DIB image (1, 4, 8, 24 or 32 bits a pixel,
// uncompressed, with its AND mask) turned into RGBA and written as PNG.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "menu/icons/byte_view.h"

namespace tavlek::menu::icons {

inline constexpr int kLargestIcon = 1024;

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

// nullopt for an image that is neither, is cut short, or is larger than
// kLargestIcon on a side.
std::optional<IconImage> DecodeIcon(ByteView image);

// A DIB as an icon stores it (the header's height counts both the colour
// rows and the mask rows).
std::optional<RgbaImage> DecodeIconDib(ByteView image, int* bits);

std::optional<std::string> EncodePng(const RgbaImage& image);
std::optional<RgbaImage> DecodePng(ByteView png);

}  // namespace tavlek::menu::icons
