/*
 * Builds icon images, .ico files and small PE files byte by byte as strings. The pattern functions
 * decide colour and transparency from a pixel's position, and both the DIB and the PNG writer draw
 * from them, so a decoded image can be checked against the same functions. Finished images go into
 * IcoFile, or through PeFile, which turns groups into a flat list of resources and blobs for
 * PeWithResources. There the resources are sorted into a tree, laid out as one section and put
 * behind the headers. Offsets are worked out before the bytes they point at are written, so sizes
 * and writing order must agree.
 */
#include "icon_builder.h"

#include <algorithm>
#include <map>
#include <tuple>

#include "byte_writer.h"
#include "menu/icons/icon_image.h"

namespace tavlek::menu::testing {
namespace {

// What an ICO file's directory entry and a group icon resource's entry start
// with alike: width, height, colour count, reserved, planes, bits, size.
void AddEntryHead(std::string& out, const IconImageData& image) {
  const int height = image.height != 0 ? image.height : image.size;
  // One byte can't hold 256, so 0 stands for 256 or more: a 194 x 313 image is written as 194 and
  // 0.
  out += static_cast<char>(image.size >= 256 ? 0 : image.size);
  out += static_cast<char>(height >= 256 ? 0 : height);
  out += '\0';
  out += '\0';
  Add16(out, 1);
  Add16(out, static_cast<std::uint32_t>(image.bits));
  // The callers finish the entry: IcoFile adds a 4-byte file offset (16 bytes in all),
  // GroupDirectory a 2-byte id (14 bytes).
  Add32(out, static_cast<std::uint32_t>(image.bytes.size()));
}

// Four colours are enough for every depth down to 1 bit (two of them then).
constexpr std::uint32_t kColours[] = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFF00FF};

int PaletteIndex(int x, int y, int bits) {
  // Blocks 3 pixels wide and 5 high, so swapped axes show. At (7, 5) the sum is 2 + 1 = 3: colour
  // 3 at most depths, but 3 % 2 = 1 at 1 bit.
  return ((x / 3) + (y / 5)) % (bits == 1 ? 2 : 4);
}

std::size_t RowBytes(int width, int bits) {
  // DIB rows are padded to whole 4-byte units: 13 pixels at 4 bits are 52 bits, which round up to
  // 64, so 8 bytes.
  return (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
}

}  // namespace

std::uint32_t PatternColour(int x, int y, int bits) {
  return kColours[PaletteIndex(x, y, bits)];
}

bool PatternTransparent(int x, int y) {
  // The left two columns and the top row, so an image read mirrored or upside down doesn't match.
  return x < 2 || y == 0;
}

std::string PatternDib(int size, int bits) {
  return PatternDib(size, size, bits);
}

std::string PatternDib(int width, int height, int bits) {
  std::string dib;
  Add32(dib, 40);
  Add32(dib, static_cast<std::uint32_t>(width));
  // An icon's DIB states twice its height, since the colour rows and the mask rows are counted
  // together.
  Add32(dib, static_cast<std::uint32_t>(height * 2));
  Add16(dib, 1);
  Add16(dib, static_cast<std::uint32_t>(bits));
  // Zero here means uncompressed pixels and a full palette, which is why 1 << bits palette entries
  // must follow at 8 bits or fewer.
  for (int i = 0; i < 6; ++i) Add32(dib, 0);
  if (bits <= 8) {
    for (int i = 0; i < (1 << bits); ++i) {
      const std::uint32_t rgba = kColours[i % 4];
      dib += static_cast<char>((rgba >> 8) & 0xFF);   // blue
      dib += static_cast<char>((rgba >> 16) & 0xFF);  // green
      dib += static_cast<char>((rgba >> 24) & 0xFF);  // red
      dib += '\0';
    }
  }
  const std::size_t row = RowBytes(width, bits);
  for (int stored = 0; stored < height; ++stored) {
    // Rows are stored bottom up: the first one written is y = height - 1.
    const int y = height - 1 - stored;
    std::string line(row, '\0');
    for (int x = 0; x < width; ++x) {
      const int index = PaletteIndex(x, y, bits);
      const std::uint32_t rgba = kColours[index];
      if (bits <= 8) {
        const std::size_t bit = static_cast<std::size_t>(x) * bits;
        // The leftmost pixel takes the highest bits. At 4 bits, x = 1 starts at bit 4 and is
        // shifted by 8 - 4 - 4 = 0, into the low half of byte 0.
        line[bit / 8] = static_cast<char>(line[bit / 8] | index << (8 - bits - bit % 8));
      } else {
        const std::size_t at = static_cast<std::size_t>(x) * (bits / 8);
        line[at] = static_cast<char>((rgba >> 8) & 0xFF);
        line[at + 1] = static_cast<char>((rgba >> 16) & 0xFF);
        line[at + 2] = static_cast<char>((rgba >> 24) & 0xFF);
        // At 24 bits there is no fourth byte; this position would be the next pixel's blue.
        if (bits == 32) line[at + 3] = static_cast<char>(PatternTransparent(x, y) ? 0 : 255);
      }
    }
    dib += line;
  }
  // The mask has 1 bit a pixel whatever the colour depth, with its own padding: 4 bytes for a row
  // of 16.
  const std::size_t mask_row = RowBytes(width, 1);
  for (int stored = 0; stored < height; ++stored) {
    const int y = height - 1 - stored;
    std::string line(mask_row, '\0');
    for (int x = 0; x < width; ++x) {
      if (PatternTransparent(x, y)) line[x / 8] = static_cast<char>(line[x / 8] | 0x80 >> (x % 8));
    }
    dib += line;
  }
  return dib;
}

std::string PatternPng(int size) {
  return PatternPng(size, size);
}

std::string PatternPng(int width, int height) {
  icons::RgbaImage image;
  image.width = width;
  image.height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t rgba = PatternColour(x, y);
      image.pixels.push_back(static_cast<std::uint8_t>(rgba >> 24));
      image.pixels.push_back(static_cast<std::uint8_t>(rgba >> 16));
      image.pixels.push_back(static_cast<std::uint8_t>(rgba >> 8));
      // Transparent pixels keep their colour and lose only their alpha.
      image.pixels.push_back(PatternTransparent(x, y) ? 0 : 255);
    }
  }
  return *icons::EncodePng(image);
}

