// The file work of the desktop menu, on Linux paths. A file is written beside
// its place and renamed over it, or where nothing is written unnamed and then
// named, so a reader sees the old file or the new one, never a part; the
// folders on the way are made. Failures are results with the reason.
#pragma once

#include <sys/types.h>

#include <ctime>
#include <optional>
#include <string>
#include <vector>

namespace tavlek::menu {

// One version of a file, what tells it from another without reading it;
// `settled` when it had last changed well before it was read (by the
// coarsest clock of a file system, two seconds): a later change then shows
// in its change time, so that the same version found again proves the same bytes.
struct FileVersion {
  dev_t device = 0;
  ino_t inode = 0;
  off_t size = 0;
  timespec modified{};
  timespec changed{};
  bool settled = false;
};
// Whether `path` is still (one lstat) the settled version read.
bool StillAsRead(const std::string& path, const FileVersion& version);

// A whole regular file of at most `limit` bytes; nullopt for anything else
// (missing, a folder, a link, larger). A file that is there but cannot be
// read is no "nothing there": `why`, when given, says so; `missing`, when
// given, says whether nothing at all is at `path` (it or a folder on the way);
// `version`, when given, gets the version read.
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t limit = 16u << 20,
                                           std::string* why = nullptr, bool* missing = nullptr,
                                           FileVersion* version = nullptr);

bool WriteFileAtomically(const std::string& path, const std::string& bytes, std::string* why);
// Writes a file where nothing is, whole or not at all, with one name and no
// temporary: written unnamed, then named (O_TMPFILE, linkat), which fails
// while anything holds the name. kThere: something does, nothing is written;
// kUnsupported: the file system makes no unnamed files, WriteFileAtomically serves.
enum class NewFile { kWritten, kThere, kUnsupported, kFailed };
NewFile WriteNewFile(const std::string& path, const std::string& bytes, std::string* why);
// The temporaries WriteFileAtomically makes directly in `folder`, sorted; and
// whether the process that made one is gone (it holds a lock while it writes).
bool IsTemporaryName(const std::string& name);
std::vector<std::string> TemporariesIn(const std::string& folder);
bool WriterIsGone(const std::string& temporary);
// Removes a file or a link itself; a missing one is no failure.
bool RemoveFile(const std::string& path, std::string* why);
// Removes the empty folders from `folder` up to, not including, `stop`.
void RemoveEmptyFoldersUpTo(std::string folder, const std::string& stop);

// The regular files below `root` whose names end in `suffix`, links never
// followed, sorted; none when `root` is missing. A folder that cannot be
// read adds its reason to `failures`, when given.
std::vector<std::string> FilesBelow(const std::string& root, const std::string& suffix,
                                    std::vector<std::string>* failures = nullptr);

std::string ParentOf(const std::string& path);
std::string FileNameOf(const std::string& path);

}  // namespace tavlek::menu
