#include "hostile_icons.h"

#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "byte_writer.h"
#include "icon_builder.h"

namespace tavlek::menu::testing {
namespace {

constexpr char kPngSignature[] = "\x89PNG\r\n\x1A\n";

void AddBig32(std::string& out, std::uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

std::string Chunk(const char* type, const std::string& data) {
  std::string chunk;
  AddBig32(chunk, static_cast<std::uint32_t>(data.size()));
  chunk += std::string(type, 4) + data;
  const auto* typed = reinterpret_cast<const Bytef*>(chunk.data() + 4);
  AddBig32(chunk, static_cast<std::uint32_t>(crc32(0, typed, static_cast<uInt>(4 + data.size()))));
  return chunk;
}

std::string Deflated(const std::string& bytes) {
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(bytes.data()),
                static_cast<uLong>(bytes.size()), Z_BEST_COMPRESSION) != Z_OK) {
    throw std::runtime_error("zlib failed");
  }
  out.resize(size);
  return out;
}

// The signature and an RGBA header.
std::string PngHead(std::uint32_t width, std::uint32_t height) {
  std::string header;
  AddBig32(header, width);
  AddBig32(header, height);
  header += std::string("\x08\x06\x00\x00\x00", 5);
  return std::string(kPngSignature, 8) + Chunk("IHDR", header);
}

// Zero rows (filter byte and pixels alike) for an image of up to `side`: a
// smaller image reads the first of them and stops.
const std::string& ZeroImageData(int side) {
  static std::string data;
  static int made_for = 0;
  if (made_for != side) {
    data = Chunk("IDAT", Deflated(std::string(std::size_t(side) * (std::size_t(side) * 4 + 1), '\0')));
    made_for = side;
  }
  return data;
}

int SideAt(int largest, int i) {
  return largest - i % largest;
}

struct Entry {
  int side;
  std::size_t offset;
  std::size_t size;
};

std::string IcoDirectory(const std::vector<Entry>& entries) {
  std::string directory;
  Add16(directory, 0);
  Add16(directory, 1);
  Add16(directory, static_cast<std::uint32_t>(entries.size()));
  for (const Entry& entry : entries) {
    const char stated = static_cast<char>(entry.side >= 256 ? 0 : entry.side);
    directory += std::string{stated, stated, '\0', '\0'};
    Add16(directory, 1);
    Add16(directory, 32);
    Add32(directory, static_cast<std::uint32_t>(entry.size));
    Add32(directory, static_cast<std::uint32_t>(entry.offset));
  }
  return directory;
}

std::size_t DirectorySize(int entries) {
  return 6 + 16 * std::size_t(entries);
}

}  // namespace

std::string IcoOfOneImage(int entries, const std::string& image, int side) {
  const std::vector<Entry> all(static_cast<std::size_t>(entries), Entry{side, DirectorySize(entries), image.size()});
  return IcoDirectory(all) + image;
}

std::string IcoOfSharedPixels(int entries, int largest) {
  const std::size_t headers_at = DirectorySize(entries);
  const std::size_t pixels_at = headers_at + 40 * std::size_t(entries);
  const std::size_t end = pixels_at + std::size_t(largest) * largest * 4;
  std::vector<Entry> all;
  std::string headers;
  for (int i = 0; i < entries; ++i) {
    const int side = SideAt(largest, i);
    const std::size_t at = headers_at + headers.size();
    all.push_back({side, at, end - at});
    Add32(headers, static_cast<std::uint32_t>(pixels_at - at));  // the header's size: the rows follow it
    Add32(headers, static_cast<std::uint32_t>(side));
    Add32(headers, static_cast<std::uint32_t>(side * 2));
    Add16(headers, 1);
    Add16(headers, 32);
    for (int field = 0; field < 6; ++field) Add32(headers, 0);
  }
  std::string file = IcoDirectory(all) + headers;
  file.resize(end, '\x7F');
  return file;
}

