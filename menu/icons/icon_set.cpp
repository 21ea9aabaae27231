// The images are chosen by what their headers claim and only the chosen ones
// are decoded: one image that many entries name, or many images of one size,
// cost one decode. What is decoded of one file is bounded twice: in pixels
// (kMostPixelsPerFile), and the PNG images, whose bytes are not their pixels,
// in bytes (the file's own size, which PNG images that overlap could claim
// many times over).
#include "menu/icons/icon_set.h"

#include <algorithm>

#include "menu/icons/icon_files.h"
#include "menu/icons/icon_image.h"

namespace tavlek::menu::icons {
namespace {

// The largest size an icon directory entry can state (it writes 256 as 0).
constexpr int kLargestStatedSize = 256;

struct Candidate {
  ByteView image;
  ImageShape shape;
  int size;  // the size it is shown at
  bool is_png;
};

// A square image is shown at its own size. One that is not goes at its longer
// side, as far as 256: Wine 8.0's menu builder writes such images as they are
// (winecfg.exe's icon 1, 194 x 313 pixels, into its 256x256 folder), where
// we would otherwise show no icon.
int SizeShownAt(const ImageShape& shape) {
  if (shape.width == shape.height) return shape.width;
  return std::min(std::max(shape.width, shape.height), kLargestStatedSize);
}

// Before another: the image that fits its size exactly, then the richer one,
// then the one named first.
bool Better(const Candidate& a, const Candidate& b) {
  const bool a_square = a.shape.width == a.shape.height;
  const bool b_square = b.shape.width == b.shape.height;
  if (a_square != b_square) return a_square;
  return a.shape.bits > b.shape.bits;
}

class DecodeBudget {
 public:
  explicit DecodeBudget(std::size_t file_size) : bytes_(file_size) {}
  bool Take(const Candidate& candidate) {
    const std::uint64_t pixels = std::uint64_t(candidate.shape.width) * std::uint64_t(candidate.shape.height);
    const std::size_t bytes = candidate.is_png ? candidate.image.size() : 0;
    if (pixels > pixels_ || bytes > bytes_) return false;
    pixels_ -= pixels;
    bytes_ -= bytes;
    return true;
  }

 private:
  std::uint64_t pixels_ = kMostPixelsPerFile;
  std::size_t bytes_;
};

}  // namespace

std::map<int, std::string> IconSetOf(const std::string& file_bytes, std::int32_t index) {
  const ByteView file(reinterpret_cast<const std::uint8_t*>(file_bytes.data()), file_bytes.size());
  const bool is_pe = file.U16(0) == 0x5A4D;
  const std::vector<ByteView> stored = is_pe ? ReadPeIconImages(file, index) : ReadIcoImages(file);
  std::vector<Candidate> candidates;
  for (const ByteView& image : stored) {
    if (const auto shape = ShapeOf(image)) candidates.push_back({image, *shape, SizeShownAt(*shape), IsPng(image)});
  }
  std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
    return a.size != b.size ? a.size < b.size : Better(a, b);
  });
  std::map<int, std::string> set;
  DecodeBudget budget(file.size());
  for (const Candidate& candidate : candidates) {
    if (set.count(candidate.size) != 0 || !budget.Take(candidate)) continue;
    auto decoded = DecodeIcon(candidate.image);
    if (!decoded || decoded->width != candidate.shape.width || decoded->height != candidate.shape.height) continue;
    set[candidate.size] = std::move(decoded->png);
  }
  return set;
}

}  // namespace tavlek::menu::icons
