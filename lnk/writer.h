// Writing a shell link file: the header with the flags for exactly what
// follows, the ID list and link info as held, the non-empty strings in UTF-16
// without terminators, the extra blocks as held, and a terminal block.
#pragma once

#include <optional>

#include "lnk/link.h"

namespace tavlek::lnk {

// The header flags the file gets: the layout bits for exactly what follows,
// the others as held, less those that announce a block the link lacks
// (environment, installer id, icon environment, shim).
std::uint32_t FlagsToWrite(const LinkData& link);

// The file's bytes; nullopt when a part is too long for its size field.
std::optional<Bytes> WriteLink(const LinkData& link);

}  // namespace tavlek::lnk
