// Reading the images of one icon out of the two kinds of file that hold
// icons: an .ico file (an icon directory and its images), and a 32- or 64-bit
// PE file (.exe, .dll) with an icon group resource (RT_GROUP_ICON) whose
// members are RT_ICON resources. Every offset and size is checked against the
// file; a file that lies about them gives no images, never a read past its
// end. The images are returned as stored (a DIB or a PNG), for DecodeIcon.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "menu/icons/byte_view.h"

namespace tavlek::menu::icons {

// The images of an .ico file; none when it is not one.
std::vector<ByteView> ReadIcoImages(ByteView file);

// The images of the icon group that `index` chooses, as Windows reads it: 0
// or more is the position among the file's icon groups (named ones first,
// then by id, in the order of the resource directory), a negative index is
// the group's resource id. None when the file is no PE file, has no such
// group, or the group's members cannot be found.
std::vector<ByteView> ReadPeIconImages(ByteView file, std::int32_t index);

}  // namespace tavlek::menu::icons
