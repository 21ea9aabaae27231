#include "prefix/drive_mapping.h"

#include <dirent.h>
#include <locale.h>
#include <sys/stat.h>
#include <wctype.h>

#include <cctype>
#include <cstdlib>
#include <cwctype>
#include <vector>

#include "prefix/code_page.h"

namespace tavlek::prefix {
namespace {

// An entry of that name, whatever it is (a dangling symbolic link included).
bool Exists(const std::string& path) {
  struct stat info;
  return ::lstat(path.c_str(), &info) == 0;
}

// Letter case by Unicode's rules, whatever locale the process is in.
std::u16string FoldCase(std::string_view utf8) {
  // Most names are ASCII: the same result without a conversion.
  bool ascii = true;
  for (const char c : utf8) ascii = ascii && static_cast<unsigned char>(c) < 0x80;
  if (ascii) {
    std::u16string text(utf8.size(), u'\0');
    for (std::size_t i = 0; i < utf8.size(); ++i) {
      text[i] = static_cast<char16_t>(std::toupper(static_cast<unsigned char>(utf8[i])));
    }
    return text;
  }
  static const locale_t unicode = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(nullptr));
  std::u16string text = Utf8ToUtf16(utf8);
  for (char16_t& unit : text) {
    if (unit >= 0xD800 && unit <= 0xDFFF) continue;  // surrogates have no case of their own
    unit = static_cast<char16_t>(unicode != nullptr ? towupper_l(unit, unicode) : std::towupper(unit));
  }
  return text;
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
  if (Exists(directory + "/" + name)) return name;
  DIR* listing = ::opendir(directory.c_str());
  if (listing == nullptr) return name;
  const std::u16string wanted = FoldCase(name);
  std::string found = name;
  while (const dirent* entry = ::readdir(listing)) {
    if (FoldCase(entry->d_name) == wanted) {
      found = entry->d_name;
      break;
    }
  }
  ::closedir(listing);
  return found;
}

std::optional<std::string> DriveRoot(char letter) {
  const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(letter)));
  if (lower < 'a' || lower > 'z') return std::nullopt;
  const std::string prefix = WinePrefix();
  const std::string device = prefix + "/dosdevices/" + lower + ":";
  if (Exists(device)) return device;
  if (lower == 'c') return prefix + "/drive_c";
  return std::nullopt;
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

std::optional<std::string> ToHostPath(std::string_view windows_path) {
  std::string_view rest = windows_path;
  std::optional<std::string> root;
  if (rest.size() >= 2 && rest[1] == ':') {
    root = DriveRoot(rest[0]);
    rest.remove_prefix(2);
  } else if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) {
    if (rest.size() >= 2 && (rest[1] == '\\' || rest[1] == '/')) return std::nullopt;  // UNC
    root = DriveRoot('c');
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

  // The caller's spelling wins wherever it exists, so a path that exists as
  // spelled, or whose folder does, needs no walk through its components.
  std::string exact = *root;
  for (const std::string& component : components) exact += "/" + component;
  if (Exists(exact)) return exact;
  if (!components.empty()) {
    const std::string folder = exact.substr(0, exact.size() - components.back().size() - 1);
    if (Exists(folder)) return folder + "/" + FindEntry(folder, components.back());
  }

  std::string path = *root;
  bool found_so_far = true;
  for (const std::string& component : components) {
    const std::string name = found_so_far ? FindEntry(path, component) : component;
    path += "/";
    path += name;
    found_so_far = found_so_far && Exists(path);
  }
  return path;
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
