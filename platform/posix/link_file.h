// The files of the native link object: a Windows path in UTF-16 mapped into
// the prefix, a whole file read, a file replaced atomically. Results are the
// COM results that the system object gives for the same failures.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <string>

#include "lnk/bytes.h"
#include "platform/shell_link.h"
#include "platform/text.h"
#include "prefix/drive_mapping.h"

namespace tavlek::platform::posix {

inline constexpr ComResult kInvalidName = static_cast<ComResult>(0x8007007B);  // ERROR_INVALID_NAME
inline constexpr ComResult kDiskFull = static_cast<ComResult>(0x80070070);     // ERROR_DISK_FULL

// The Linux path of a zero-terminated UTF-16 Windows path. kOk and `host`
// set; kInvalidArgument for no path or one the ANSI code page cannot hold,
// kInvalidName for characters that Windows file names cannot have,
// kPathNotFound for a path on no drive of the prefix.
ComResult HostPathOf(const WideChar* path, std::string& host);
// The same for a save, with what the mapping learned of the file.
ComResult HostPathForSave(const WideChar* path, prefix::HostPath& host);

// A path that ends in a backslash names no file: the system object calls it
// an invalid name (and its Load a missing file when there is none).
bool EndsInSeparator(const WideChar* path);

// The whole file. kFileNotFound / kPathNotFound when it or its folder is
// missing, kAccessDenied for a folder or an unreadable file, kFail for a file
// over `limit` bytes.
ComResult ReadWholeFile(const std::string& host, std::size_t limit, lnk::Bytes& out);

// The system calls of a save that some file systems lack or fail, for tests
// that stand for such a file system. open_unnamed opens a new file without a
// name in the folder (O_TMPFILE); rename is renameat.
struct SaveSystemCalls {
  int (*open_unnamed)(int folder, const char* path, mode_t mode);
  int (*rename)(int from_folder, const char* from, int to_folder, const char* to);
};
extern SaveSystemCalls save_system_calls;

// Replaces (or creates) the file with `bytes`: written in full to a new file
// beside it, then renamed over it, so that the old file stays as it was
// unless the new one is complete (a new name: the file is written unnamed
// and then linked, where the file system can). A symbolic link of that name is replaced
// itself, never written through. kPathNotFound when the folder is missing,
// kAccessDenied for a folder or a read-only file, kDiskFull when the bytes do
// not fit; no temporary file is left behind.
ComResult ReplaceFileAtomically(const std::string& host, const lnk::Bytes& bytes);
// The same, asking the file system only what the mapping did not learn.
ComResult ReplaceFileAtomically(const prefix::HostPath& host, const lnk::Bytes& bytes);

// Creates a file where nothing stands, writing it in place: no rename and no
// link, for putting back a file just removed where a save's own way failed.
// A file not written whole is removed again. False on any failure.
bool CreateFileInPlace(const std::string& host, const lnk::Bytes& bytes);

}  // namespace tavlek::platform::posix
