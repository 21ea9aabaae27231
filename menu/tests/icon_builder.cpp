/*
 * Builds icon images and the files around them byte by byte in strings, with every number stored
 * low byte first. The DIB and PNG makers draw one shared pattern, so a test can compare decoded
 * pixels with the pattern functions instead of stored pictures. The ICO and PE makers take
 * finished image bytes and only wrap them, writing sizes and offsets from the bytes they are
 * given. For a PE file the icon groups become sorted resources first, then one section, and the
 * headers are written last because they hold that section's size.
 */
#include "icon_builder.h"

#include <algorithm>
#include <map>

#include "menu/icons/icon_image.h"

namespace tavlek::menu::testing {
namespace {

// Grows the string with zeros when the write ends past it, so the same call patches a field in
// place or, at out.size(), appends one.
void Put16(std::string& out, std::size_t at, std::uint32_t value) {
  if (out.size() < at + 2) out.resize(at + 2);
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
void Put32(std::string& out, std::size_t at, std::uint32_t value) {
  Put16(out, at, value & 0xFFFF);
  Put16(out, at + 2, value >> 16);
}
void Add16(std::string& out, std::uint32_t value) {
  Put16(out, out.size(), value);
}
void Add32(std::string& out, std::uint32_t value) {
  Put32(out, out.size(), value);
}

// What an ICO file's directory entry and a group icon resource's entry start
// with alike: width, height, colour count, reserved, planes, bits, size.
void AddEntryHead(std::string& out, const IconImageData& image) {
  // Width and height have one byte each, and 256 does not fit; the format reads 0 as 256.
  out += static_cast<char>(image.size >= 256 ? 0 : image.size);
  out += static_cast<char>(image.size >= 256 ? 0 : image.size);
  out += '\0';
  out += '\0';
  Add16(out, 1);
  Add16(out, static_cast<std::uint32_t>(image.bits));
  Add32(out, static_cast<std::uint32_t>(image.bytes.size()));
}

// Four colours are enough for every depth down to 1 bit (two of them then).
constexpr std::uint32_t kColours[] = {0xFF0000FF, 0x00FF00FF, 0x0000FFFF, 0xFFFF00FF};

// Blocks 3 wide and 5 high, so swapped axes give another picture. At (4, 6) the sum is 1 + 1 = 2:
// colour 2 from 4 bits up, colour 0 in a 1-bit image.
int PaletteIndex(int x, int y, int bits) {
  return ((x / 3) + (y / 5)) % (bits == 1 ? 2 : 4);
}

// Rows are padded to whole 4-byte units: 13 pixels at 24 bits are 312 bits, (312 + 31) / 32 = 10
// units, 40 bytes.
std::size_t RowBytes(int width, int bits) {
  return (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
}

}  // namespace

std::uint32_t PatternColour(int x, int y, int bits) {
  return kColours[PaletteIndex(x, y, bits)];
}

// Two columns at the left and one row at the top: uneven on purpose of comparison, since a
// mirrored or upside-down mask no longer matches.
bool PatternTransparent(int x, int y) {
  return x < 2 || y == 0;
}

std::string PatternDib(int size, int bits) {
  std::string dib;
  Add32(dib, 40);
  Add32(dib, static_cast<std::uint32_t>(size));
  // An icon's DIB header counts the colour rows and the mask rows together, so a 16 pixel image
  // says 32.
  Add32(dib, static_cast<std::uint32_t>(size * 2));
  Add16(dib, 1);
  Add16(dib, static_cast<std::uint32_t>(bits));
  // Zeros here mean no compression and, for the colour count, a full palette of 1 << bits entries,
  // which is what the next loop writes.
  for (int i = 0; i < 6; ++i) Add32(dib, 0);
  if (bits <= 8) {
    for (int i = 0; i < (1 << bits); ++i) {
      // The four colours repeat to fill the palette; at 8 bits that is 256 entries, though pixels
      // use only indexes 0 to 3.
      const std::uint32_t rgba = kColours[i % 4];
      dib += static_cast<char>((rgba >> 8) & 0xFF);   // blue
      dib += static_cast<char>((rgba >> 16) & 0xFF);  // green
      dib += static_cast<char>((rgba >> 24) & 0xFF);  // red
      dib += '\0';
    }
  }
  const std::size_t row = RowBytes(size, bits);
  for (int stored = 0; stored < size; ++stored) {
    // DIB rows are stored from the bottom up: in a 16 pixel image the first stored row is y = 15.
    const int y = size - 1 - stored;
    std::string line(row, '\0');
    for (int x = 0; x < size; ++x) {
      const int index = PaletteIndex(x, y, bits);
      const std::uint32_t rgba = kColours[index];
      if (bits <= 8) {
        const std::size_t bit = static_cast<std::size_t>(x) * bits;
        // The leftmost pixel takes the highest bits. At 4 bits, x = 0 is shifted by 4 and x = 1 by
        // 8 - 4 - 4 = 0, both in byte 0.
        line[bit / 8] = static_cast<char>(line[bit / 8] | index << (8 - bits - bit % 8));
      } else {
        const std::size_t at = static_cast<std::size_t>(x) * (bits / 8);
        line[at] = static_cast<char>((rgba >> 8) & 0xFF);
        line[at + 1] = static_cast<char>((rgba >> 16) & 0xFF);
        line[at + 2] = static_cast<char>((rgba >> 24) & 0xFF);
        if (bits == 32) line[at + 3] = static_cast<char>(PatternTransparent(x, y) ? 0 : 255);
      }
    }
    dib += line;
  }
  // The mask follows at 1 bit a pixel with its own row padding, also bottom up. A set bit is
  // transparent, so rows below the top one start with 0xC0.
  const std::size_t mask_row = RowBytes(size, 1);
  for (int stored = 0; stored < size; ++stored) {
    const int y = size - 1 - stored;
    std::string line(mask_row, '\0');
    for (int x = 0; x < size; ++x) {
      if (PatternTransparent(x, y)) line[x / 8] = static_cast<char>(line[x / 8] | 0x80 >> (x % 8));
    }
    dib += line;
  }
  return dib;
}

std::string PatternPng(int size) {
  icons::RgbaImage image;
  image.width = image.height = size;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      // Uses the default depth, so a PNG has all four colours.
      const std::uint32_t rgba = PatternColour(x, y);
      image.pixels.push_back(static_cast<std::uint8_t>(rgba >> 24));
      image.pixels.push_back(static_cast<std::uint8_t>(rgba >> 16));
      image.pixels.push_back(static_cast<std::uint8_t>(rgba >> 8));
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
  // Image bytes start after the 6-byte header and 16 bytes for each entry: with four images the
  // first lies at 70. The offsets must follow the order in which the bytes are appended below.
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

// Resource data entries hold addresses in the loaded image, not file offsets: a reader turns
// 0x1000 + n into 0x400 + n.
constexpr std::uint32_t kSectionRva = 0x1000;
constexpr std::uint32_t kSectionFileOffset = 0x400;

struct Named {
  std::optional<std::string> name;
  std::uint32_t id;
  std::string data;
};

// The resource section: directories first, then data entries, names, data.
std::string ResourceSection(const std::map<std::uint32_t, std::vector<Named>>& types) {
  // Everything before the data is measured first, since directories point forward to it. For two
  // types with 5 icons and 3 groups, one named "MAIN", directories take 320 bytes, the 8 data
  // entries end at 448, the name at 458, and data starts at 460 after rounding.
  std::size_t directories = 16 + 8 * types.size();
  std::size_t leaves = 0;
  for (const auto& [type, entries] : types) {
    directories += 16 + 8 * entries.size();
    directories += (16 + 8) * entries.size();  // one language each
    leaves += entries.size();
  }
  const std::size_t data_entries = directories;
  std::size_t names = data_entries + 16 * leaves;
  std::size_t blobs = names;
  for (const auto& [type, entries] : types) {
    for (const Named& entry : entries) blobs += entry.name ? 2 + 2 * entry.name->size() : 0;
  }
  blobs = (blobs + 3) / 4 * 4;

  std::string section(blobs, '\0');
  // These cursors must advance by exactly the sizes added up above, or one table would overwrite
  // the next.
  std::size_t next_directory = 16 + 8 * types.size();
  std::size_t next_leaf = data_entries;
  std::size_t next_name = names;
  std::size_t type_index = 0;
  // Types are all ids, counted at offset 14; the map hands them over in rising order, as a
  // resource directory wants them.
  Put16(section, 14, static_cast<std::uint32_t>(types.size()));
  for (const auto& [type, entries] : types) {
    const std::size_t type_directory = next_directory;
    next_directory += 16 + 8 * entries.size();
    Put32(section, 16 + 8 * type_index, type);
    // The high bit says that the offset leads to another directory; in the first half of an entry
    // it marks a name instead of an id.
    Put32(section, 20 + 8 * type_index, 0x80000000u | static_cast<std::uint32_t>(type_directory));
    ++type_index;
    std::size_t named = 0;
    for (const Named& entry : entries) named += entry.name ? 1 : 0;
    // The counts only make sense with named entries in front, which PeFile's sort sees to.
    Put16(section, type_directory + 12, static_cast<std::uint32_t>(named));
    Put16(section, type_directory + 14, static_cast<std::uint32_t>(entries.size() - named));
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const Named& entry = entries[i];
      if (entry.name) {
        Put32(section, type_directory + 16 + 8 * i, 0x80000000u | static_cast<std::uint32_t>(next_name));
        Put16(section, next_name, static_cast<std::uint32_t>(entry.name->size()));
        for (std::size_t c = 0; c < entry.name->size(); ++c) {
          // One 16-bit unit a character, with no terminator, since the length stands in front. The
          // cast keeps a char above 0x7F from being sign-extended.
          Put16(section, next_name + 2 + 2 * c, static_cast<std::uint8_t>((*entry.name)[c]));
        }
        next_name += 2 + 2 * entry.name->size();
      } else {
        Put32(section, type_directory + 16 + 8 * i, entry.id);
      }
      const std::size_t language_directory = next_directory;
      next_directory += 16 + 8;
      Put32(section, type_directory + 20 + 8 * i, 0x80000000u | static_cast<std::uint32_t>(language_directory));
      Put16(section, language_directory + 14, 1);
      Put32(section, language_directory + 16, 0x409);
      // Without the high bit this is a data entry, the end of the tree.
      Put32(section, language_directory + 20, static_cast<std::uint32_t>(next_leaf));
      // The section's present end is where this data will land, so the address must be taken
      // before the append below.
      Put32(section, next_leaf, kSectionRva + static_cast<std::uint32_t>(section.size()));
      Put32(section, next_leaf + 4, static_cast<std::uint32_t>(entry.data.size()));
      next_leaf += 16;
      section += entry.data;
      // Padding keeps the next data on a 4-byte boundary; the size recorded above leaves it out.
      section.resize((section.size() + 3) / 4 * 4, '\0');
    }
  }
  return section;
}

}  // namespace

std::string PeFile(const std::vector<IconGroup>& groups, bool wide) {
  std::map<std::uint32_t, std::vector<Named>> types;
  // Runs on across groups, because all images share one id space and a group finds its images by
  // these ids alone.
  std::uint32_t next_icon = 1;
  for (const IconGroup& group : groups) {
    std::string directory;
    Add16(directory, 0);
    Add16(directory, 1);
    Add16(directory, static_cast<std::uint32_t>(group.images.size()));
    for (const IconImageData& image : group.images) {
      AddEntryHead(directory, image);
      Add16(directory, next_icon);
      types[3].push_back({std::nullopt, next_icon++, image.bytes});
    }
    types[14].push_back({group.name, group.id, directory});
  }
  // Named entries first, then ids in order, as a resource compiler lays them out.
  for (auto& [type, entries] : types) {
    std::stable_sort(entries.begin(), entries.end(), [](const Named& a, const Named& b) {
      // Two named entries compare equal, so the stable sort leaves them in the caller's order.
      if (a.name.has_value() != b.name.has_value()) return a.name.has_value();
      return !a.name && a.id < b.id;
    });
  }
  const std::string section = ResourceSection(types);

  std::string file(kSectionFileOffset, '\0');
  file[0] = 'M';
  file[1] = 'Z';
  // The field at 0x3C tells where the PE signature stands; the COFF header follows its 4 bytes.
  Put32(file, 0x3C, 0x80);
  Put32(file, 0x80, 0x00004550);
  const std::size_t coff = 0x84;
  const std::uint32_t optional_size = wide ? 240 : 224;
  Put16(file, coff, wide ? 0x8664 : 0x14C);
  Put16(file, coff + 2, 1);
  Put16(file, coff + 16, optional_size);
  Put16(file, coff + 18, 0x2102);  // an executable DLL
  const std::size_t optional = coff + 20;
  Put16(file, optional, wide ? 0x20B : 0x10B);
  // The optional header ends in 16 directories of 8 bytes, 128 in all: 240 - 128 = 112 and 224 -
  // 128 = 96. The count stands just before them, and the resource directory is the third, 16 bytes
  // in.
  const std::size_t directories = optional + (wide ? 112 : 96);
  Put32(file, directories - 4, 16);
  Put32(file, directories + 16, kSectionRva);
  Put32(file, directories + 20, static_cast<std::uint32_t>(section.size()));
  const std::size_t header = optional + optional_size;
  file.replace(header, 5, ".rsrc");
  // Virtual and raw size are the same, unrounded, because the section is appended as it is.
  Put32(file, header + 8, static_cast<std::uint32_t>(section.size()));
  Put32(file, header + 12, kSectionRva);
  Put32(file, header + 16, static_cast<std::uint32_t>(section.size()));
  Put32(file, header + 20, kSectionFileOffset);
  return file + section;
}

}  // namespace tavlek::menu::testing
