// A PE file's resources: the DOS header points at the PE header; its optional
// header (PE32 or PE32+) holds the resource directory's RVA, which the section
// table maps to a file offset. The resource tree has three levels (type, name,
// language); an icon group (RT_GROUP_ICON) lists its images by the ids of
// RT_ICON resources. Each member is taken in the group's own language where
// the file holds it in several (see ReadPeIconImages).
#include <algorithm>
#include <map>
#include <set>

#include "menu/icons/icon_files.h"

namespace tavlek::menu::icons {
namespace {

constexpr std::uint32_t kIconType = 3;        // RT_ICON
constexpr std::uint32_t kIconGroupType = 14;  // RT_GROUP_ICON
constexpr std::uint32_t kHighBit = 0x80000000u;
constexpr std::size_t kMostEntries = 2 * 65535;  // named and numbered entries of one level

struct Section {
  std::uint32_t virtual_address;
  std::uint32_t virtual_size;
  std::uint32_t raw_size;
  std::uint32_t raw_offset;
};

struct Resources {
  ByteView file;
  ByteView tree;  // the resource section from the directory's start
  std::uint32_t tree_rva = 0;
  std::vector<Section> sections;
  // Directory entries still to be read: as many as the tree has room for
  // (8 bytes each). Directories that overlap or loop can name an entry many
  // times over; reading stops where a tree of distinct ones would end.
  std::size_t entries_left = 0;
};

struct DirectoryEntry {
  std::uint32_t name;  // an id, or kHighBit with a name string's offset
  std::uint32_t target;
};

// How much of a section the file holds: its raw data, and no more than the
// section's size in memory when that is given.
std::uint64_t FileSpan(const Section& section) {
  return section.virtual_size == 0 ? section.raw_size : std::min(section.raw_size, section.virtual_size);
}

// The file bytes of [rva, rva + length) when one section holds them all.
std::optional<ByteView> AtRva(const Resources& pe, std::uint32_t rva, std::uint32_t length) {
  for (const Section& section : pe.sections) {
    const std::uint64_t start = section.virtual_address;
    if (rva < start || static_cast<std::uint64_t>(rva) + length > start + FileSpan(section)) continue;
    return pe.file.Part(static_cast<std::size_t>(section.raw_offset) + (rva - start), length);
  }
  return std::nullopt;
}

std::optional<std::vector<DirectoryEntry>> ReadDirectory(Resources& pe, std::uint32_t offset) {
  const ByteView& tree = pe.tree;
  const auto named = tree.U16(offset + 12);
  const auto numbered = tree.U16(offset + 14);
  if (!named || !numbered) return std::nullopt;
  const std::size_t count = std::size_t{*named} + *numbered;
  if (count > kMostEntries || count > pe.entries_left || !tree.Holds(offset + 16, count * 8)) return std::nullopt;
  pe.entries_left -= count;
  std::vector<DirectoryEntry> entries;
  for (std::size_t i = 0; i < count; ++i)
    entries.push_back({*tree.U32(offset + 16 + 8 * i), *tree.U32(offset + 20 + 8 * i)});
  return entries;
}

std::optional<std::vector<DirectoryEntry>> Subdirectory(Resources& pe, const DirectoryEntry& entry) {
  if ((entry.target & kHighBit) == 0) return std::nullopt;
  return ReadDirectory(pe, entry.target & ~kHighBit);
}

struct Resource {
  ByteView data;
  std::uint32_t language;
};

// The data of a name-level entry in `language`, or without it in the first
// language the file holds.
std::optional<Resource> ResourceData(Resources& pe, const DirectoryEntry& named,
                                     std::optional<std::uint32_t> language) {
  const auto languages = Subdirectory(pe, named);
  if (!languages || languages->empty()) return std::nullopt;
  auto chosen = languages->begin();
  if (language) {
    const auto same = std::find_if(languages->begin(), languages->end(),
                                   [&](const DirectoryEntry& entry) { return entry.name == *language; });
    if (same != languages->end()) chosen = same;
  }
  if ((chosen->target & kHighBit) != 0) return std::nullopt;
  const auto rva = pe.tree.U32(chosen->target);
  const auto size = pe.tree.U32(chosen->target + 4);
  if (!rva || !size) return std::nullopt;
  const auto data = AtRva(pe, *rva, *size);
  if (!data) return std::nullopt;
  return Resource{*data, chosen->name};
}

std::optional<std::vector<DirectoryEntry>> NamesOfType(Resources& pe, std::uint32_t type) {
  const auto types = ReadDirectory(pe, 0);
  if (!types) return std::nullopt;
  for (const DirectoryEntry& entry : *types) {
    if (entry.name == type) return Subdirectory(pe, entry);
  }
  return std::nullopt;
}

std::optional<Resources> OpenResources(ByteView file) {
  if (file.U16(0) != 0x5A4D) return std::nullopt;  // "MZ"
  const auto pe_offset = file.U32(0x3C);
  if (!pe_offset || file.U32(*pe_offset) != 0x00004550) return std::nullopt;  // "PE\0\0"
  const std::size_t coff = *pe_offset + 4;
  const auto section_count = file.U16(coff + 2);
  const auto optional_size = file.U16(coff + 16);
  const std::size_t optional = coff + 20;
  const auto magic = file.U16(optional);
  if (!section_count || !optional_size || !magic || (*magic != 0x10B && *magic != 0x20B)) return std::nullopt;
  const std::size_t directories = optional + (*magic == 0x10B ? 96 : 112);
  const auto directory_count = file.U32(directories - 4);
  if (!directory_count || *directory_count < 3 || directories + 3 * 8 > optional + *optional_size) return std::nullopt;
  const auto tree_rva = file.U32(directories + 2 * 8);
  const auto tree_size = file.U32(directories + 2 * 8 + 4);
  if (!tree_rva || !tree_size || *tree_rva == 0) return std::nullopt;

  Resources pe;
  pe.file = file;
  pe.tree_rva = *tree_rva;
  const std::size_t table = optional + *optional_size;
  if (!file.Holds(table, std::size_t{*section_count} * 40)) return std::nullopt;
  for (std::size_t i = 0; i < *section_count; ++i) {
    const std::size_t at = table + 40 * i;
    pe.sections.push_back({*file.U32(at + 12), *file.U32(at + 8), *file.U32(at + 16), *file.U32(at + 20)});
  }
  // The tree reaches to the end of the section that holds its start.
  for (const Section& section : pe.sections) {
    const std::uint64_t span = FileSpan(section);
    if (*tree_rva < section.virtual_address || *tree_rva - section.virtual_address >= span) continue;
    const std::uint64_t into = *tree_rva - section.virtual_address;
    if (auto tree =
            file.Part(static_cast<std::size_t>(section.raw_offset + into), static_cast<std::size_t>(span - into))) {
      pe.tree = *tree;
    }
    break;
  }
  if (pe.tree.size() == 0) return std::nullopt;
  pe.entries_left = pe.tree.size() / 8;
  return pe;
}

}  // namespace

// A member that the file holds in several languages is taken in the language
// of the group that names it, whose directory describes the images of that
// language; else in the first one. (Wine 8.0's menu builder, measured, goes
// by neither: it takes each member in the session's language where the file
// holds it, US English in the prefix measured, else in the first, so that a
// French group can show a German image of another size.)
std::vector<ByteView> ReadPeIconImages(ByteView file, std::int32_t index) {
  auto pe = OpenResources(file);
  if (!pe) return {};
  const auto groups = NamesOfType(*pe, kIconGroupType);
  const auto icons = NamesOfType(*pe, kIconType);
  if (!groups || !icons) return {};

  const DirectoryEntry* chosen = nullptr;
  if (index >= 0) {
    if (static_cast<std::size_t>(index) < groups->size()) chosen = &(*groups)[static_cast<std::size_t>(index)];
  } else {
    const std::int64_t id = -static_cast<std::int64_t>(index);
    if (id > 0xFFFF) return {};  // resource ids are 16 bits
    for (const DirectoryEntry& entry : *groups) {
      if (entry.name == id) chosen = &entry;
    }
  }
  if (chosen == nullptr) return {};
  const auto group = ResourceData(*pe, *chosen, std::nullopt);
  if (!group) return {};
  const ByteView& members = group->data;
  if (members.U16(0) != 0 || members.U16(2) != 1) return {};
  const auto count = members.U16(4);
  if (!count || !members.Holds(6, std::size_t{*count} * 14)) return {};

  std::map<std::uint32_t, const DirectoryEntry*> icon_of_id;
  for (const DirectoryEntry& entry : *icons) icon_of_id.emplace(entry.name, &entry);
  // A member named twice, or two members whose data is one, are read once: a
  // small group cannot make us decode one large image thousands of times.
  std::vector<ByteView> images;
  std::vector<bool> taken(65536);
  std::set<std::pair<const std::uint8_t*, std::size_t>> seen;
  for (std::size_t i = 0; i < *count; ++i) {
    const std::uint16_t id = *members.U16(6 + 14 * i + 12);
    if (taken[id]) continue;
    taken[id] = true;
    const auto icon = icon_of_id.find(id);
    if (icon == icon_of_id.end()) continue;
    const auto image = ResourceData(*pe, *icon->second, group->language);
    if (image && seen.emplace(image->data.data(), image->data.size()).second) images.push_back(image->data);
  }
  return images;
}

}  // namespace tavlek::menu::icons
