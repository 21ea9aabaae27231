#include "prefix/drive_mapping.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>
#include <vector>

#include "prefix/code_page.h"
#include "prefix/folder_names.h"

namespace tavlek::prefix {
namespace {

// An entry of that name, whatever it is (a dangling symbolic link included).
bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

bool IsAsciiText(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The components of the Windows path `rest` appended to `path`, which holds
// the drive's root (`root_size` bytes): each in UTF-8 after a slash, "." left
// out, ".." going up but never above the root. A backslash byte that is the
// second byte of a double-byte character does not separate.
void AppendComponents(std::string_view rest, std::size_t root_size, std::string& path) {
  const auto take = [&](std::string_view piece) {
    if (piece.empty() || piece == ".") return;
    if (piece == "..") {
      if (path.size() > root_size) path.resize(path.rfind('/'));
      return;
    }
    path += '/';
    if (IsAsciiText(piece)) {
      path.append(piece);
    } else {
      path += AnsiToUtf8(piece);
    }
  };
  std::size_t start = 0;
  std::size_t at = 0;
  while (at < rest.size()) {
    const auto byte = static_cast<unsigned char>(rest[at]);
    if (byte == '\\' || byte == '/') {
      take(rest.substr(start, at - start));
      start = ++at;
    } else {
      at += IsLeadByte(byte) && at + 1 < rest.size() ? 2 : 1;
    }
  }
  take(rest.substr(start));
}

// The entry of `directory` whose name equals `name` apart from letter case;
// the exact spelling wins.
std::string FindEntry(const std::string& directory, const std::string& name) {
  return FindFolderEntry(directory, name).name;
}

// Where drive `letter` is, into `root`: its dosdevices entry when that exists,
// drive_c for C: otherwise; false for no such drive. A dosdevices entry found
// is remembered (per thread, per prefix) and checked again only when a path
// through it is not found (`fresh`): while paths resolve through it, it
// exists, and a fresh check would say the same. `remembered` says which.
bool FindDriveRoot(char letter, bool fresh, std::string& root, bool& remembered) {
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (lower < 'a' || lower > 'z') return false;
  // The prefix as the environment gives it, compared without building it.
  struct Remembered {
    std::string wine_prefix;
    std::string home;
    std::string device;
  };
  thread_local Remembered remembered_drives[26];
  Remembered& mine = remembered_drives[lower - 'a'];
  const char* wine_prefix = std::getenv("WINEPREFIX");
  if (wine_prefix == nullptr) wine_prefix = "";
  const char* home = *wine_prefix == '\0' ? std::getenv("HOME") : "";
  if (home == nullptr) home = "";
  remembered = !fresh && !mine.device.empty() && mine.wine_prefix == wine_prefix && mine.home == home;
  if (remembered) {
    root = mine.device;
    return true;
  }
  const std::string prefix = WinePrefix();
  const std::string device = prefix + "/dosdevices/" + lower + ":";
  if (Exists(device)) {
    mine = {wine_prefix, home, device};
    root = device;
    return true;
  }
  mine = {};
  if (lower != 'c') return false;
  root = prefix + "/drive_c";
  return true;
}

std::optional<HostPath> Map(std::string_view windows_path, bool for_save, bool fresh_drive) {
  std::string_view rest = windows_path;
  char letter = 'c';
  if (rest.size() >= 2 && rest[1] == ':') {
    letter = rest[0];
    rest.remove_prefix(2);
  } else if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) {
    if (rest.size() >= 2 && (rest[1] == '\\' || rest[1] == '/')) return std::nullopt;  // UNC
  } else {
    return std::nullopt;
  }
  HostPath mapped;
  bool remembered = false;
  if (!FindDriveRoot(letter, fresh_drive, mapped.path, remembered)) return std::nullopt;
  const std::size_t root_size = mapped.path.size();
  AppendComponents(rest, root_size, mapped.path);
  if (mapped.path.size() == root_size) return mapped;

  // The caller's spelling wins wherever it exists, so a path that exists as
  // spelled, or whose folder does, needs no walk through its components.
  const std::size_t slash = mapped.path.rfind('/');
  thread_local std::string folder;  // reused: most mappings then allocate nothing for it
  folder.assign(mapped.path, 0, slash);
  const std::string name = mapped.path.substr(slash + 1);
  const auto use_entry = [&](const std::string& entry) {
    mapped.path.resize(slash + 1);
    mapped.path += entry;
  };
  // Asking the folder's table first saves the lstat of a name that is not
  // there, and costs one for a name that is: done when a new name is likely.
  const bool table_first = for_save || LastLookupMissedIn(folder);
  if (table_first) {
    const auto known = FindInWatchedFolder(folder, name);
    if (known && known->outcome == FolderLookup::Outcome::kMissing) {
      mapped.known = HostPath::Known::kMissing;
      mapped.folder = known->folder;
      return mapped;
    }
    if (known && known->outcome == FolderLookup::Outcome::kFound && known->name != name) {
      use_entry(known->name);
      mapped.folder = known->folder;
      return mapped;
    }
    // No table of the folder: the first save's read of it tells whether the
    // entry is there, so the lstat of a name most likely new is not needed.
    const auto read = known || !for_save ? std::nullopt : ReadForFirstSave(folder, name);
    if (read) {
      use_entry(read->name);
      mapped.folder = read->folder;
      if (read->outcome == FolderLookup::Outcome::kMissing) {
        mapped.known = HostPath::Known::kMissing;
      } else if (::fstatat(read->folder->descriptor(), read->name.c_str(), &mapped.entry, AT_SYMLINK_NOFOLLOW) == 0) {
        mapped.known = HostPath::Known::kEntry;
      }
      return mapped;
    }
  }
  if (::lstat(mapped.path.c_str(), &mapped.entry) == 0) {
    mapped.known = HostPath::Known::kEntry;
    if (!table_first) NoteEntryFoundIn(folder);
    return mapped;
  }
  const FolderLookup last = FindFolderEntry(folder, name);
  if (last.outcome != FolderLookup::Outcome::kNoFolder) {
    use_entry(last.name);
    mapped.folder = last.folder;
    if (last.outcome == FolderLookup::Outcome::kMissing) mapped.known = HostPath::Known::kMissing;
    return mapped;
  }
  if (remembered) {
    // Not found through a remembered drive: look at the drive again.
    std::string now;
    bool unused = false;
    if (!FindDriveRoot(letter, /*fresh=*/true, now, unused) ||
        now != std::string_view(mapped.path).substr(0, root_size)) {
      return Map(windows_path, for_save, /*fresh_drive=*/true);
    }
  }
  if (Exists(folder)) return mapped;

  std::string path = mapped.path.substr(0, root_size);
  std::vector<std::string> components;
  for (std::size_t at = root_size; at < mapped.path.size();) {
    const std::size_t next = std::min(mapped.path.find('/', at + 1), mapped.path.size());
    components.push_back(mapped.path.substr(at + 1, next - at - 1));
    at = next;
  }
  bool found_so_far = true;
  for (const std::string& component : components) {
    const std::string entry = found_so_far ? FindEntry(path, component) : component;
    path += "/";
    path += entry;
    found_so_far = found_so_far && Exists(path);
  }
  mapped.path = path;
  return mapped;
}

}  // namespace

std::string WinePrefix() {
  if (const char* prefix = std::getenv("WINEPREFIX"); prefix != nullptr && *prefix != '\0') {
    std::string path = prefix;
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
  }
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/.wine";
}

std::optional<HostPath> MapToHost(std::string_view windows_path, bool for_save) {
  return Map(windows_path, for_save, /*fresh_drive=*/false);
}

std::optional<std::string> ToHostPath(std::string_view windows_path) {
  auto mapped = MapToHost(windows_path);
  if (!mapped) return std::nullopt;
  return std::move(mapped->path);
}

namespace testing {
std::optional<std::string> ToWindowsPath(std::string_view host_path) {
  const std::string drive = WinePrefix() + "/drive_c";
  if (host_path.substr(0, drive.size()) != drive) return std::nullopt;
  std::string_view rest = host_path.substr(drive.size());
  if (!rest.empty() && rest[0] != '/') return std::nullopt;
  std::string windows = "C:";
  for (char c : Utf8ToAnsi(rest)) windows.push_back(c == '/' ? '\\' : c);
  if (windows.size() == 2) windows.push_back('\\');
  return windows;
}
}  // namespace testing

}  // namespace tavlek::prefix