std::string IcoFile(const std::vector<IconImageData>& images) {
  std::string file;
  Add16(file, 0);
  Add16(file, 1);
  Add16(file, static_cast<std::uint32_t>(images.size()));
  // The images start after the 6-byte header and the 16-byte entries: at 38 for two images. They
  // must be appended in the order of their entries, or these offsets point at the wrong ones.
  std::size_t offset = 6 + 16 * images.size();
  for (const IconImageData& image : images) {
    AddEntryHead(file, image);
    Add32(file, static_cast<std::uint32_t>(offset));
    offset += image.bytes.size();
  }
  for (const IconImageData& image : images) file += image.bytes;
  return file;
}

namespace {

// Data entries hold addresses counted from the image base, while directory and name offsets count
// from the section's start.
constexpr std::uint32_t kSectionRva = 0x1000;
constexpr std::uint32_t kSectionFileOffset = 0x400;
// Set on an entry's first field it marks a name's offset instead of an id; on the second, a
// further directory instead of a data entry.
constexpr std::uint32_t kHighBit = 0x80000000u;

// One name of one type, with its languages.
struct Named {
  std::optional<std::string> name;
  std::uint32_t id;
  std::vector<std::pair<std::uint32_t, std::size_t>> languages;  // language id, blob
};

// Named entries first, then ids in order, as a resource compiler lays them out.
std::map<std::uint32_t, std::vector<Named>> ByTypeAndName(const std::vector<PeResource>& resources) {
  std::map<std::uint32_t, std::vector<Named>> types;
  std::map<std::tuple<std::uint32_t, std::optional<std::string>, std::uint32_t>, std::size_t> index_of;
  for (const PeResource& resource : resources) {
    auto& names = types[resource.type];
    // The id is dropped from the key of a named resource, so equal names meet in one entry even if
    // their ids differ.
    const auto key = std::make_tuple(resource.type, resource.name, resource.name ? 0 : resource.id);
    // If the key is new, names.size() is the place its entry is about to take; if not, emplace
    // keeps the place stored before. These places hold only until the sort below, which therefore
    // comes last.
    const auto known = index_of.emplace(key, names.size());
    if (known.second) names.push_back(Named{resource.name, resource.id, {}});
    names[known.first->second].languages.emplace_back(resource.language, resource.blob);
  }
  for (auto& [type, names] : types) {
    // Two named entries compare as equal, so they keep the order in which they were given.
    std::stable_sort(names.begin(), names.end(), [](const Named& a, const Named& b) {
      if (a.name.has_value() != b.name.has_value()) return a.name.has_value();
      return !a.name && a.id < b.id;
    });
  }
  return types;
}

// The resource section: directories first, then data entries, names, and the
// blobs, each once however many entries name it.
std::string ResourceSection(const std::map<std::uint32_t, std::vector<Named>>& types,
                            const std::vector<std::string>& blobs) {
  // First pass: sizes only. A directory is 16 bytes plus 8 an entry. One group of one image gives
  // two types: 32 bytes for the root and 48 for each type with its language directory, 128 in all.
  std::size_t directories = 16 + 8 * types.size();
  std::size_t leaves = 0;
  for (const auto& [type, names] : types) {
    directories += 16 + 8 * names.size();
    for (const Named& named : names) {
      directories += 16 + 8 * named.languages.size();
      leaves += named.languages.size();
    }
  }
  const std::size_t data_entries = directories;
  const std::size_t names_at = data_entries + 16 * leaves;
  std::size_t blobs_at = names_at;
  for (const auto& [type, names] : types) {
    // A name is a 2-byte length and 2 bytes a character, with no end mark: "MAIN" takes 10.
    for (const Named& named : names) blobs_at += named.name ? 2 + 2 * named.name->size() : 0;
  }
  blobs_at = (blobs_at + 3) / 4 * 4;

  // Starts as zeros, so fields not set below stay 0. Blobs are appended first because the data
  // entries need their addresses.
  std::string section(blobs_at, '\0');
  std::vector<std::uint32_t> blob_rva;
  for (const std::string& blob : blobs) {
    blob_rva.push_back(kSectionRva + static_cast<std::uint32_t>(section.size()));
    section += blob;
    // The padding aligns the next blob to 4 bytes; the data entries still give the unpadded size.
    section.resize((section.size() + 3) / 4 * 4, '\0');
  }
  // Second pass: these cursors must advance by the same sizes as the first pass counted, or the
  // parts would overlap.
  std::size_t next_directory = 16 + 8 * types.size();
  std::size_t next_leaf = data_entries;
  std::size_t next_name = names_at;
  std::size_t type_index = 0;
  Put16(section, 14, static_cast<std::uint32_t>(types.size()));
  for (const auto& [type, names] : types) {
    // Kept because next_directory moves on as this type's language directories are placed behind
    // it.
    const std::size_t type_directory = next_directory;
    next_directory += 16 + 8 * names.size();
    Put32(section, 16 + 8 * type_index, type);
    Put32(section, 20 + 8 * type_index, kHighBit | static_cast<std::uint32_t>(type_directory));
    ++type_index;
    const auto named_count = std::count_if(names.begin(), names.end(), [](const Named& n) { return n.name; });
    // The count of named entries is at 12 and that of ids at 14; this split relies on named
    // entries having been sorted first.
    Put16(section, type_directory + 12, static_cast<std::uint32_t>(named_count));
    Put16(section, type_directory + 14, static_cast<std::uint32_t>(names.size() - named_count));
    for (std::size_t i = 0; i < names.size(); ++i) {
      const Named& named = names[i];
      if (named.name) {
        Put32(section, type_directory + 16 + 8 * i, kHighBit | static_cast<std::uint32_t>(next_name));
        Put16(section, next_name, static_cast<std::uint32_t>(named.name->size()));
        for (std::size_t c = 0; c < named.name->size(); ++c) {
          // The cast through an unsigned byte keeps a character above 0x7F from being
          // sign-extended.
          Put16(section, next_name + 2 + 2 * c, static_cast<std::uint8_t>((*named.name)[c]));
        }
        next_name += 2 + 2 * named.name->size();
      } else {
        Put32(section, type_directory + 16 + 8 * i, named.id);
      }
      const std::size_t language_directory = next_directory;
      next_directory += 16 + 8 * named.languages.size();
      Put32(section, type_directory + 20 + 8 * i, kHighBit | static_cast<std::uint32_t>(language_directory));
      Put16(section, language_directory + 14, static_cast<std::uint32_t>(named.languages.size()));
      for (std::size_t l = 0; l < named.languages.size(); ++l) {
        const auto& [language, blob] = named.languages[l];
        Put32(section, language_directory + 16 + 8 * l, language);
        Put32(section, language_directory + 20 + 8 * l, static_cast<std::uint32_t>(next_leaf));
        // Both lookups use at(), so a resource that names a blob not in the list throws.
        Put32(section, next_leaf, blob_rva.at(blob));
        Put32(section, next_leaf + 4, static_cast<std::uint32_t>(blobs.at(blob).size()));
        next_leaf += 16;
      }
    }
  }
  return section;
}

}  // namespace

