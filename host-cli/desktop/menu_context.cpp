#include "desktop/menu_context.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host-services/host_table.h"
#include "host-services/system.h"
#include "host-services/system_calls.h"
#include "host-services/windows_path.h"
#include "menu/file_calls.h"
#include "menu/files.h"
#include "menu/icons/icon_set.h"
#include "report/tree_reading.h"

namespace tavlek::cli {
namespace {

constexpr std::size_t kLargestIconFile = 64u << 20;

// The menu's file work goes through the host's system calls, whichever
// table is in force.
void HandOnSystemCalls() {
  const sys::SystemCalls& calls = sys::Calls();
  menu::UseFileCalls({calls.open, calls.read, calls.write, calls.close, calls.mkdir, calls.rmdir, calls.unlink,
                      calls.rename, calls.lstat, calls.fstat, calls.opendir, calls.readdir, calls.closedir,
                      calls.fchmod, calls.mkstemp});
}

std::string Resolved(const std::string& folder) {
  char resolved[PATH_MAX];
  return ::realpath(folder.c_str(), resolved) != nullptr ? resolved : folder;
}

// One name for one prefix's link: two shortcuts never share icon files.
std::string IconName(const std::string& prefix, const std::string& link) {
  std::uint64_t hash = 14695981039346656037ull;  // FNV-1a
  for (const char c : prefix + '\n' + link) hash = (hash ^ static_cast<std::uint8_t>(c)) * 1099511628211ull;
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return std::string(menu::kIconPrefix) + text;
}

std::string LastName(const std::string& path) {
  const auto backslash = path.find_last_of("\\/");
  return backslash == std::string::npos ? path : path.substr(backslash + 1);
}

// The icon's sizes from the link's icon location, or without one its target.
// A missing icon file is no icon; one that cannot be read says why in `trouble`.
std::map<int, std::string> IconsOf(const LinkFileFields& fields, std::string* trouble) {
  const bool located = !fields.icon_file.empty();
  const auto file = sys::LinuxPathOf(located ? fields.icon_file : fields.target);
  if (!file) return {};
  const auto bytes = menu::ReadRegularFile(*file, kLargestIconFile, trouble);
  if (!bytes) return {};
  return menu::icons::IconSetOf(*bytes, located ? fields.icon_index : 0);
}

void Walk(const std::string& folder, const std::vector<TreeEntry>& entries, std::vector<StartMenuShortcut>& found) {
  for (const TreeEntry& entry : entries) {
    const std::string path = paths::Child(folder, entry.name);
    if (entry.kind == TreeEntry::Kind::kFolder) Walk(path, entry.entries, found);
    if (entry.kind == TreeEntry::Kind::kShortcut) found.push_back({path, entry.fields, ""});
    if (entry.kind == TreeEntry::Kind::kBrokenShortcut) found.push_back({path, {}, entry.error});
  }
}

}  // namespace

std::optional<MenuContext> MenuContextOf(const MenuSettings& settings, std::string* why) {
  HandOnSystemCalls();
  const auto place = menu::PlaceFromEnvironment(why);
  if (!place) return std::nullopt;
  std::string wine = settings.wine;
  if (wine.empty()) {
    const char* setting = std::getenv("TAVLEK_WINE");
    wine = setting != nullptr && *setting != '\0' ? setting : "wine";
  }
  const std::string prefix = sys::PrefixInUse();
  if (prefix.empty()) {
    *why = "there is no Wine prefix";
    return std::nullopt;
  }
  return MenuContext{*place, Resolved(prefix), wine, HostContext::Current().ProgramsFolder()};
}

std::optional<menu::MenuPath> MenuPathOf(const MenuContext& context, const std::string& link, std::string* why) {
  const auto split = paths::Split(link);
  const auto programs = paths::Split(context.programs);
  if (!split || !programs || !paths::IsStrictlyBelow(*split, *programs)) {
    *why = link + " is not below the Programs folder";
    return std::nullopt;
  }
  menu::MenuPath path;
  for (std::size_t i = programs->components.size(); i + 1 < split->components.size(); ++i) {
    path.groups.push_back(sys::Utf8FromAnsi(split->components[i]));
  }
  std::string item = split->components.back();
  if (paths::SameName(paths::ExtensionOf(item), "lnk")) item.resize(item.size() - 4);
  path.item = sys::Utf8FromAnsi(item);
  return path;
}

std::optional<menu::ShortcutFiles> ShortcutFilesOf(const MenuContext& context, const std::string& link,
                                                   const LinkFileFields& fields, std::string* why,
                                                   std::string* icon_trouble) {
  auto path = MenuPathOf(context, link, why);
  if (!path) return std::nullopt;
  menu::ShortcutFiles files;
  files.path = *path;
  menu::ApplicationEntry& entry = files.entry;
  entry.name = path->item;
  entry.link = sys::Utf8FromAnsi(link);
  entry.exec = {"env", "WINEPREFIX=" + context.prefix, context.wine, entry.link};
  if (!fields.working_directory.empty()) {
    if (auto folder = sys::LinuxPathOf(fields.working_directory)) entry.working_directory = *folder;
  }
  entry.comment = sys::Utf8FromAnsi(fields.description);
  entry.startup_wm_class = sys::Utf8FromAnsi(LastName(fields.target));
  std::string trouble;
  files.icons = IconsOf(fields, &trouble);
  if (icon_trouble != nullptr) *icon_trouble = trouble;
  if (!files.icons.empty()) entry.icon = IconName(context.prefix, entry.link);
  return files;
}

bool LinkGone(const menu::EntryOwner& owner, std::string* why) {
  const auto file = owner.link_is_linux_path ? std::optional<std::string>(owner.link)
                                             : sys::LinuxPathOf(sys::AnsiFromUtf8(owner.link));
  struct stat status {};
  if (!file) return true;
  if (sys::Calls().lstat(file->c_str(), &status) == 0) return false;
  if (errno == ENOENT || errno == ENOTDIR) return true;
  if (why != nullptr) *why = "cannot look at " + *file + ": " + std::strerror(errno);
  return false;
}

bool LinkAtOrBelow(const menu::EntryOwner& owner, const std::string& path) {
  if (owner.link_is_linux_path) {
    const auto folder = sys::LinuxPathOf(path);
    return folder && (owner.link == *folder || owner.link.compare(0, folder->size() + 1, *folder + "/") == 0);
  }
  const auto link = paths::Split(sys::AnsiFromUtf8(owner.link));
  const auto outer = paths::Split(path);
  return link && outer && paths::IsAtOrBelow(*link, *outer);
}

std::vector<StartMenuShortcut> StartMenuShortcuts(const MenuContext& context) {
  std::vector<StartMenuShortcut> found;
  Walk(paths::WithoutTrailingBackslash(context.programs), ReadTree(context.programs), found);
  return found;
}

}  // namespace tavlek::cli
