/*
 * Builds the table of C callbacks through which the library reaches files, folder listings, string
 * lists and path text. Callbacks that touch the disk first map their Windows path with ToHostPath
 * and report failure when there is no mapping; the path-text ones work on the string alone.
 * Listings and string lists are heap objects passed around as integer handles, so each needs one
 * call to its own close or destroy function and must not be used afterwards.
 */
#include "bench/file_system_host.h"

#include <dirent.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/posix/code_page.h"
#include "platform/posix/wine_paths.h"

namespace tavlek::bench {
namespace {

using platform::posix::ToHostPath;

// Never reset, so the events of one stretch of work are the difference between two readings.
long events_recorded = 0;
std::map<std::int32_t, std::int32_t> host_options;

// Copies `text` into `out` of `capacity` bytes, cut to fit.
void CopyCut(char* out, std::size_t capacity, const char* text) { std::snprintf(out, capacity, "%s", text); }

bool IsDirectory(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// mkdir -p: the group folder may be nested.
bool MakeFolders(const std::string& path) {
  if (IsDirectory(path)) return true;
  // For /a/b/c this makes /a and /a/b. The results are ignored because mkdir also fails on parents
  // that exist; the last call below shows whether the chain is complete.
  for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    ::mkdir(path.substr(0, slash).c_str(), 0777);
  }
  return ::mkdir(path.c_str(), 0777) == 0 || IsDirectory(path);
}

// Listings: kind 4 yields folders only; "*.*" matches every name, as it does
// on Windows.
struct Listing {
  DIR* directory;
  // Belongs to directory and is closed with it, so it must not be closed separately.
  int fd;
  std::string mask;
  bool folders_only;
};

bool Matches(const Listing& listing, const dirent& entry) {
  if (listing.folders_only) {
    bool folder = entry.d_type == DT_DIR;
    if (entry.d_type == DT_UNKNOWN) {
      struct stat info;
      folder = ::fstatat(listing.fd, entry.d_name, &info, 0) == 0 && S_ISDIR(info.st_mode);
    }
    if (!folder) return false;
  }
  // fnmatch would demand a dot for "*.*" and miss a name such as README. Case is ignored, as on
  // Windows.
  return listing.mask == "*.*" || listing.mask == "*" ||
         ::fnmatch(listing.mask.c_str(), entry.d_name, FNM_CASEFOLD) == 0;
}

// Reads on from where the last call stopped and returns null at the end. The dot entries are not
// filtered out, and entry must hold TAVLEK_LISTING_BUFFER bytes.
const char* NextMatch(Listing* listing, char* entry) {
  while (const dirent* found = ::readdir(listing->directory)) {
    if (!Matches(*listing, *found)) continue;
    CopyCut(entry, TAVLEK_LISTING_BUFFER, platform::posix::Utf8ToAnsi(found->d_name).c_str());
    return entry;
  }
  return nullptr;
}

// Splits at the last backslash: C:\Apps\*.lnk lists C:\Apps with the mask *.lnk. A pattern without
// a backslash, an unmapped folder or one that cannot be opened gives 0.
TavlekHandle TAVLEK_CALL ListingOpen(TavlekHandle, const char* pattern, int32_t kind) {
  const char* backslash = std::strrchr(pattern, '\\');
  if (backslash == nullptr) return 0;
  const auto folder = ToHostPath(std::string(pattern, backslash));
  if (!folder) return 0;
  DIR* directory = ::opendir(folder->c_str());
  if (directory == nullptr) return 0;
  auto* listing = new Listing{directory, ::dirfd(directory), platform::posix::AnsiToUtf8(backslash + 1), kind == 4};
  return reinterpret_cast<TavlekHandle>(listing);
}
int32_t TAVLEK_CALL ListingClose(TavlekHandle handle) {
  auto* listing = reinterpret_cast<Listing*>(handle);
  ::closedir(listing->directory);
  delete listing;
  return 1;
}
const char* TAVLEK_CALL ListingFirst(TavlekHandle handle, char* entry) {
  auto* listing = reinterpret_cast<Listing*>(handle);
  ::rewinddir(listing->directory);
  return NextMatch(listing, entry);
}
const char* TAVLEK_CALL ListingNext(TavlekHandle handle, char* entry) {
  return NextMatch(reinterpret_cast<Listing*>(handle), entry);
}

struct StringList {
  std::vector<std::string> entries;
  std::size_t current = 0;
};
StringList& List(TavlekHandle handle) { return *reinterpret_cast<StringList*>(handle); }

TavlekHandle TAVLEK_CALL StringListCreate(int32_t) { return reinterpret_cast<TavlekHandle>(new StringList); }
const char* TAVLEK_CALL StringListCurrent(TavlekHandle handle) {
  const StringList& list = List(handle);
  // The pointer refers to the list's own string, so an append or destroy can invalidate it.
  return list.current < list.entries.size() ? list.entries[list.current].c_str() : "";
}
int32_t TAVLEK_CALL StringListDestroy(TavlekHandle handle) {
  delete &List(handle);
  return 1;
}
int32_t TAVLEK_CALL StringListRewind(TavlekHandle handle) {
  List(handle).current = 0;
  return 1;
}
int32_t TAVLEK_CALL StringListAppend(TavlekHandle handle, const char* text) {
  List(handle).entries.emplace_back(text);
  return 1;
}
int32_t TAVLEK_CALL StringListAdvance(TavlekHandle handle) {
  StringList& list = List(handle);
  // The cursor stays on the last entry: with three entries it goes 0, 1, 2 and then this returns
  // 0. Comparing current + 1 keeps an empty list from wrapping below zero.
  if (list.current + 1 >= list.entries.size()) return 0;
  ++list.current;
  return 1;
}

int32_t TAVLEK_CALL RecordEvent(int32_t, const char*, const char*, int32_t, int32_t) {
  ++events_recorded;
  return 1;
}

int32_t TAVLEK_CALL JoinPath(char* link, const char* folder, const char* item) {
  std::snprintf(link, TAVLEK_PATH_BUFFER, "%s%s", folder, item);
  return 1;
}
int32_t TAVLEK_CALL SetTrailingBackslash(char* path, int32_t) {
  const std::size_t length = std::strlen(path);
  // Needs room for the backslash and the terminator; a path that would not fit is left as it was,
  // still with a result of 1.
  if ((length == 0 || path[length - 1] != '\\') && length + 1 < TAVLEK_PATH_BUFFER) {
    path[length] = '\\';
    path[length + 1] = '\0';
  }
  return 1;
}
int32_t TAVLEK_CALL RemoveTrailingBackslash(char* path) {
  const std::size_t length = std::strlen(path);
  if (length > 0 && path[length - 1] == '\\') path[length - 1] = '\0';
  return 1;
}
int32_t TAVLEK_CALL LastPathComponent(const char* folder, char* out) {
  std::string path = folder;
  while (!path.empty() && path.back() == '\\') path.pop_back();
  const auto backslash = path.rfind('\\');
  CopyCut(out, TAVLEK_PATH_BUFFER, path.substr(backslash == std::string::npos ? 0 : backslash + 1).c_str());
  return 1;
}
// Returns the position of the delimiter itself, or of the terminator: "ab;cd" split at ";" copies
// ab and returns ";cd". A piece too long for the buffer is cut, but the result still lies past all
// of it.
const char* TAVLEK_CALL TakePiece(const char* text, char* piece, const char* delimiters) {
  const std::size_t length = std::strcspn(text, delimiters);
  const std::size_t kept = length < TAVLEK_PIECE_BUFFER - 1 ? length : TAVLEK_PIECE_BUFFER - 1;
  std::memcpy(piece, text, kept);
  piece[kept] = '\0';
  return text + length;
}
int32_t TAVLEK_CALL FileExtension(const char* item, char* out) {
  const char* dot = std::strrchr(item, '.');
  // A backslash after the last dot means that the dot belongs to a folder, as in C:\v1.2\tool,
  // which has no extension.
  const bool in_name = dot != nullptr && std::strchr(dot, '\\') == nullptr;
  CopyCut(out, TAVLEK_EXTENSION_BUFFER, in_name ? dot + 1 : "");
  return 1;
}
int32_t TAVLEK_CALL HasDrive(const char* group) {
  // An empty group stops at its terminator, so group[1] is not read; the cast is needed because
  // isalpha is undefined for most negative values.
  return std::isalpha(static_cast<unsigned char>(group[0])) && group[1] == ':';
}

int32_t TAVLEK_CALL CreateFolder(const char* folder) {
  const auto path = ToHostPath(folder);
  return path && MakeFolders(*path) ? 1 : 0;
}
int32_t TAVLEK_CALL FolderExists(const char* folder) {
  const auto path = ToHostPath(folder);
  return path && IsDirectory(*path) ? 1 : 0;
}
int32_t TAVLEK_CALL FolderIsEmpty(const char* folder) {
  const auto path = ToHostPath(folder);
  DIR* directory = path ? ::opendir(path->c_str()) : nullptr;
  if (directory == nullptr) return 0;
  // Counting ends at 3, enough to know that the folder holds something without reading all of a
  // large one.
  int entries = 0;
  while (::readdir(directory) != nullptr && entries <= 2) ++entries;
  ::closedir(directory);
  return entries <= 2 ? 1 : 0;  // "." and ".."
}
int32_t TAVLEK_CALL RemoveFolder(const char* folder) {
  const auto path = ToHostPath(folder);
  return path && ::rmdir(path->c_str()) == 0 ? 1 : 0;
}
int RemoveEntry(const char* path, const struct stat*, int, struct FTW*) { return ::remove(path); }
// Unlike the other folder calls, 0 means success here and 1 failure.
int32_t TAVLEK_CALL RemoveFolderTree(const char* folder, int32_t) {
  const auto path = ToHostPath(folder);
  if (!path) return 1;
  // Depth-first order empties each folder before it is removed, and FTW_PHYS removes a symbolic
  // link itself rather than following it.
  return ::nftw(path->c_str(), &RemoveEntry, /*nopenfd=*/16, FTW_DEPTH | FTW_PHYS) == 0 ? 0 : 1;
}
int32_t TAVLEK_CALL DeletionVeto(const char*) { return 0; }

int32_t TAVLEK_CALL Unchanged(char*) { return 1; }
TavlekHandle TAVLEK_CALL NoWindow(TavlekHandle) { return 0; }
int32_t TAVLEK_CALL SetHostOption(int32_t option, int32_t value) {
  const std::int32_t previous = host_options[option];
  host_options[option] = value;
  return previous;
}
int32_t TAVLEK_CALL NoRegistryValue(uint32_t, const char*, const char*, int32_t*, int32_t*, char*) { return 0; }
int32_t TAVLEK_CALL NoRegistry(intptr_t, intptr_t) { return 0; }
TavlekHandle TAVLEK_CALL ScratchCreate(int32_t, int32_t) { return 1; }
int32_t TAVLEK_CALL ScratchRelease(TavlekHandle) { return 1; }

TavlekHostServices MakeTable() {
  TavlekHostServices table{};
  table.RemoveFolderTree = &RemoveFolderTree;
  table.ListingOpen = &ListingOpen;
  table.ListingClose = &ListingClose;
  table.ListingFirst = &ListingFirst;
  table.ListingNext = &ListingNext;
  table.WindowForHandle = &NoWindow;
  table.StringListCreate = &StringListCreate;
  table.StringListCurrent = &StringListCurrent;
  table.StringListDestroy = &StringListDestroy;
  table.StringListRewind = &StringListRewind;
  table.StringListAppend = &StringListAppend;
  table.StringListAdvance = &StringListAdvance;
  table.RecordEvent = &RecordEvent;
  table.JoinPath = &JoinPath;
  table.CreateFolder = &CreateFolder;
  table.LastPathComponent = &LastPathComponent;
  table.SetTrailingBackslash = &SetTrailingBackslash;
  table.TakePiece = &TakePiece;
  table.FileExtension = &FileExtension;
  table.HasDrive = &HasDrive;
  table.FolderIsEmpty = &FolderIsEmpty;
  table.FolderExists = &FolderExists;
  table.DeletionVeto = &DeletionVeto;
  table.CommandLineForm = &Unchanged;
  table.RemoveFolder = &RemoveFolder;
  table.RemoveTrailingBackslash = &RemoveTrailingBackslash;
  table.NormalizeCommandText = &Unchanged;
  table.SetHostOption = &SetHostOption;
  table.ReadRegistryString = &NoRegistryValue;
  table.RegistryAvailable = &NoRegistry;
  table.ScratchCreate = &ScratchCreate;
  table.ScratchRelease = &ScratchRelease;
  return table;
}

}  // namespace

const TavlekHostServices& FileSystemHost() {
  // Built on the first call and kept at one address, so the reference stays valid until the
  // process exits.
  static const TavlekHostServices table = MakeTable();
  return table;
}

long EventsRecorded() { return events_recorded; }

}  // namespace tavlek::bench
