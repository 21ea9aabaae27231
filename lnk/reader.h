// Reading a shell link file, strictly: any size, count or offset that runs
// past the end of the file or of its structure, a wrong header, a string over
// the limits, or stray bytes at the end refuse the whole file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

#include "lnk/link.h"

namespace tavlek::lnk {

// The link held in `size` bytes at `data`; nullopt when they are no valid
// link. Strings come in UTF-16 or the ANSI code page, as the file says; each
// ends at its first NUL (one writer counts a NUL into every string).
std::optional<LinkData> ReadLink(const std::uint8_t* data, std::size_t size);

}  // namespace tavlek::lnk
