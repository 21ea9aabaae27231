/*
 * Turns a LinkData into the bytes of a link file, front to back in one buffer. WriteLink lets
 * AppendHeader put down the header with the flags from FlagsToWrite, then appends the parts in
 * their fixed order. LayoutFlags tests the same conditions that WriteLink uses to write or skip a
 * part, so the two must change together.
 */
#include "lnk/writer.h"

namespace tavlek::lnk {
namespace {

// The most a 16-bit size field can say; 0x10000 cast down would be written as 0.
constexpr std::size_t kMaxCount16 = 0xFFFF;

std::uint32_t LayoutFlags(const LinkData& link) {
  std::uint32_t flags = kIsUnicode;
  if (link.id_list) flags |= kHasIdList;
  if (link.link_info) flags |= kHasLinkInfo;
  for (int i = 0; i < kStringFieldCount; ++i) {
    // Bit i belongs to string i, so kStringFlags must keep the order of link.strings.
    if (!link.strings[i].empty()) flags |= kStringFlags[i];
  }
  return flags;
}

bool HasBlock(const LinkData& link, std::uint32_t signature) {
  for (const ExtraBlock& block : link.extra_blocks) {
    if (block.signature == signature) return true;
  }
  return false;
}

// The flags that announce a block go when the block is not there.
std::uint32_t BlockFlags(const LinkData& link) {
  // Held layout bits go because FlagsToWrite ORs in fresh ones; a stale bit would announce a part
  // that is not written.
  std::uint32_t flags = link.flags & ~kLayoutFlags;
  if (!HasBlock(link, kEnvironmentBlock)) flags &= ~(kHasExpString | kPreferEnvironmentPath);
  if (!HasBlock(link, kDarwinBlock)) flags &= ~kHasDarwinId;
  if (!HasBlock(link, kIconEnvironmentBlock)) flags &= ~kHasExpIcon;
  if (!HasBlock(link, kShimBlock)) flags &= ~kRunWithShimLayer;
  return flags;
}

void AppendHeader(Bytes& out, const LinkData& link) {
  Append32(out, kHeaderSize);
  AppendBytes(out, kLinkClassId, sizeof kLinkClassId);
  Append32(out, FlagsToWrite(link));
  Append32(out, link.file_attributes);
  Append64(out, link.creation_time);
  Append64(out, link.access_time);
  Append64(out, link.write_time);
  Append32(out, link.file_size);
  Append32(out, static_cast<std::uint32_t>(link.icon_index));
  Append32(out, link.show_command);
  Append16(out, link.hotkey);
  // Counted from the start of `out`, so the buffer must be empty when AppendHeader is called.
  out.resize(kHeaderSize, 0);  // reserved
}

}  // namespace

std::uint32_t FlagsToWrite(const LinkData& link) {
  return BlockFlags(link) | LayoutFlags(link);
}

std::optional<Bytes> WriteLink(const LinkData& link) {
  Bytes out;
  out.reserve(1024);  // most links fit: one allocation
  AppendHeader(out, link);
  if (link.id_list) {
    if (link.id_list->size() > kMaxCount16) return std::nullopt;
    Append16(out, static_cast<std::uint16_t>(link.id_list->size()));
    AppendBytes(out, link.id_list->data(), link.id_list->size());
  }
  if (link.link_info) AppendBytes(out, link.link_info->data(), link.link_info->size());
  for (const std::u16string& text : link.strings) {
    if (text.empty()) continue;
    if (text.size() > kMaxCount16) return std::nullopt;
    // The count is in UTF-16 units, not bytes: "abc" gets 3.
    Append16(out, static_cast<std::uint16_t>(text.size()));
    AppendUtf16(out, text);
  }
  for (const ExtraBlock& block : link.extra_blocks) AppendBytes(out, block.bytes.data(), block.bytes.size());
  Append32(out, 0);  // terminal block
  return out;
}

}  // namespace tavlek::lnk
