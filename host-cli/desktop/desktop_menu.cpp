// The desktop menu natively: the hooks that the shortcut commands call, and
// the menu command's sync, remove and list.
#include "desktop/desktop_menu.h"

#include <algorithm>
#include <set>

#include "command/command.h"
#include "desktop/menu_context.h"
#include "host-services/change_notices.h"
#include "host-services/system.h"
#include "host-services/windows_path.h"
#include "menu/leftovers.h"

namespace tavlek::cli {
namespace {

using Kind = menu::Change::Kind;

// Outcomes hold the library's ANSI text; the menu's names and paths are UTF-8.
std::string Shown(const std::string& utf8) {
  return sys::AnsiFromUtf8(utf8);
}

// A warning (UTF-8); under --menu the program's exit status says so too.
void MenuTrouble(const std::string& utf8_warning, Outcome& outcome) {
  outcome.warnings.push_back(Shown(utf8_warning));
  outcome.menu_out_of_step = true;
}

// JSON gets the same ANSI text as the lines, so each string is converted here too.
json::Value Strings(const std::vector<std::string>& texts) {
  json::Value list = json::Value::Array();
  for (const std::string& text : texts) list.Add(Shown(text));
  return list;
}

// Removes this prefix's entries of gone links at or below any of `paths`; the
// report's "menu_removed" lists every file removed, and is an empty list for none.
void RemoveGoneEntries(const MenuContext& context, const std::vector<std::string>& paths, Outcome& outcome) {
  std::vector<menu::FoundEntry> gone;
  std::vector<std::string> failures;
  for (menu::FoundEntry& entry : EntriesOfPrefix(context, &failures)) {
    const bool there = std::any_of(paths.begin(), paths.end(),
                                   [&](const std::string& path) { return LinkAtOrBelow(*entry.owner, path); });
    std::string why;
    if (there && LinkGone(*entry.owner, &why)) gone.push_back(std::move(entry));
    if (!why.empty()) failures.push_back(why);
  }
  for (const std::string& failure : failures) MenuTrouble("the desktop menu cannot be cleared: " + failure, outcome);
  failures.clear();
  std::vector<std::string> removed;
  if (!gone.empty()) {
    menu::RemoveEntries(context.place, gone, /*dry_run=*/false, &removed, &failures);
    context.run->FilesRemoved();
  }
  for (const std::string& file : removed) outcome.steps.push_back("removed desktop menu file " + Shown(file));
  for (const std::string& failure : failures) MenuTrouble("a menu file stays: " + failure, outcome);
  outcome.json.Extend("menu_removed", Strings(removed));
}

const char* ChangeName(Kind kind) {
  // With no default, a compiler can point out a new kind that has no name here. MenuSync handles
  // kNone and kFailed before it asks for a name.
  switch (kind) {
    case Kind::kCreated: return "create";
    case Kind::kUpdated: return "update";
    case Kind::kKeptForeign: return "keep";
    case Kind::kFailed: return "fail";
    case Kind::kNone: break;
  }
  return "ok";
}

// What sync does or would do, entry by entry.
struct SyncReport {
  json::Value actions = json::Value::Array();
  std::vector<std::string> lines;
  std::vector<std::string> failures;
  int changed = 0;  // files written or removed

