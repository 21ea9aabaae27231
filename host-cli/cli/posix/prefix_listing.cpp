/*
 * Reports each discovered prefix twice over, as a JSON item and as text lines, from the same
 * values. For a prefix that is present, StartMenuOf switches the whole process to it to read its
 * Programs folder, so the loop changes shared state: WINEPREFIX and the folder remembered by
 * HostContext. After the loop ListPrefixes puts WINEPREFIX back and has the remembered folder
 * forgotten.
 */
#include "cli/prefix_listing.h"

#include <cstdlib>

#include "cli/session.h"
#include "config/user_configuration.h"
#include "host-services/system.h"
#include "menu/layout.h"
#include "prefixes/entry_index.h"
#include "prefixes/wine_choice.h"
#include "report/tree_reading.h"

namespace tavlek::cli {
namespace {

using prefixes::FoundPrefix;

// Goes down through the folders, which are not counted themselves. Broken shortcuts count as well:
// a folder with two shortcuts beside one broken shortcut gives 3.
std::size_t CountShortcuts(const std::vector<TreeEntry>& entries) {
  std::size_t count = 0;
  for (const TreeEntry& entry : entries) {
    if (entry.kind == TreeEntry::Kind::kFolder) count += CountShortcuts(entry.entries);
    if (entry.kind == TreeEntry::Kind::kShortcut || entry.kind == TreeEntry::Kind::kBrokenShortcut) ++count;
  }
  return count;
}

// A command line as a shell would take it back: words with blanks or quotes quoted.
std::string Shown(const std::vector<std::string>& words) {
  std::string line;
  for (const std::string& word : words) {
    // An empty word is not plain: it has to show as '' or it would vanish from the line.
    const bool plain = !word.empty() && word.find_first_of(" \t\n'\"\\$`;&|<>()*?[]#~") == std::string::npos;
    std::string quoted = "'";
    // A single quote cannot stand inside single quotes, so the quoting is closed, an escaped quote
    // added and the quoting opened again: it's becomes 'it'\''s'. The closing quote comes with the
    // next line.
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    line += (line.empty() ? "" : " ") + (plain ? word : quoted + "'");
  }
  return line;
}

std::string Joined(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) joined += (joined.empty() ? "" : ", ") + name;
  return joined;
}

// An empty list gives an empty array, so the keys filled from here are present even when there is
// nothing to tell.
json::Value Strings(const std::vector<std::string>& texts) {
  json::Value list = json::Value::Array();
  for (const std::string& text : texts) list.Add(sys::AnsiFromUtf8(text));
  return list;
}

// The Programs folder of a prefix that is there, as a Linux path ("" when it
// has none), and its shortcuts: read as the prefix in use, which it is for
// this look only.
struct StartMenu {
  std::string programs;
  std::size_t shortcuts = 0;
};
// Leaves the process switched to `folder`; putting it back is the caller's task. When the switch
// fails, the empty result stands.
StartMenu StartMenuOf(const std::string& folder) {
  StartMenu found;
  if (!sys::UsePrefix(folder)) return found;
  // The context remembers the Programs folder, so without this the folder of the prefix looked at
  // before could be taken for this one's.
  HostContext::Current().ForgetProgramsFolder();
  const std::string& programs = HostContext::Current().ProgramsFolder();
  if (const auto linux_path = sys::LinuxPathOf(programs)) found.programs = *linux_path;
  // Depends on the folder alone, not on the Linux path above: shortcuts are counted even where
  // that path could not be worked out.
  if (!programs.empty()) found.shortcuts = CountShortcuts(ReadTree(programs));
  return found;
}

}  // namespace

