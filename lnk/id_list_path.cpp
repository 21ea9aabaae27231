/*
 * Turns a stored item list back into a drive path, and gives up with nullopt at the first thing
 * that is not a plain drive path. The list is first cut into items, which are pointers into the
 * caller's bytes with a length, so the list must stay alive and unchanged during the call. The
 * first item must be My Computer and the second a drive volume; the remaining ones add one path
 * component each. A component's name comes from the item's extension block, or from the item's own
 * name field if no long name can be read there.
 */
#include <cstring>
#include <string>
#include <vector>

#include "lnk/format.h"
#include "lnk/id_list.h"
#include "prefix/code_page.h"

namespace tavlek::lnk {
namespace {

using Item = std::pair<const std::uint8_t*, std::size_t>;

// The items up to the terminator; nullopt when one runs past the list or
// the terminator is missing.
std::optional<std::vector<Item>> Items(const Bytes& list) {
  // An item's size counts its own two bytes. With a size of 20, the cursor already stands 2 bytes
  // in, so 18 more must be there, and the item is recorded from 2 bytes back with length 20.
  std::vector<Item> items;
  ByteCursor cursor(list.data(), list.size());
  std::uint16_t size = 0;
  while (cursor.Read16(size)) {
    if (size == 0) return items;
    // A size of 1 has to be refused before the subtraction, since size - 2u is unsigned and would
    // wrap to a huge number.
    if (size < 2 || !cursor.Has(size - 2u)) return std::nullopt;
    items.emplace_back(cursor.here() - 2, size);
    cursor.Skip(size - 2u);
  }
  return std::nullopt;
}

// The UTF-16 text from `offset` to its NUL inside the item.
std::optional<std::u16string> Utf16At(const Item& item, std::size_t offset) {
  std::u16string text;
  // A lone last byte is not read as half a unit, and text that reaches the item's end without a
  // NUL counts as unreadable, not as cut short.
  for (std::size_t at = offset; at + 2 <= item.second; at += 2) {
    const auto unit = static_cast<char16_t>(item.first[at] | item.first[at + 1] << 8);
    if (unit == 0) return text;
    text.push_back(unit);
  }
  return std::nullopt;
}

// The item's last two bytes give the offset at which its extension block starts. Nullopt means
// only that there is no usable long name here; the caller then tries OwnName.
std::optional<std::u16string> LongName(const Item& item) {
  if (item.second < kFileEntryNameOffset + 2) return std::nullopt;
  const std::size_t start = item.first[item.second - 2] | item.first[item.second - 1] << 8;
  if (start < kFileEntryNameOffset || start + kExtensionFixedSize > item.second) return std::nullopt;
  ByteCursor extension(item.first + start, item.second - start);
  std::uint32_t signature = 0;
  std::uint16_t version = 0;
  if (!extension.Peek32At(kExtensionSignatureOffset, signature) || signature != kFileEntryExtensionSignature) {
    return std::nullopt;
  }
  version = static_cast<std::uint16_t>(item.first[start + kExtensionVersionOffset] |
                                       item.first[start + kExtensionVersionOffset + 1] << 8);
  if (version < 3) return std::nullopt;
  // The fields before the name grow with the version: versions 3 to 6 add none of the three sizes
  // below, 7 adds the first, 8 adds two and 9 adds all three. The sum is not checked here because
  // Utf16At refuses an offset beyond the item.
  std::size_t name = start + kExtensionFixedSize + kExtensionLongSizeField;
  if (version >= 7) name += kExtensionNtfsFieldsSize;
  if (version >= 9) name += kExtensionVersion9Field;
  if (version >= 8) name += kExtensionVersion8Field;
  return Utf16At(item, name);
}

// The item must be at least kFileEntryNameOffset bytes long, or the length given to memchr would
// wrap; IdListPath checks this before the call.
std::optional<std::u16string> OwnName(const Item& item) {
  if ((item.first[kItemTypeOffset] & kUnicodeNameItemBit) != 0) return Utf16At(item, kFileEntryNameOffset);
  const auto* start = item.first + kFileEntryNameOffset;
  const auto* end = static_cast<const std::uint8_t*>(std::memchr(start, 0, item.second - kFileEntryNameOffset));
  if (end == nullptr) return std::nullopt;
  return prefix::AnsiToUtf16(std::string(reinterpret_cast<const char*>(start), end - start));
}

bool IsDriveVolume(const Item& item) {
  if (item.second < kVolumeItemNameOffset + 3) return false;
  const std::uint8_t type = item.first[kItemTypeOffset];
  const std::uint8_t* name = item.first + kVolumeItemNameOffset;
  const bool letter = (name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z');
  return (type & kVolumeItemTypeMask) == 0x20 && type != kShellFolderItemType && letter && name[1] == ':' &&
         name[2] == '\\';
}

}  // namespace

std::optional<std::u16string> IdListPath(const Bytes& list) {
  const auto read = Items(list);
  if (!read || read->size() < 2) return std::nullopt;
  const std::vector<Item>& items = *read;
  const Item& root = items[0];
  // The size is compared first so that the later compares stay inside the item. Of bytes 2 and 3,
  // only the one at kItemTypeOffset is compared.
  if (root.second != sizeof kMyComputerItem || std::memcmp(root.first, kMyComputerItem, 2) != 0 ||
      root.first[kItemTypeOffset] != kMyComputerItem[kItemTypeOffset] ||
      std::memcmp(root.first + 4, kMyComputerItem + 4, sizeof kMyComputerItem - 4) != 0 || !IsDriveVolume(items[1])) {
    return std::nullopt;
  }
  std::u16string path{static_cast<char16_t>(items[1].first[kVolumeItemNameOffset]), u':'};
  for (std::size_t i = 2; i < items.size(); ++i) {
    const Item& item = items[i];
    if (item.second < kFileEntryNameOffset + 2 || (item.first[kItemTypeOffset] & kFileEntryTypeMask) != 0x30) {
      return std::nullopt;
    }
    auto name = LongName(item);
    if (!name) name = OwnName(item);
    // A long name that reads as empty ends here and does not fall back to OwnName. A backslash
    // inside a name would turn one item into two components of the path.
    if (!name || name->empty() || name->find(u'\\') != std::u16string::npos) return std::nullopt;
    path += u'\\';
    path += *name;
  }
  // A list of only root and volume has given "C:" so far and becomes "C:\"; with more items, each
  // brought its own backslash, as in "C:" then "\APP" then "\RUN.EXE".
  if (items.size() == 2) path += u'\\';
  return path;
}

}  // namespace tavlek::lnk