  // `files`: those that the action wrote or removed, counted in `changed`.
  void Add(const std::string& action, const std::string& link, const std::string& file, const std::string& why = "",
           const std::vector<std::string>& files = {}) {
    json::Value entry = json::Value::Object();
    entry.Set("action", action);
    if (!link.empty()) entry.Set("link", Shown(link));
    if (!file.empty()) entry.Set("file", Shown(file));
    if (!why.empty()) entry.Set("reason", Shown(why));
    entry.Set("files", Strings(files));
    changed += static_cast<int>(files.size());
    actions.Add(std::move(entry));
    lines.push_back(action + " " + Shown(file.empty() ? link : file) + (why.empty() ? "" : ": " + Shown(why)));
  }
};

// The paths a partial sync works at or below, split once: a thousand entries
// are each held to them without splitting every path again.
class SyncPart {
 public:
  SyncPart(const MenuContext& context, const std::vector<std::string>& part) {
    for (const std::string& relative : part) {
      if (auto split = paths::Split(StartMenuPathOf(context, relative))) windows_.push_back(std::move(*split));
      linux_.push_back(context.programs_on_disk + "/" + relative);
    }
  }
  bool Holds(const menu::EntryOwner& owner) const {
    if (owner.link_is_linux_path) {
      return std::any_of(linux_.begin(), linux_.end(), [&](const std::string& path) {
        return owner.link == path || owner.link.compare(0, path.size() + 1, path + "/") == 0;
      });
    }
    const auto link = paths::Split(sys::AnsiFromUtf8(owner.link));
    return link && std::any_of(windows_.begin(), windows_.end(),
                               [&](const paths::SplitPath& path) { return paths::IsAtOrBelow(*link, path); });
  }