std::string GroupDirectory(const std::vector<IconImageData>& images, const std::vector<std::uint16_t>& ids) {
  std::string directory;
  Add16(directory, 0);
  Add16(directory, 1);
  Add16(directory, static_cast<std::uint32_t>(images.size()));
  for (std::size_t i = 0; i < images.size(); ++i) {
    AddEntryHead(directory, images[i]);
    // Fewer ids than images throws; extra ids are ignored.
    Add16(directory, ids.at(i));
  }
  return directory;
}

std::string PeWithResources(const std::vector<PeResource>& resources, const std::vector<std::string>& blobs,
                            bool wide) {
  const std::string section = ResourceSection(ByTypeAndName(resources), blobs);
  std::string file(kSectionFileOffset, '\0');
  file[0] = 'M';
  file[1] = 'Z';
  Put32(file, 0x3C, 0x80);
  Put32(file, 0x80, 0x00004550);
  const std::size_t coff = 0x84;
  // The fixed fields, 112 or 96 bytes, plus 16 data directories of 8 bytes.
  const std::uint32_t optional_size = wide ? 240 : 224;
  Put16(file, coff, wide ? 0x8664 : 0x14C);
  Put16(file, coff + 2, 1);
  Put16(file, coff + 16, optional_size);
  Put16(file, coff + 18, 0x2102);  // an executable DLL
  const std::size_t optional = coff + 20;
  Put16(file, optional, wide ? 0x20B : 0x10B);
  const std::size_t directories = optional + (wide ? 112 : 96);
  Put32(file, directories - 4, 16);
  // The resource table is the third data directory, 2 * 8 bytes in.
  Put32(file, directories + 16, kSectionRva);
  Put32(file, directories + 20, static_cast<std::uint32_t>(section.size()));
  const std::size_t header = optional + optional_size;
  file.replace(header, 5, ".rsrc");
  Put32(file, header + 8, static_cast<std::uint32_t>(section.size()));
  Put32(file, header + 12, kSectionRva);
  Put32(file, header + 16, static_cast<std::uint32_t>(section.size()));
  Put32(file, header + 20, kSectionFileOffset);
  // The headers fill exactly 0x400 bytes, so the section lands at its stated offset: RVA 0x1080 is
  // file offset 0x480.
  return file + section;
}

std::string PeFile(const std::vector<IconGroup>& groups, bool wide) {
  std::vector<PeResource> resources;
  std::vector<std::string> blobs;
  // Numbering runs on across groups, as their images share one type and equal ids would merge:
  // groups of 2, 1 and 2 images get 1-2, 3 and 4-5.
  std::uint16_t next_icon = 1;
  for (const IconGroup& group : groups) {
    std::vector<std::uint16_t> ids;
    for (const IconImageData& image : group.images) {
      ids.push_back(next_icon);
      // blobs.size() is the index the next push_back fills, so the resource must be added before
      // its blob.
      resources.push_back({kIconResource, std::nullopt, next_icon++, kEnglish, blobs.size()});
      blobs.push_back(image.bytes);
    }
    resources.push_back({kIconGroupResource, group.name, group.id, kEnglish, blobs.size()});
    blobs.push_back(GroupDirectory(group.images, ids));
  }
  return PeWithResources(resources, blobs, wide);
}

}  // namespace tavlek::menu::testing
