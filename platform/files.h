// File-system services, with Windows paths. The posix backend maps them into a
// Wine prefix (see prefix/drive_mapping.h).
#pragma once

#include <vector>

namespace tavlek::platform {

// Writes the Windows directory ("C:\windows") without a final backslash.
// Returns its length, or the size needed (terminator included) when it does
// not fit in `capacity` bytes, or 0 on failure: the same as the system service.
unsigned WindowsDirectory(char* out, unsigned capacity);
// Non-zero when the file was deleted.
int RemoveFile(const char* path);
// True when at least one file matches the path (a name or a wildcard pattern).
bool AnyFileMatches(const char* path);

// The whole content of an existing file. False, with `content` empty, when it
// cannot be opened or read (or memory for it cannot be had).
bool ReadWholeFile(const char* path, std::vector<unsigned char>* content);
// Creates the file, or empties an existing one, and writes exactly `content`.
// False when it cannot be written; a partly written file may then remain.
// The posix backend replaces a file whole (platform/posix/link_file.h) and
// writes a new one in place only where that way fails.
bool WriteWholeFile(const char* path, const std::vector<unsigned char>& content);

}  // namespace tavlek::platform