std::string PeOfOneImage(int members, const std::string& image, int side) {
  std::vector<PeResource> resources;
  std::string group;
  Add16(group, 0);
  Add16(group, 1);
  Add16(group, static_cast<std::uint32_t>(members));
  const char stated = static_cast<char>(side >= 256 ? 0 : side);
  for (int id = 1; id <= members; ++id) {
    resources.push_back({kIconResource, std::nullopt, static_cast<std::uint32_t>(id), kEnglish, 0});
    group += std::string{stated, stated, '\0', '\0'};
    Add16(group, 1);
    Add16(group, 32);
    Add32(group, static_cast<std::uint32_t>(image.size()));
    Add16(group, static_cast<std::uint32_t>(id));
  }
  resources.push_back({kIconGroupResource, std::nullopt, 1, kEnglish, 1});
  return PeWithResources(resources, {image, group}, false);
}

std::string PngWithCompressedText(int side, std::size_t text_bytes) {
  const std::string one = Chunk("zTXt", std::string("Comment\0\0", 9) + Deflated(std::string(2u << 20, 'x')));
  std::string png = PngHead(side, side);
  for (std::size_t written = 0; written < text_bytes; written += one.size()) png += one;
  return png + ZeroImageData(side) + Chunk("IEND", "");
}

std::string IcoOfOverlappingPngs(int entries, int largest) {
  // Each head: the signature, the header and the start of a chunk to skip
  // whose data is every later head.
  constexpr std::size_t kHead = 8 + 25 + 8;
  const std::size_t heads_at = DirectorySize(entries);
  const std::size_t tail_at = heads_at + kHead * std::size_t(entries);
  std::string heads;
  for (int i = 0; i < entries; ++i) {
    heads += PngHead(SideAt(largest, i), SideAt(largest, i));
    AddBig32(heads, static_cast<std::uint32_t>(kHead * std::size_t(entries - 1 - i)));
    heads += "skIp";
  }
  const std::string tail = std::string(4, '\0') + ZeroImageData(largest) + Chunk("IEND", "");
  std::vector<Entry> all;
  for (int i = 0; i < entries; ++i) {
    const std::size_t at = heads_at + kHead * std::size_t(i);
    all.push_back({SideAt(largest, i), at, tail_at + tail.size() - at});
  }
  return IcoDirectory(all) + heads + tail;
}

std::string ZeroPng(int side) {
  return PngHead(side, side) + ZeroImageData(side) + Chunk("IEND", "");
}

std::string ZeroPng(int side, bool interlaced, std::size_t missing) {
  std::size_t bytes = 0;
  for (int pass = 0; pass < (interlaced ? 7 : 1); ++pass) {
    const std::size_t columns = interlaced ? PNG_PASS_COLS(side, pass) : side;
    const std::size_t rows = interlaced ? PNG_PASS_ROWS(side, pass) : side;
    if (columns != 0) bytes += rows * (1 + 4 * columns);
  }
  std::string png = PngHead(side, side);
  if (interlaced) {  // the header's last byte, and its check sum again
    std::string header = png.substr(16, 13);
    header[12] = 1;
    png = std::string(kPngSignature, 8) + Chunk("IHDR", header);
  }
  return png + Chunk("IDAT", Deflated(std::string(bytes - missing, '\0'))) + Chunk("IEND", "");
}

std::string PngClaiming(std::uint32_t width, std::uint32_t height) {
  return PngHead(width, height) + ZeroImageData(16) + Chunk("IEND", "");
}

std::string IcoOfDeflatedPngs(int count, int largest) {
  std::vector<Entry> all;
  std::string images;
  for (int i = 0; i < count; ++i) {
    const std::string png =
        PngHead(SideAt(largest, i), SideAt(largest, i)) + ZeroImageData(largest) + Chunk("IEND", "");
    all.push_back({SideAt(largest, i), DirectorySize(count) + images.size(), png.size()});
    images += png;
  }
  return IcoDirectory(all) + images;
}

std::string PeOfLoopingLanguages(int members) {
  std::string pe = PeOfOneImage(members, PatternDib(16, 32), 16);
  // The root's first type is RT_ICON (types go by id); point each of its
  // names' language directories back at it.
  constexpr std::size_t kSection = 0x400;
  const std::size_t icons = kSection + (Get32(pe, kSection + 20) & 0x7FFFFFFFu);
  for (int i = 0; i < members; ++i) Put32(pe, icons + 20 + 8 * std::size_t(i), Get32(pe, kSection + 20));
  // And it says it has as many named entries again (the bytes after it).
  Put16(pe, icons + 12, static_cast<std::uint32_t>(members));
  return pe;
}

}  // namespace tavlek::menu::testing
