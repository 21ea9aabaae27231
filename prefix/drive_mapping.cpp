#include "prefix/drive_mapping.h"

#include <sys/stat.h>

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

// The components of a Windows path. A backslash byte that is the second byte
// of a double-byte character does not separate.
std::vector<std::string_view> SplitComponents(std::string_view path) {
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  std::size_t at = 0;
  while (at < path.size()) {
    const auto byte = static_cast<unsigned char>(path[at]);
    if (byte == '\\' || byte == '/') {
      pieces.push_back(path.substr(start, at - start));
      start = ++at;
    } else {
      at += IsLeadByte(byte) && at + 1 < path.size() ? 2 : 1;
    }
  }
  pieces.push_back(path.substr(start));
  return pieces;
}

// The entry of `directory` whose name equals `name` apart from letter case;
// the exact spelling wins.
std::string FindEntry(const std::string& directory, const std::string& name) {
  return FindFolderEntry(directory, name).name;
}

struct DriveRoot {
  std::string path;
  bool remembered = false;  // taken from the last mapping, not checked now
};

// Where drive `letter` is: its dosdevices entry when that exists, drive_c for
// C: otherwise. A dosdevices entry found is remembered (per thread, per prefix)
// and checked again only when a path through it is not found: while paths
// resolve through it, it exists, and a fresh check would say the same.
std::optional<DriveRoot> FindDriveRoot(char letter, bool fresh) {
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (lower < 'a' || lower > 'z') return std::nullopt;
  struct Remembered {
    std::string prefix;
    std::string device;
  };
  thread_local Remembered remembered[26];
  Remembered& mine = remembered[lower - 'a'];
  const std::string prefix = WinePrefix();
  if (!fresh && !mine.device.empty() && mine.prefix == prefix) return DriveRoot{mine.device, true};
  const std::string device = prefix + "/dosdevices/" + lower + ":";
  if (Exists(device)) {
    mine = {prefix, device};
    return DriveRoot{device, false};
  }
  mine = {};
  if (lower == 'c') return DriveRoot{prefix + "/drive_c", false};
  return std::nullopt;
}

std::optional<HostPath> Map(std::string_view windows_path, bool for_save, bool fresh_drive) {
  std::string_view rest = windows_path;
  std::optional<DriveRoot> root;
  if (rest.size() >= 2 && rest[1] == ':') {
    root = FindDriveRoot(rest[0], fresh_drive);
    rest.remove_prefix(2);
  } else if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) {
    if (rest.size() >= 2 && (rest[1] == '\\' || rest[1] == '/')) return std::nullopt;  // UNC
    root = FindDriveRoot('c', fresh_drive);
  }
  if (!root) return std::nullopt;

  std::vector<std::string> components;
  for (const std::string_view piece : SplitComponents(rest)) {
    if (piece == "..") {
      if (!components.empty()) components.pop_back();
    } else if (!piece.empty() && piece != ".") {
      components.push_back(AnsiToUtf8(piece));
    }
  }
  HostPath mapped;
  mapped.path = root->path;
  if (components.empty()) return mapped;

  // The caller's spelling wins wherever it exists, so a path that exists as
  // spelled, or whose folder does, needs no walk through its components.
  for (const std::string& component : components) mapped.path += "/" + component;
  const std::string folder = mapped.path.substr(0, mapped.path.size() - components.back().size() - 1);
  if (for_save) {
    const auto known = FindInWatchedFolder(folder, components.back());
    if (known && known->outcome == FolderLookup::Outcome::kMissing) {
      mapped.known = HostPath::Known::kMissing;
      return mapped;
    }
    if (known && known->outcome == FolderLookup::Outcome::kFound && known->name != components.back()) {
      mapped.path = folder + "/" + known->name;
      return mapped;
    }
  }
  if (::lstat(mapped.path.c_str(), &mapped.entry) == 0) {
    mapped.known = HostPath::Known::kEntry;
    return mapped;
  }
  const FolderLookup last = FindFolderEntry(folder, components.back());
  if (last.outcome != FolderLookup::Outcome::kNoFolder) {
    mapped.path = folder + "/" + last.name;
    if (last.outcome == FolderLookup::Outcome::kMissing) mapped.known = HostPath::Known::kMissing;
    return mapped;
  }
  if (root->remembered) {
    // Not found through a remembered drive: look at the drive again.
    const auto now = FindDriveRoot(windows_path.size() >= 2 && windows_path[1] == ':' ? windows_path[0] : 'c', true);
    if (!now || now->path != root->path) return Map(windows_path, for_save, /*fresh_drive=*/true);
  }
  if (Exists(folder)) {
    mapped.path = folder + "/" + components.back();
    return mapped;
  }

  std::string path = root->path;
  bool found_so_far = true;
  for (const std::string& component : components) {
    const std::string name = found_so_far ? FindEntry(path, component) : component;
    path += "/";
    path += name;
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

}  // namespace tavlek::prefix
