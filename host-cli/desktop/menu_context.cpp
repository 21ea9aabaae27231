#include "desktop/menu_context.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>

#include "config/user_configuration.h"
#include "host-services/host_table.h"
#include "host-services/system.h"
#include "host-services/system_calls.h"
#include "host-services/windows_path.h"
#include "menu/desktop_file.h"
#include "menu/file_calls.h"
#include "menu/files.h"
#include "prefixes/discovery.h"
#include "prefixes/wine_choice.h"
#include "report/tree_reading.h"

namespace tavlek::cli {
namespace {

// The menu's file work goes through the host's system calls, whichever
// table is in force.
void HandOnSystemCalls() {
  const sys::SystemCalls& calls = sys::Calls();
  menu::UseFileCalls({calls.open, calls.read, calls.write, calls.close, calls.mkdir, calls.rmdir, calls.unlink,
                      calls.rename, calls.stat, calls.lstat, calls.fstat, calls.opendir, calls.readdir, calls.closedir,
                      calls.fchmod, calls.mkstemp, calls.linkat});
}

// Symbolic links are resolved so that one prefix reached by two paths gives one name; if that
// fails, the path is used as given.
std::string Resolved(const std::string& folder) {
  char resolved[PATH_MAX];
  return ::realpath(folder.c_str(), resolved) != nullptr ? resolved : folder;
}

// A file's path resolved, its folder's once a run: a sync of 10,000 links
// resolves their few folders, not every folder of every path again.
std::string ResolvedFile(const std::string& path) {
  const auto slash = path.rfind('/');
  struct stat status {};
  if (slash == std::string::npos || slash == 0 || sys::Calls().lstat(path.c_str(), &status) != 0 ||
      S_ISLNK(status.st_mode)) {
    return Resolved(path);
  }
  static std::map<std::string, std::string> folders;
  const std::string folder = path.substr(0, slash);
  auto found = folders.find(folder);
  if (found == folders.end()) found = folders.emplace(folder, Resolved(folder)).first;
  return found->second + path.substr(slash);
}

// A program's or folder's Linux path, once a run: a thousand links of a few
// programs map each program once.
std::optional<std::string> MappedOnce(const std::string& windows_path) {
  static std::map<std::string, std::optional<std::string>> mapped;
  auto found = mapped.find(windows_path);
  if (found == mapped.end()) found = mapped.emplace(windows_path, sys::LinuxPathOf(windows_path)).first;
  return found->second;
}

std::string LastName(const std::string& path) {
  const auto backslash = path.find_last_of("\\/");
  return backslash == std::string::npos ? path : path.substr(backslash + 1);
}

// The link's icon location, or without one its target's first icon.
std::optional<menu::IconSource> IconSourceOf(const LinkFileFields& fields) {
  const bool located = !fields.icon_file.empty();
  const auto file = MappedOnce(located ? fields.icon_file : fields.target);
  if (!file) return std::nullopt;
  return menu::IconSource{*file, located ? fields.icon_index : 0};
}

void Walk(const std::string& folder, const std::vector<TreeEntry>& entries, std::vector<StartMenuShortcut>& found) {
  // Plain files and links in the tree are passed over. A broken shortcut is kept with empty fields
  // and its error, which callers test before using the fields.
  for (const TreeEntry& entry : entries) {
    const std::string path = paths::Child(folder, entry.name);
    if (entry.kind == TreeEntry::Kind::kFolder) Walk(path, entry.entries, found);
    if (entry.kind == TreeEntry::Kind::kShortcut) found.push_back({path, entry.fields, ""});
    if (entry.kind == TreeEntry::Kind::kBrokenShortcut) found.push_back({path, {}, entry.error});
  }
}

// The names of `path` below `folder`, both Linux paths; none when it is not below.
std::vector<std::string> NamesBelow(const std::string& folder, const std::string& path) {
  std::vector<std::string> names;
  const std::size_t root = folder.size() + (folder.back() == '/' ? 0 : 1);
  if (path.size() < root || path.compare(0, folder.size(), folder) != 0 || path[root - 1] != '/') return names;
  for (std::size_t start = root; start < path.size();) {
    const std::size_t slash = std::min(path.find('/', start), path.size());
    names.push_back(path.substr(start, slash - start));
    start = slash + 1;
  }
  return names;
}

// Whether an entry another tool wrote for this prefix is at `file`.
bool WineWroteOneFor(const std::string& file, const std::string& prefix) {
  const auto text = menu::ReadRegularFile(file, 1u << 20);
  const auto owner = text ? menu::OwnerOfEntry(menu::ReadDesktopEntryKeys(*text)) : std::nullopt;
  return owner && !owner->written_here && menu::SamePrefix(owner->prefix, prefix);
}

// Whether an entry's link is the file at `link` (UTF-8, a Windows path).
bool SameLinkFile(const menu::EntryOwner& owner, const std::string& link) {
  if (!owner.link_is_linux_path && owner.link == link) return true;
  const std::string mine = LinkFileKey(sys::AnsiFromUtf8(link));
  return !mine.empty() && mine == OwnerLinkKey(owner);
}

// The names of a link below the Programs folder (UTF-8), spelt as the file
// system holds them: "wine tools\NOTEPAD" is "Wine Tools\Notepad.lnk"; and
// in `on_disk_path`, when given, the link's Linux path ("" when it has none);
// a path it holds already, from a listing, is taken as the link's.
std::optional<std::vector<std::string>> NamesOf(const MenuContext& context, const std::string& link, std::string* why,
                                                std::string* on_disk_path = nullptr) {
  const auto split = paths::Split(link);
  const auto& programs = context.programs_split;
  if (!split || !programs || !paths::IsStrictlyBelow(*split, *programs)) {
    *why = link + " is not below the Programs folder";
    return std::nullopt;
  }
  std::vector<std::string> names;
  for (std::size_t i = programs->components.size(); i < split->components.size(); ++i) {
    names.push_back(sys::Utf8FromAnsi(split->components[i]));
  }
  // Paths in hand are used where they are, not copied: this runs for every link.
  std::optional<std::string> mapped;
  const std::string* on_disk = on_disk_path != nullptr && !on_disk_path->empty() ? on_disk_path : nullptr;
  if (on_disk == nullptr && (mapped = sys::LinuxPathOf(link))) on_disk = &*mapped;
  if (on_disk_path != nullptr && on_disk != on_disk_path) *on_disk_path = mapped.value_or("");
  std::optional<std::string> programs_mapped;
  if (context.programs_on_disk.empty()) programs_mapped = sys::LinuxPathOf(context.programs);
  const std::string* programs_on_disk = !context.programs_on_disk.empty() ? &context.programs_on_disk
                                        : programs_mapped                 ? &*programs_mapped
                                                                          : nullptr;
  if (on_disk != nullptr && programs_on_disk != nullptr) {
    std::vector<std::string> spelt = NamesBelow(*programs_on_disk, *on_disk);
    if (spelt.size() == names.size()) names = std::move(spelt);
  }
  return names;
}

// Where ~/.wine's entries go whose names Wine's layout would join into one ID.
std::string DefaultSpace() {
  return std::string(menu::kSpacePrefix) + "default";
}

}  // namespace

std::vector<menu::FoundEntry> EntriesOfPrefix(const MenuContext& context, std::vector<std::string>* failures) {
  std::vector<menu::FoundEntry> mine;
  // ~/.wine's own key space too: it holds its entries from before it became ~/.wine.
  std::vector<std::string> spaces = {std::string(menu::kSpacePrefix) + menu::KeyOf(context.prefix)};
  if (context.space != spaces.front()) spaces.push_back(context.space);
  for (menu::FoundEntry& entry : menu::ScanEntries(context.place, spaces, failures)) {
    if (entry.BelongsTo(context.prefix)) mine.push_back(std::move(entry));
  }
  return mine;
}

std::optional<MenuContext> MenuContextOf(const MenuSettings& settings, std::string* why,
                                         std::vector<menu::FoundEntry>* entries_now,
                                         std::vector<std::string>* failures) {
  HandOnSystemCalls();
  const auto place = menu::PlaceFromEnvironment(why);
  if (!place) return std::nullopt;
  const std::string prefix = sys::PrefixInUse();
  if (prefix.empty()) {
    *why = "there is no Wine prefix";
    return std::nullopt;
  }
  static std::map<std::vector<std::string>, MenuContext> known;
  const std::vector<std::string> key = {settings.wine, prefix, place->data_home, place->config_home};
  if (const auto found = known.find(key); found != known.end()) {
    if (entries_now != nullptr) *entries_now = EntriesOfPrefix(found->second, failures);
    return found->second;
  }
  const std::string resolved = Resolved(prefix);
  MenuContext context{*place, resolved, {}, HostContext::Current().ProgramsFolder()};
  const char* home = std::getenv("HOME");
  context.default_prefix = home != nullptr && resolved == Resolved(std::string(home) + "/.wine");
  context.space = context.default_prefix ? DefaultSpace() : std::string(menu::kSpacePrefix) + menu::KeyOf(resolved);
  context.label = prefixes::LabelOf(resolved, config::UserConfiguration());
  std::vector<menu::FoundEntry> entries = EntriesOfPrefix(context, entries_now != nullptr ? failures : nullptr);
  const auto wine = prefixes::WineOfPrefix(settings.wine, resolved, entries, why);
  if (!wine) return std::nullopt;
  if (entries_now != nullptr) *entries_now = std::move(entries);
  context.wine = wine->words;
  context.run = std::make_shared<menu::MenuRun>(context.place);
  // An entry's text follows from its link and these; the format's version is the first word.
  std::string made_of = "1\n" + context.prefix + '\n' + context.programs + '\n' + context.space + '\n' + context.label +
                        '\n' + (context.default_prefix ? "default" : "") + '\n';
  for (const std::string& word : context.wine) made_of += word + '\n';
  context.made_of = menu::KeyOf(made_of);
  context.programs_on_disk = sys::LinuxPathOf(context.programs).value_or("");
  context.programs_split = paths::Split(context.programs);
  known.emplace(key, context);
  return context;
}

namespace {

menu::MenuPath MenuPathOfNames(const MenuContext& context, std::vector<std::string> names) {
  std::string item = names.back();
  names.pop_back();
  if (item.size() > 4 && paths::SameName(item.substr(item.size() - 4), ".lnk")) item.resize(item.size() - 4);
  if (!context.default_prefix) return menu::KeyedPath(names, item, context.space, context.label);
  menu::MenuPath wine_layout{names, item};
  // Wine joins names with "-" into one desktop-file ID: a name that holds one
  // gets a key of its own, in Wine's menu still, unless Wine's entry is there.
  bool joins_ambiguously = item.find('-') != std::string::npos;
  for (const std::string& group : names) joins_ambiguously = joins_ambiguously || group.find('-') != std::string::npos;
  if (!joins_ambiguously) return wine_layout;
  if (WineWroteOneFor(menu::EntryFile(context.place, wine_layout), context.prefix)) return wine_layout;
  return menu::KeyedPath(names, item, context.space, "");
}

}  // namespace

std::optional<menu::MenuPath> MenuPathOf(const MenuContext& context, const std::string& link, std::string* why,
                                         std::string* on_disk) {
  auto names = NamesOf(context, link, why, on_disk);
  if (!names) return std::nullopt;
  return MenuPathOfNames(context, std::move(*names));
}

std::optional<menu::ShortcutFiles> ShortcutFilesOf(const MenuContext& context, const std::string& link,
                                                   const LinkFileFields& fields, std::string* why,
                                                   std::string* link_on_disk, const std::string* stamp) {
  std::string on_disk;
  if (link_on_disk == nullptr) link_on_disk = &on_disk;
  const auto names = NamesOf(context, link, why, link_on_disk);
  if (!names) return std::nullopt;
  menu::ShortcutFiles files;
  files.path = MenuPathOfNames(context, *names);
  menu::ApplicationEntry& entry = files.entry;
  entry.name = files.path.item;
  entry.link = sys::Utf8FromAnsi(paths::WithoutTrailingBackslash(context.programs));
  for (const std::string& name : *names) entry.link += "\\" + name;
  entry.exec = {"env", "WINEPREFIX=" + context.prefix};
  entry.exec.insert(entry.exec.end(), context.wine.begin(), context.wine.end());
  entry.exec.push_back(entry.link);
  if (!fields.working_directory.empty()) {
    if (auto folder = MappedOnce(fields.working_directory)) entry.working_directory = *folder;
  }
  entry.comment = sys::Utf8FromAnsi(fields.description);
  entry.startup_wm_class = sys::Utf8FromAnsi(LastName(fields.target));
  files.starts_right = [wine = context.wine, link = entry.link](const menu::EntryOwner& owner) {
    return owner.wine == wine && SameLinkFile(owner, link);
  };
  files.icon = IconSourceOf(fields);
  entry.stamp = stamp != nullptr ? *stamp : LinkStamp(context, *link_on_disk);
  return files;
}

std::string LinkStamp(const MenuContext& context, const std::string& linux_path) {
  struct stat status {};
  // One that cannot be looked at has no stamp: its entry is built from the link, which says why.
  if (linux_path.empty() || sys::Calls().lstat(linux_path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
    return "";
  }
  // "dev:inode:size:seconds.nanoseconds:" and what else the entry is made of,
  // written out without a format to parse: this runs for every link.
  char numbers[128];
  char* at = numbers;
  char* const end = numbers + sizeof numbers;
  const auto put = [&](auto number, char after) {
    at = std::to_chars(at, end, number).ptr;
    *at++ = after;
  };
  put(static_cast<unsigned long long>(status.st_dev), ':');
  put(static_cast<unsigned long long>(status.st_ino), ':');
  put(static_cast<long long>(status.st_size), ':');
  put(static_cast<long long>(status.st_mtim.tv_sec), '.');
  char nanoseconds[16];
  const char* nanoseconds_end =
      std::to_chars(nanoseconds, nanoseconds + sizeof nanoseconds, status.st_mtim.tv_nsec).ptr;
  for (auto digits = nanoseconds_end - nanoseconds; digits < 9; ++digits) *at++ = '0';
  at = std::copy(static_cast<const char*>(nanoseconds), nanoseconds_end, at);
  *at++ = ':';
  std::string stamp;
  stamp.reserve(static_cast<std::size_t>(at - numbers) + context.made_of.size());
  return stamp.append(numbers, at).append(context.made_of);
}

std::string LinkFileKey(const std::string& windows_link) {
  const auto file = sys::LinuxPathOf(windows_link);
  return file ? ResolvedFile(*file) : "";
}

std::string LinkFileKeyOfPath(const std::string& linux_path) {
  return ResolvedFile(linux_path);
}

std::string OwnerLinkKey(const menu::EntryOwner& owner) {
  return owner.link_is_linux_path ? ResolvedFile(owner.link) : LinkFileKey(sys::AnsiFromUtf8(owner.link));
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
    // The added slash keeps "/a/bc/x.lnk" from matching the folder "/a/b".
    return folder && (owner.link == *folder || owner.link.compare(0, folder->size() + 1, *folder + "/") == 0);
  }
  const auto link = paths::Split(sys::AnsiFromUtf8(owner.link));
  const auto outer = paths::Split(path);
  return link && outer && paths::IsAtOrBelow(*link, *outer);
}

namespace {

constexpr int kDeepestFolder = 64;

void ListLinks(const std::string& folder, const std::string& on_disk, int depth, std::vector<ListedLink>& found);

// Why a symbolic link in the Start menu gets no entry; it is never followed.
std::string WhyLinkSkipped(const std::string& linux_path) {
  struct stat status {};
  if (!linux_path.empty() && sys::Calls().stat(linux_path.c_str(), &status) != 0 && errno == ELOOP) {
    return "a loop of symbolic links, not followed";
  }
  return "a symbolic link, not followed";
}

// One entry of a folder at `path` (Windows) and `linux_path` ("" when unknown).
void ListEntry(const std::string& path, const std::string& linux_path, sys::EntryKind kind, int depth,
               std::vector<ListedLink>& found) {
  if (kind == sys::EntryKind::kFolder) ListLinks(path, linux_path, depth + 1, found);
  if (kind == sys::EntryKind::kLink) found.push_back({path, linux_path, WhyLinkSkipped(linux_path)});
  if (kind == sys::EntryKind::kFile && paths::SameName(paths::ExtensionOf(path), "lnk")) {
    found.push_back({path, linux_path, ""});
  }
}

// `on_disk` is the folder's Linux path, "" when unknown.
void ListLinks(const std::string& folder, const std::string& on_disk, int depth, std::vector<ListedLink>& found) {
  if (depth > kDeepestFolder) return;
  const auto entries = sys::ListFolder(folder);
  if (!entries) {
    const std::string why = sys::LastSystemError();
    if (sys::KindOf(folder)) found.push_back({folder, on_disk, "the folder cannot be read: " + why});
    return;  // one that is gone holds nothing
  }
  for (const sys::Entry& entry : *entries) {
    const std::string path = paths::Child(folder, entry.name);
    const std::string linux_path = on_disk.empty() ? "" : on_disk + "/" + sys::Utf8FromAnsi(entry.name);
    ListEntry(path, linux_path, entry.kind, depth, found);
  }
}

// What is at `relative` below the Programs folder; nothing when it is gone.
void ListPart(const MenuContext& context, const std::string& relative, std::vector<ListedLink>& found) {
  const std::string path = StartMenuPathOf(context, relative);
  const int depth = static_cast<int>(std::count(relative.begin(), relative.end(), '/')) + 1;
  const std::string linux_path = context.programs_on_disk + "/" + relative;
  struct stat status {};
  if (sys::Calls().lstat(linux_path.c_str(), &status) != 0) {
    if (errno != ENOENT && errno != ENOTDIR) {
      found.push_back({path, linux_path, std::string("cannot be looked at: ") + std::strerror(errno)});
    }
    return;
  }
  const sys::EntryKind kind = S_ISLNK(status.st_mode)   ? sys::EntryKind::kLink
                              : S_ISDIR(status.st_mode) ? sys::EntryKind::kFolder
                                                        : sys::EntryKind::kFile;
  ListEntry(path, linux_path, kind, depth - 1, found);
}

}  // namespace

std::string StartMenuPathOf(const MenuContext& context, const std::string& relative) {
  std::string path = paths::WithoutTrailingBackslash(context.programs);
  for (std::size_t start = 0; start < relative.size();) {
    const std::size_t slash = std::min(relative.find('/', start), relative.size());
    if (slash > start) path = paths::Child(path, sys::AnsiFromUtf8(relative.substr(start, slash - start)));
    start = slash + 1;
  }
  return path;
}

std::vector<ListedLink> StartMenuLinks(const MenuContext& context, const std::vector<std::string>* part) {
  std::vector<ListedLink> found;
  if (part != nullptr && !context.programs_on_disk.empty()) {
    for (const std::string& relative : *part) ListPart(context, relative, found);
  } else {
    ListLinks(paths::WithoutTrailingBackslash(context.programs), context.programs_on_disk, 0, found);
  }
  std::sort(found.begin(), found.end(),
            [](const ListedLink& left, const ListedLink& right) { return left.link < right.link; });
  // Parts that overlap list a link once.
  found.erase(std::unique(found.begin(), found.end(),
                          [](const ListedLink& left, const ListedLink& right) { return left.link == right.link; }),
              found.end());
  return found;
}

std::vector<StartMenuShortcut> StartMenuShortcuts(const MenuContext& context) {
  std::vector<StartMenuShortcut> found;
  Walk(paths::WithoutTrailingBackslash(context.programs), ReadTree(context.programs), found);
  return found;
}

}  // namespace tavlek::cli