 private:
  std::vector<paths::SplitPath> windows_;
  std::vector<std::string> linux_;
};

std::string EntryLink(const menu::FoundEntry& entry) {
  return entry.owner ? entry.owner->link : "";
}

}  // namespace

void MenuAfterWrite(const MenuSettings& settings, const std::string& link, const std::string& replaced,
                    Outcome& outcome) {
  if (!settings.menu && replaced.empty()) return;
  std::string why;
  const auto context = MenuContextOf(settings, &why);
  if (!context) {
    MenuTrouble("no desktop menu: " + why, outcome);
    return;
  }
  if (!replaced.empty()) RemoveGoneEntries(*context, {replaced}, outcome);
  if (!settings.menu) return;
  const auto fields = ReadLinkFile(link, &why);
  const auto split = paths::Split(link);
  const auto programs = paths::Split(context->programs);
  if (!split || !programs || !paths::IsStrictlyBelow(*split, *programs)) return;  // outside the Start menu: no entry
  const auto files = fields ? ShortcutFilesOf(*context, link, *fields, &why) : std::nullopt;
  const menu::Change change =
      files ? menu::WriteShortcut(context->place, *files, context->prefix, /*dry_run=*/false, *context->run)
            : menu::Change{Kind::kFailed, why};
  if (!change.icon_trouble.empty()) {
    MenuTrouble("no icon for " + sys::Utf8FromAnsi(link) + ": " + change.icon_trouble, outcome);
  }
  if (change.kind == Kind::kFailed) {
    MenuTrouble("no desktop menu entry for " + sys::Utf8FromAnsi(link) + ": " + change.detail, outcome);
    return;
  }
  for (const std::string& held : change.held) MenuTrouble("the desktop menu entry is incomplete: " + held, outcome);
  outcome.json.Set("menu_entry", Shown(change.detail));
  if (change.displaced_icons.empty()) return;
  std::vector<std::string> removed;
  std::vector<std::string> failures;
  menu::RemoveUnusedIcons(context->place, {change.displaced_icons.begin(), change.displaced_icons.end()}, {},
                          /*dry_run=*/false, &removed, &failures);
  context->run->FilesRemoved();
  for (const std::string& file : removed) outcome.steps.push_back("removed desktop menu file " + Shown(file));
  for (const std::string& failure : failures) MenuTrouble("an icon stays: " + failure, outcome);
}

void MenuAfterRemoval(const MenuSettings& settings, const std::string& path, Outcome& outcome) {
  MenuAfterRemovals(settings, {path}, outcome);
}

void MenuAfterRemovals(const MenuSettings& settings, const std::vector<std::string>& paths, Outcome& outcome) {
  if (paths.empty()) return;
  std::string why;
  const auto context = MenuContextOf(settings, &why);
  if (!context) {
    MenuTrouble("the desktop menu cannot be cleared: " + why, outcome);
    return;
  }
  RemoveGoneEntries(*context, paths, outcome);
}

Outcome MenuSync(const MenuSettings& settings, bool dry_run, const std::vector<std::string>* part) {
  std::string why;
  // As they were before the sync: it changes only those it writes, which stay.
  std::vector<menu::FoundEntry> entries;
  std::vector<std::string> unscanned;  // said after the writes' failures, where the stale entries are looked for
  const auto context = MenuContextOf(settings, &why, &entries, &unscanned);
  if (!context) return Outcome::Failed("no desktop menu: " + Shown(why), Status::kEnvironment);
  if (context->programs_on_disk.empty()) part = nullptr;  // no part to name: all of it
  const std::optional<SyncPart> in_part =
      part != nullptr ? std::optional<SyncPart>(SyncPart(*context, *part)) : std::nullopt;
  SyncReport report;
  // A dry run's files are not there to be counted on later in the run.
  menu::MenuRun dry_run_memory(context->place);
  menu::MenuRun& run = dry_run ? dry_run_memory : *context->run;
  run.Scanned(entries);
  std::set<std::string> displaced_icons;
  std::set<std::string> entry_files;                                    // the entry each link has now
  std::vector<std::pair<std::string, std::string>> links_with_entries;  // Windows path, Linux path or ""
  // Under a watcher a stop waits, blocked, for the file being written.
  bool stopped = false;
  const std::vector<ListedLink> listing = StartMenuLinks(*context, part);
  for (const ListedLink& listed : listing) {
    if ((stopped = sys::StopPending())) break;
    const std::string& windows_link = listed.link;
    const std::string link = sys::Utf8FromAnsi(windows_link);
    if (!listed.unreadable.empty()) {
      report.Add("skip", link, "", sys::Utf8FromAnsi(listed.unreadable));
      continue;
    }
    // An entry made from the link as it is now, with all else in place: nothing to read.
    std::string on_disk = listed.on_disk;
    std::string stamp = LinkStamp(*context, on_disk);
    if (stamp.empty()) on_disk.clear();  // not found as listed: mapped instead
    const auto path = MenuPathOf(*context, windows_link, &why, &on_disk);
    if (stamp.empty()) stamp = LinkStamp(*context, on_disk);
    if (path && menu::ShortcutCurrent(context->place, *path, stamp, run)) {
      entry_files.insert(menu::EntryFile(context->place, *path));
      links_with_entries.emplace_back(windows_link, std::move(on_disk));
      continue;
    }
    std::string unreadable;
    const auto fields = ReadLinkFile(windows_link, &unreadable);
    if (!fields) {
      report.Add("skip", link, "", sys::Utf8FromAnsi(unreadable));
      continue;
    }
    // The stamp taken before the read: a link changed meanwhile gets its entry rebuilt next time.
    const auto files =
        ShortcutFilesOf(*context, windows_link, *fields, &why, &on_disk, stamp.empty() ? nullptr : &stamp);
    const menu::Change change = files ? menu::WriteShortcut(context->place, *files, context->prefix, dry_run, run)
                                      : menu::Change{Kind::kFailed, why};
    if (!change.icon_trouble.empty()) report.failures.push_back(link + ": no icon: " + change.icon_trouble);
    displaced_icons.insert(change.displaced_icons.begin(), change.displaced_icons.end());
    if (change.kind != Kind::kFailed && files) {
      entry_files.insert(menu::EntryFile(context->place, files->path));
      links_with_entries.emplace_back(windows_link, std::move(on_disk));
    }
    for (const std::string& held : change.held) {
      report.failures.push_back(held);
      report.Add("held", link, "", held);
    }
    if (change.kind == Kind::kNone) continue;
    if (change.kind == Kind::kFailed) {
      report.failures.push_back(link + ": " + change.detail);
      report.Add("fail", link, "", change.detail, change.files);
      continue;
    }
    report.Add(
        ChangeName(change.kind), link, change.detail,
        change.kind == Kind::kKeptForeign ? "written by another tool (menu remove, then sync, takes it over)" : "",
        change.files);
  }
  // Entries of gone links; and of links that have their entry elsewhere now:
  // ours of an earlier layout, and, but in ~/.wine, Wine's in its layout.
  run.scanned_entries.clear();
  run.entries_scanned = false;
  std::vector<menu::FoundEntry> stale;
  report.failures.insert(report.failures.end(), unscanned.begin(), unscanned.end());
  std::set<std::string> links_served;  // the links that have an entry, resolved; made when needed
  for (menu::FoundEntry& entry : entries) {
    if (stopped) break;  // what is stale waits for the next pass
    if (entry_files.count(entry.file) != 0) continue;
    if (in_part && !in_part->Holds(*entry.owner)) continue;  // not looked at: kept as it is
    if (links_served.empty()) {
      for (const auto& [link, on_disk] : links_with_entries) {
        links_served.insert(on_disk.empty() ? LinkFileKey(link) : LinkFileKeyOfPath(on_disk));
      }
    }
    const bool moved =
        (entry.owner->written_here || !context->default_prefix) && links_served.count(OwnerLinkKey(*entry.owner)) != 0;
    std::string why;
    if (moved || LinkGone(*entry.owner, &why)) stale.push_back(std::move(entry));
    if (!why.empty()) report.failures.push_back(why);
  }
  std::vector<std::string> removed;
  menu::RemoveEntries(context->place, stale, dry_run, &removed, &report.failures);
  // Icons that rewritten entries (of this version or an earlier) named before.
  const std::set<std::string> gone_files(removed.begin(), removed.end());
  menu::RemoveUnusedIcons(context->place, std::move(displaced_icons), gone_files, dry_run, &removed, &report.failures);
  // What killed runs left anywhere in the menu is looked for by a whole sync
  // (a watcher's first): a part's costs what changed, not the whole menu.
  if (!in_part) menu::RemoveLeftovers(context->place, dry_run, &removed, &report.failures, &run);
  if (!removed.empty() && !dry_run) run.FilesRemoved();
  for (const std::string& file : removed) report.Add("remove", "", file, "", {file});

  Outcome outcome;
  // What a dry run would do is its answer; what a sync did is a report.
  (dry_run ? outcome.lines : outcome.steps) = report.lines;
  outcome.json.Set("actions", std::move(report.actions));
  outcome.json.Set("changed", report.changed);
  outcome.json.Set("links", static_cast<int>(listing.size()));  // looked at
  if (part != nullptr) outcome.json.Set("part", Strings(*part));
  if (const auto programs = sys::LinuxPathOf(context->programs)) outcome.json.Set("programs", Shown(*programs));
  outcome.message = std::string(dry_run ? "would change " : "changed ") + std::to_string(report.changed) +
                    " desktop menu file(s) of " + Shown(context->prefix);
  if (stopped) {
    outcome.status = Status::kFailed;
    outcome.message += "; stopped by a signal before the end (the next sync finishes)";
  } else if (!report.failures.empty()) {
    outcome.status = Status::kFailed;
    outcome.message +=
        "; " + std::to_string(report.failures.size()) + " failed (the first: " + Shown(report.failures.front()) + ")";
  }
  return outcome;
}

Outcome MenuRemoveAll(const MenuSettings& settings, bool dry_run) {
  std::string why;
  const auto context = MenuContextOf(settings, &why);
  if (!context) return Outcome::Failed("no desktop menu: " + Shown(why), Status::kEnvironment);
  std::vector<std::string> removed;
  std::vector<std::string> failures;
  const auto entries = EntriesOfPrefix(*context, &failures);
  menu::RemoveEntries(context->place, entries, dry_run, &removed, &failures);
  menu::RemoveLeftovers(context->place, dry_run, &removed, &failures);
  if (!dry_run) context->run->FilesRemoved();
  Outcome outcome;
  std::vector<std::string>& lines = dry_run ? outcome.lines : outcome.steps;
  for (const std::string& file : removed) lines.push_back("remove " + Shown(file));
  for (const std::string& failure : failures) lines.push_back("fail " + Shown(failure));
  outcome.json.Set("removed", Strings(removed));
  outcome.json.Set("failures", Strings(failures));
  outcome.message = std::string(dry_run ? "would remove " : "removed ") + std::to_string(removed.size()) +
                    " desktop menu file(s) of " + Shown(context->prefix);
  if (!failures.empty()) {
    outcome.status = Status::kFailed;
    outcome.message +=
        "; " + std::to_string(failures.size()) + " could not be removed (the first: " + Shown(failures.front()) + ")";
  }
  return outcome;
}

Outcome MenuList(const MenuSettings& settings) {
  std::string why;
  const auto context = MenuContextOf(settings, &why);
  if (!context) return Outcome::Failed("no desktop menu: " + Shown(why), Status::kEnvironment);
  Outcome outcome;
  json::Value entries = json::Value::Array();
  const auto add = [&](const std::string& state, const std::string& link, const std::string& file,
                       const std::string& writer, const std::vector<std::string>& held = {}) {
    json::Value entry = json::Value::Object();
    entry.Set("state", state);
    entry.Set("link", Shown(link));
    if (!file.empty()) entry.Set("entry", Shown(file));
    if (!writer.empty()) entry.Set("written_by", writer);
    if (!held.empty()) entry.Set("held", Strings(held));
    entries.Add(std::move(entry));
    std::string line = state + " " + Shown(link) + (file.empty() ? "" : " -> " + Shown(file));
    for (const std::string& why : held) line += "; " + Shown(why);
    outcome.lines.push_back(line);
  };
  std::vector<std::string> seen;
  menu::MenuRun run(context->place);
  for (const StartMenuShortcut& shortcut : StartMenuShortcuts(*context)) {
    const std::string link = sys::Utf8FromAnsi(shortcut.link);
    if (!shortcut.unreadable.empty()) continue;  // no shortcut to give an entry
    const auto files = ShortcutFilesOf(*context, shortcut.link, shortcut.fields, &why);
    const menu::Change change =
        files ? menu::WriteShortcut(context->place, *files, context->prefix, /*dry_run=*/true, run)
              : menu::Change{Kind::kFailed, why};
    const std::string file = files ? menu::EntryFile(context->place, files->path) : "";
    seen.push_back(file);
    if (!change.held.empty() && change.kind != Kind::kFailed && change.kind != Kind::kCreated) {
      add("held", link, file, "tavlek", change.held);
      continue;
    }
    switch (change.kind) {
      case Kind::kNone: add("ok", link, file, "tavlek"); break;
      case Kind::kKeptForeign: add("ok", link, file, "another tool"); break;
      case Kind::kUpdated: add("outdated", link, file, "tavlek"); break;
      case Kind::kCreated:
      case Kind::kFailed: add("missing", link, "", ""); break;
    }
  }
  std::vector<std::string> unread;
  const auto found = EntriesOfPrefix(*context, &unread);
  for (const std::string& failure : unread) outcome.warnings.push_back(Shown(failure));
  for (const menu::FoundEntry& entry : found) {
    const bool listed = std::find(seen.begin(), seen.end(), entry.file) != seen.end();
    if (listed) continue;
    const std::string writer = entry.owner->written_here ? "tavlek" : "another tool";
    add(LinkGone(*entry.owner) ? "stale" : "ok", EntryLink(entry), entry.file, writer);
  }
  outcome.json.Set("entries", std::move(entries));
  outcome.message = std::to_string(outcome.lines.size()) + " shortcut(s) and entries of " + Shown(context->prefix);
  return outcome;
}

std::vector<std::string> MenuFolders(const MenuSettings& settings) {
  std::string why;
  const auto place = settings.menu ? menu::PlaceFromEnvironment(&why) : std::nullopt;
  if (!place) return {};
  return {place->data_home, place->config_home};
}

}  // namespace tavlek::cli
