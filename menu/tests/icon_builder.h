// Icon files made in memory for the tests: DIB and PNG images with a known
// pattern, .ico files holding them, and PE files (PE32 or PE32+) with icon
// group resources, each part in reach of a test that wants to corrupt it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavlek::menu::testing {

// The pattern's colour at (x, y) in an image of `bits` a pixel (1-bit images
// hold two of its colours), as RGBA with full alpha.
std::uint32_t PatternColour(int x, int y, int bits = 32);
// True where the pattern is transparent (the AND mask's set bits).
bool PatternTransparent(int x, int y);

// A DIB of `size` x `size` at `bits` (1, 4, 8, 24, 32) a pixel: palette
// images take their colours from a palette of the pattern's colours, 32-bit
// ones carry the mask as alpha too.
std::string PatternDib(int size, int bits);
std::string PatternDib(int width, int height, int bits);
// The same pattern as a PNG file.
std::string PatternPng(int size);
std::string PatternPng(int width, int height);

struct IconImageData {
  int size;  // the width, and the height unless `height` is given
  int bits;
  std::string bytes;
  int height = 0;
};
std::string IcoFile(const std::vector<IconImageData>& images);

struct IconGroup {
  std::optional<std::string> name;  // an ASCII name, or the id
  std::uint16_t id = 0;
  std::vector<IconImageData> images;
};
// A PE file whose resources are these icon groups (their images numbered
// from 1 as RT_ICON resources), PE32+ when `wide`.
std::string PeFile(const std::vector<IconGroup>& groups, bool wide);

inline constexpr std::uint32_t kIconResource = 3;        // RT_ICON
inline constexpr std::uint32_t kIconGroupResource = 14;  // RT_GROUP_ICON
inline constexpr std::uint32_t kEnglish = 0x409;

// One resource of a PE file: its type, name or id, language and the blob
// that holds its bytes; entries that name one blob share its bytes.
struct PeResource {
  std::uint32_t type;
  std::optional<std::string> name;
  std::uint32_t id = 0;
  std::uint32_t language = kEnglish;
  std::size_t blob = 0;
};
// A PE file of one resource section at file offset 0x400 (RVA 0x1000): the
// root directory at its start, its types in the order of their ids, each
// type's directory followed by its names' language directories.
std::string PeWithResources(const std::vector<PeResource>& resources, const std::vector<std::string>& blobs, bool wide);
// An icon group resource's data: its images' entry heads with these RT_ICON ids.
std::string GroupDirectory(const std::vector<IconImageData>& images, const std::vector<std::uint16_t>& ids);

}  // namespace tavlek::menu::testing
