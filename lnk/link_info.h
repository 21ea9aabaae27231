// The link info structure: the target as a local path on a volume, or as a
// network share with a path below it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "lnk/bytes.h"

namespace tavlek::lnk {

// Reads one link info. True when it passes every check (sizes inside the
// file, offsets inside the structure and past its header, every string ending
// inside its part, volume id and network link whole and inside); then `raw`
// holds the structure and `path` the target it names: local base path and
// suffix (the UTF-16 forms when present), or network name and suffix, or
// nothing. False (cursor not moved) otherwise.
bool ReadLinkInfo(ByteCursor& cursor, Bytes& raw, std::u16string& path);

// Link info naming `path` as a local path on a volume of `drive_type`, with
// serial 0, no label and an empty suffix. The path is stored in the ANSI code
// page, and in UTF-16 as well when the code page cannot hold it.
Bytes BuildLinkInfo(std::u16string_view path, std::uint32_t drive_type);

// Link info naming a UNC path (\\server\share\rest) as Windows stores one: a
// common network relative link with the share as its net name (a LAN
// Manager share, no device) and the rest as the common path suffix; in
// UTF-16 as well when the code page cannot hold the path. nullopt for a
// path that names no share.
std::optional<Bytes> BuildNetworkLinkInfo(std::u16string_view unc_path);

}  // namespace tavlek::lnk
