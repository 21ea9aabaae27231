/*
 * Parses a whole shell link file from memory into a LinkData, or returns nullopt as soon as one
 * part fails its checks. One cursor runs through the parts in their fixed order: header, ID list,
 * link info, strings, extra blocks. The header's flags say which of the optional parts are there,
 * so it must be read first, and each part must leave the cursor exactly at its end for the next
 * one to be found.
 */
#include "lnk/reader.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "lnk/id_list.h"
#include "lnk/link_info.h"
#include "prefix/code_page.h"

namespace tavlek::lnk {
namespace {

bool ReadHeader(ByteCursor& cursor, LinkData& link) {
  std::uint32_t header_size = 0;
  // Asking for the whole header at once is what lets the reads below go without checks of their
  // own.
  if (!cursor.Has(kHeaderSize) || !cursor.Read32(header_size) || header_size != kHeaderSize) return false;
  if (std::memcmp(cursor.here(), kLinkClassId, sizeof kLinkClassId) != 0) return false;
  cursor.Skip(sizeof kLinkClassId);
  std::uint32_t icon_index = 0;
  cursor.Read32(link.flags);
  cursor.Read32(link.file_attributes);
  cursor.Read64(link.creation_time);
  cursor.Read64(link.access_time);
  cursor.Read64(link.write_time);
  cursor.Read32(link.file_size);
  cursor.Read32(icon_index);
  cursor.Read32(link.show_command);
  cursor.Read16(link.hotkey);
  link.icon_index = static_cast<std::int32_t>(icon_index);
  // position() counts from the start of the data, which is also where the header starts, so the
  // difference is what remains of the header.
  return cursor.Skip(kHeaderSize - cursor.position());  // the reserved fields
}

// UTF-16 with unpaired surrogates replaced, up to the first NUL.
std::u16string DecodeUtf16(const std::uint8_t* bytes, std::size_t count) {
  std::u16string text;
  for (std::size_t i = 0; i < count; ++i) {
    const auto unit = static_cast<char16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
    if (unit == 0) break;
    text.push_back(unit);
  }
  // Runs after the cut at the NUL, so a high surrogate right before the NUL counts as unpaired.
  // The pair D83D DE00 is kept, with the extra ++i stepping over its second half; D83D alone
  // becomes FFFD.
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool high = text[i] >= 0xD800 && text[i] <= 0xDBFF;
    const bool low_next = i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (high && low_next) {
      ++i;
    } else if (text[i] >= 0xD800 && text[i] <= 0xDFFF) {
      text[i] = 0xFFFD;
    }
  }
  return text;
}

bool ReadCountedString(ByteCursor& cursor, bool unicode, std::size_t limit, std::u16string& text) {
  std::uint16_t count = 0;
  if (!cursor.Read16(count)) return false;
  // The count is in characters, not bytes: 3 means 6 bytes in UTF-16 and 3 in the ANSI code page.
  const std::size_t bytes = unicode ? 2u * count : count;
  if (!cursor.Has(bytes)) return false;
  if (unicode) {
    text = DecodeUtf16(cursor.here(), count);
  } else {
    const auto* start = reinterpret_cast<const char*>(cursor.here());
    text = prefix::AnsiToUtf16(std::string(start, std::find(start, start + bytes, '\0')));
  }
  // Skips the full stored length even when a NUL ended the text early, or the next string would be
  // read from the wrong place. The limit then applies to the decoded text.
  cursor.Skip(bytes);
  return text.size() <= limit;
}

bool ReadStrings(ByteCursor& cursor, LinkData& link) {
  const bool unicode = (link.flags & kIsUnicode) != 0;
  for (int i = 0; i < kStringFieldCount; ++i) {
    // Stored strings carry no mark of which field they are; only the flags and the fixed order
    // tell. An absent field takes no bytes at all, not even a count.
    if ((link.flags & kStringFlags[i]) == 0) continue;
    const auto field = static_cast<StringField>(i);
    const bool text_like = field == StringField::kName || field == StringField::kArguments;
    if (!ReadCountedString(cursor, unicode, text_like ? kMaxTextCharacters : kMaxPathCharacters, link.text(field))) {
      return false;
    }
  }
  return true;
}

// The blocks whose size is fixed, or has a floor.
bool BlockSizeFits(std::uint32_t signature, std::uint32_t size) {
  // Signatures not listed here pass with whatever size they have, so that unknown blocks are kept.
  switch (signature) {
    case kEnvironmentBlock:
    case kDarwinBlock:
    case kIconEnvironmentBlock: return size == 0x314;
    case kConsoleBlock: return size == 0xCC;
    case kTrackerBlock: return size == 0x60;
    case kConsoleCodePageBlock: return size == 0x0C;
    case kSpecialFolderBlock: return size == 0x10;
    case kKnownFolderBlock: return size == 0x1C;
    case kShimBlock: return size >= 0x88;
    case kPropertyStoreBlock: return size >= 0x0C;
    case kAlternateIdListBlock: return size >= 0x0A;
    default: return true;
  }
}

// Blocks up to the terminal block (what follows it is ignored) or to the
// very end of the file; 1 to 3 bytes left over refuse the file.
bool ReadExtraBlocks(ByteCursor& cursor, LinkData& link) {
  while (cursor.left() > 0) {
    std::uint32_t size = 0;
    std::uint32_t signature = 0;
    if (!cursor.Peek32At(cursor.position(), size)) return false;
    // Must come before the check against kBlockHeaderSize, which would otherwise refuse the
    // terminal block as too small.
    if (size < kTerminalBlockBelow) return true;
    if (size < kBlockHeaderSize || size > cursor.left()) return false;
    // The result needs no check, as the block is known to hold its header and to lie inside the
    // data. Peeking leaves the cursor at the block's start, so that ReadBytes copies size and
    // signature too.
    cursor.Peek32At(cursor.position() + 4, signature);
    if (!BlockSizeFits(signature, size)) return false;
    ExtraBlock block;
    block.signature = signature;
    cursor.ReadBytes(size, block.bytes);
    link.extra_blocks.push_back(std::move(block));
  }
  return true;
}

}  // namespace

std::optional<LinkData> ReadLink(const std::uint8_t* data, std::size_t size) {
  if (size > kMaxFileSize) return std::nullopt;
  ByteCursor cursor(data, size);
  LinkData link;
  if (!ReadHeader(cursor, link)) return std::nullopt;
  if ((link.flags & kHasIdList) != 0) {
    Bytes items;
    if (!ReadIdList(cursor, items)) return std::nullopt;
    link.id_list = std::move(items);
  }
  if ((link.flags & kHasLinkInfo) != 0) {
    Bytes info;
    // Writes straight into link.target_path; on failure the whole link is dropped, so nothing half
    // read gets out. Without link info the path stays empty.
    if (!ReadLinkInfo(cursor, info, link.target_path)) return std::nullopt;
    if (link.target_path.size() > kMaxPathCharacters) return std::nullopt;
    link.link_info = std::move(info);
  }
  // The || keeps the order: the extra blocks can be found only once the strings have been read.
  if (!ReadStrings(cursor, link) || !ReadExtraBlocks(cursor, link)) return std::nullopt;
  return link;
}

}  // namespace tavlek::lnk
