// The link target ID list: the target in the shell's namespace, a list of
// items each led by its own size, ended by a zero size.
#pragma once

#include <optional>
#include <string_view>

#include "lnk/bytes.h"

namespace tavlek::lnk {

// Reads the list size and the list after it. True when every item lies
// inside the list and the terminator is exactly its last two bytes; `items`
// then holds the list without its size. False (cursor not moved past the
// list) otherwise.
bool ReadIdList(ByteCursor& cursor, Bytes& items);

// The list for a drive path ("C:\APP\RUN.EXE"): My Computer, the volume, then
// one plain file-entry item per component (the last one a folder item when
// `target_is_folder` or the path ends in a backslash), names in the ANSI code
// page or, for a name the code page cannot hold, in UTF-16. No extension
// blocks. Without the size in front; nullopt for a path without a drive.
std::optional<Bytes> BuildIdList(std::u16string_view drive_path, bool target_is_folder);

// The drive path an ID list names, read as the shell reads a plain one: My
// Computer, a volume "X:", then file entries, each by the long name of its
// extension block when it has one, else by its own (ANSI or UTF-16) name.
// nullopt for any other list (a shell folder, an app, a URL) or an item
// that does not read whole.
std::optional<std::u16string> IdListPath(const Bytes& items);

}  // namespace tavlek::lnk
