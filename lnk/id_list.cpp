/*
 * Checks and copies a link's target ID list, and builds one from a drive path. In both directions
 * the bytes exclude the list's leading size field: they are a chain of items, each opening with
 * its own 16-bit size, closed by a zero size. Building puts My Computer first, then the drive,
 * then a file entry per path component.
 */
#include "lnk/id_list.h"

#include <string>
#include <vector>

#include "lnk/format.h"
#include "lnk/target_path.h"
#include "prefix/code_page.h"

namespace tavlek::lnk {
namespace {

void AppendVolumeItem(Bytes& out, char16_t drive_letter) {
  const std::size_t start = out.size();
  Append16(out, kVolumeItemSize);
  out.push_back(kVolumeItemType);
  const char letter = static_cast<char>(drive_letter >= u'a' ? drive_letter - (u'a' - u'A') : drive_letter);
  out.insert(out.end(), {static_cast<std::uint8_t>(letter), ':', '\\'});
  // Six bytes are written so far; zeros fill the item up to its fixed 25.
  out.resize(start + kVolumeItemSize, 0);
}

// size, type, a zero byte, file size, FAT date and time, attributes, the name
// with its terminator, padding to an even length, and a zero extension offset.
void AppendFileEntryItem(Bytes& out, std::u16string_view name, bool folder) {
  const std::size_t start = out.size();
  const bool ansi_name = prefix::FitsCodePage(name);
  Append16(out, 0);  // the size, known at the end
  std::uint8_t type = folder ? kFolderItemType : kFileItemType;
  if (!ansi_name) type |= kUnicodeNameItemBit;
  out.push_back(type);
  out.push_back(0);
  Append32(out, 0);  // file size
  Append32(out, 0);  // modification date and time
  Append16(out, folder ? kFolderAttributes : kArchiveAttributes);
  if (ansi_name && prefix::IsAscii(name)) {
    out.insert(out.end(), name.begin(), name.end());  // its ANSI form, a byte a unit
    out.push_back(0);
  } else if (ansi_name) {
    AppendAnsiTerminated(out, prefix::Utf16ToAnsi(name));
  } else {
    AppendUtf16(out, std::u16string(name));
    Append16(out, 0);
  }
  // Parity counts from the item's start, since the list before it may have odd length (20 + 25 =
  // 45). The name "ab" gives 14 + 3 = 17, padded to 18, and 20 with the offset below.
  if ((out.size() - start) % 2 != 0) out.push_back(0);
  Append16(out, 0);  // no extension block
  const std::size_t size = out.size() - start;
  // A size above 0xFFFF would be cut here, but BuildIdList then refuses the whole list.
  out[start] = static_cast<std::uint8_t>(size);
  out[start + 1] = static_cast<std::uint8_t>(size >> 8);
}

}  // namespace

bool ReadIdList(ByteCursor& cursor, Bytes& items) {
  // Reading goes through a copy, so a refused list leaves the caller's cursor unmoved.
  ByteCursor probe = cursor;
  std::uint16_t size = 0;
  if (!probe.Read16(size) || !probe.Has(size)) return false;
  ByteCursor window(probe.here(), size);
  for (;;) {
    std::uint16_t item_size = 0;
    if (!window.Read16(item_size)) return false;
    if (item_size == 0) {
      // The zero size must be the window's last two bytes.
      if (window.left() != 0) return false;
      break;
    }
    // An item's size counts its own two bytes; a size of 1 would make the subtraction wrap.
    if (item_size < 2 || !window.Skip(item_size - 2u)) return false;
  }
  if (!probe.ReadBytes(size, items)) return false;
  cursor = probe;
  return true;
}

std::optional<Bytes> BuildIdList(std::u16string_view drive_path, bool target_is_folder) {
  if (!IsDrivePath(drive_path)) return std::nullopt;
  Bytes list(std::begin(kMyComputerItem), std::end(kMyComputerItem));
  AppendVolumeItem(list, drive_path[0]);
  const std::vector<std::u16string_view> components = PathComponents(drive_path);
  list.reserve(list.size() + 24 * components.size() + drive_path.size() + 2);
  // A trailing separator also marks the last component as a folder.
  target_is_folder = target_is_folder || drive_path.back() == u'\\' || drive_path.back() == u'/';
  for (std::size_t i = 0; i < components.size(); ++i) {
    const bool last = i + 1 == components.size();
    AppendFileEntryItem(list, components[i], !last || target_is_folder);
  }
  Append16(list, 0);
  if (list.size() > 0xFFFF) return std::nullopt;
  return list;
}

}  // namespace tavlek::lnk