Outcome ListPrefixes(Session& session) {
  std::string why;
  // Read before the loop switches prefixes, so home->wine_prefix holds the value to go back to at
  // the end.
  const auto home = prefixes::HomeFromEnvironment(&why);
  const auto place = home ? menu::PlaceFromEnvironment(&why) : std::nullopt;
  if (!home || !place) return Outcome::Failed("no Wine prefixes to look for: " + why, Status::kEnvironment);
  const config::Configuration& configuration = config::UserConfiguration();
  const prefixes::EntryIndex index = prefixes::IndexEntries(*place);
  const prefixes::Discovery discovery = prefixes::DiscoverPrefixes(*home, configuration, index.named);

  Outcome outcome;
  for (const std::string& warning : discovery.warnings) outcome.warnings.push_back(sys::AnsiFromUtf8(warning));
  json::Value list = json::Value::Array();
  int kept = 0;
  for (const FoundPrefix& prefix : discovery.prefixes) {
    const auto entries = index.by_prefix.find(prefix.folder);
    const std::size_t entry_count = entries == index.by_prefix.end() ? 0 : entries->second.files.size();
    // The choice is made from the --wine option, the prefix's own setting, the configuration and
    // the Wines named by its menu entries; a prefix without entries hands in an empty list.
    const auto wine = prefixes::ChooseWine(
        session.settings().wine, prefix.setting, configuration,
        entries == index.by_prefix.end() ? std::vector<std::vector<std::string>>{} : entries->second.wines, &why);
    // One prefix whose Wine cannot be chosen ends the whole listing, with no partial report.
    if (!wine) return Outcome::Failed(sys::AnsiFromUtf8(why), Status::kUsage);
    const bool present = prefix.state == prefixes::PrefixState::kPresent;
    // A prefix that is not present is not switched to; it is listed with 0 shortcuts and no
    // Programs folder.
    const StartMenu start_menu = present ? StartMenuOf(prefix.folder) : StartMenu{};
    // Counts the kept menus whatever the state, so a gone prefix can be among them.
    kept += prefix.menu ? 1 : 0;

    json::Value item = json::Value::Object();
    item.Set("path", sys::AnsiFromUtf8(prefix.folder));
    item.Set("label", sys::AnsiFromUtf8(prefix.label));
    item.Set("found_in", Strings(prefix.found_in));
    item.Set("state", prefixes::StateName(prefix.state));
    item.Set("exists", present);
    item.Set("menu", prefix.menu);
    // The key is left out when there is no path to show, as is the text line below.
    if (!start_menu.programs.empty()) item.Set("programs", sys::AnsiFromUtf8(start_menu.programs));
    item.Set("shortcuts", static_cast<int>(start_menu.shortcuts));
    item.Set("entries", static_cast<int>(entry_count));
    item.Set("wine", Strings(wine->words));
    item.Set("wine_from", wine->from);
    list.Add(std::move(item));

    const auto line = [&](const std::string& utf8) { outcome.lines.push_back(sys::AnsiFromUtf8(utf8)); };
    line(prefix.label + "  " + prefix.folder);
    line(std::string("    state      ") + prefixes::StateName(prefix.state) +
         (prefix.menu ? ", desktop menu kept" : ", desktop menu not kept"));
    line("    found in   " + Joined(prefix.found_in));
    if (!start_menu.programs.empty()) line("    programs   " + start_menu.programs);
    line("    menu       " + std::to_string(start_menu.shortcuts) + " shortcut(s), " + std::to_string(entry_count) +
         " entr" + (entry_count == 1 ? "y" : "ies"));
    line("    wine       " + Shown(wine->words) + " (from " + wine->from + ")");
  }
  // The prefix in use is the one of the command line again.
  if (home->wine_prefix.empty()) {
    ::unsetenv("WINEPREFIX");
  } else {
    ::setenv("WINEPREFIX", home->wine_prefix.c_str(), 1);
  }
  // What is remembered now belongs to the last prefix looked at; once it is forgotten, the next
  // request finds the folder under the restored WINEPREFIX.
  HostContext::Current().ForgetProgramsFolder();
  outcome.json.Set("prefixes", std::move(list));
  outcome.message = std::to_string(discovery.prefixes.size()) + " Wine prefix(es), " + std::to_string(kept) +
                    " with the desktop menu kept";
  return outcome;
}

}  // namespace tavlek::cli
