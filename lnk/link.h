// The content of one shell link, as the native link object holds it between
// Load, the setters and Save. What the object does not interpret (ID list and
// link info as stored, the relative path, extra data blocks, flag bits) is
// kept byte for byte, so that a rewrite carries it over.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lnk/bytes.h"
#include "lnk/format.h"

namespace tavlek::lnk {

struct ExtraBlock {
  std::uint32_t signature = 0;
  Bytes bytes;  // the whole block, its size and signature included

  bool operator==(const ExtraBlock& other) const { return signature == other.signature && bytes == other.bytes; }
  bool operator!=(const ExtraBlock& other) const { return !(*this == other); }
};

struct LinkData {
  std::uint32_t flags = 0;  // as read; the layout bits are worked out again when written
  std::uint32_t file_attributes = 0;
  std::uint64_t creation_time = 0;
  std::uint64_t access_time = 0;
  std::uint64_t write_time = 0;
  std::uint32_t file_size = 0;
  std::int32_t icon_index = 0;
  std::uint32_t show_command = 1;  // SW_SHOWNORMAL
  std::uint16_t hotkey = 0;
  std::optional<Bytes> id_list;                           // the items and the terminator, without the size in front
  std::optional<Bytes> link_info;                         // the whole structure
  std::u16string target_path;                             // as link info names it, or as set
  std::array<std::u16string, kStringFieldCount> strings;  // in file order; empty = absent
  std::vector<ExtraBlock> extra_blocks;                   // in file order

  std::u16string& text(StringField field) { return strings[static_cast<int>(field)]; }
  const std::u16string& text(StringField field) const { return strings[static_cast<int>(field)]; }

  // Every field, the kept bytes included: two equal values write the same file.
  bool operator==(const LinkData& other) const;
  bool operator!=(const LinkData& other) const { return !(*this == other); }
};

// A new target with its freshly built ID list and link info (either may be
// absent). The rest of the link that still describes the old target goes:
// the target's attributes, times and size, the relative path, and the blocks
// that name it another way (environment path, installer id, link tracking,
// special and known folder, alternate ID list) with their flags, and the
// flags that preferred them.
void Retarget(LinkData& link, std::u16string path, std::optional<Bytes> id_list, std::optional<Bytes> link_info);

// A new target held only in an environment block (a path with %VARIABLE%s):
// Retarget without ID list and link info, then the block and the flags that
// say to use it.
void RetargetToEnvironment(LinkData& link, ExtraBlock environment);

// A new icon file; an icon environment block names the old one, so it goes.
void ChangeIconFile(LinkData& link, std::u16string icon_file);

}  // namespace tavlek::lnk
