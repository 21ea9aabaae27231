/*
 * Groups the desktop entries by the prefix their Exec names, asks for each prefix's state, and
 * gathers the entries of those to prune into one list. That list goes to a single RemoveEntries
 * call after the loop, and the MIME cache is refreshed last, once files have really gone. A dry
 * run takes the same path and differs in the flag given to RemoveEntries, the refresh it skips and
 * the wording of the message. Paths and reasons stay UTF-8 while they are worked on and turn ANSI
 * on their way into the Outcome.
 */
#include "desktop/menu_prune.h"

#include <map>

#include "desktop/mime_cache.h"
#include "host-services/system.h"
#include "menu/files.h"
#include "menu/menu_store.h"
#include "prefixes/discovery.h"

namespace tavlek::cli {
namespace {

// The entries that name one prefix, spelt one way.
struct NamedPrefix {
  // Not empty in the map EntriesByPrefix returns: a key is made there by adding its first entry.
  std::vector<menu::FoundEntry> entries;
};

// Every entry below DATA/applications that names a prefix, by the prefix as
// its Exec spells it.
std::map<std::string, NamedPrefix> EntriesByPrefix(const menu::Place& place) {
  std::map<std::string, NamedPrefix> named;
  for (const std::string& file : menu::FilesBelow(place.data_home + "/applications", ".desktop")) {
    // Reads with a limit of 1 << 20 (1048576) bytes; a file that gives no text is passed over
    // without a word in the output.
    const auto text = menu::ReadRegularFile(file, 1u << 20);
    if (!text) continue;
    // An entry whose file has no menu path gets an empty one, so it still counts towards its
    // prefix.
    menu::FoundEntry entry{file, menu::MenuPathOfEntryFile(place, file).value_or(menu::MenuPath{}),
                           menu::ReadDesktopEntryKeys(*text), std::nullopt};
    entry.owner = menu::OwnerOfEntry(entry.keys);
    // The key is taken before push_back moves the entry. Two spellings of one folder make two
    // groups.
    if (entry.owner) named[entry.owner->prefix].entries.push_back(std::move(entry));
  }
  return named;
}

json::Value Strings(const std::vector<std::string>& texts) {
  json::Value list = json::Value::Array();
  for (const std::string& text : texts) list.Add(sys::AnsiFromUtf8(text));
  return list;
}

}  // namespace

Outcome MenuPrune(bool dry_run, bool unreachable) {
  std::string why;
  const auto place = menu::PlaceFromEnvironment(&why);
  // Looked up only once there is a place, so that `why` keeps the reason of the first failure.
  const auto home = place ? prefixes::HomeFromEnvironment(&why) : std::nullopt;
  if (!place || !home) return Outcome::Failed("no desktop menu: " + sys::AnsiFromUtf8(why), Status::kEnvironment);

  Outcome outcome;
  json::Value prefixes_json = json::Value::Array();
  std::vector<menu::FoundEntry> stale;
  int pruned_prefixes = 0;
  for (auto& [prefix, named] : EntriesByPrefix(*place)) {
    std::string action = "keep";
    std::string reason = prefixes::WhyNoPrefix(prefix, *home);
    std::optional<prefixes::PrefixState> state;
    // A prefix that WhyNoPrefix gives a reason against is not looked up: its state stays empty, is
    // shown as "refused", and its entries are kept even with `unreachable`.
    if (reason.empty()) state = prefixes::StateOfFolder(prefix, &reason);
    if (state == prefixes::PrefixState::kPresent) continue;  // nothing to say of a living prefix
    if (state == prefixes::PrefixState::kGone || (state == prefixes::PrefixState::kUnreachable && unreachable)) {
      action = "prune";
      ++pruned_prefixes;
      // Moves the entries but leaves the vector its length, so the counts taken from
      // named.entries.size() below still hold.
      for (menu::FoundEntry& entry : named.entries) stale.push_back(std::move(entry));
    } else if (state == prefixes::PrefixState::kUnreachable) {
      reason = "its folder's parent is missing (an unmounted drive?); --unreachable prunes it";
    } else {
      reason = "taken for no prefix: " + reason;
    }
    json::Value item = json::Value::Object();
    item.Set("prefix", sys::AnsiFromUtf8(prefix));
    item.Set("state", state ? prefixes::StateName(*state) : "refused");
    item.Set("action", action);
    item.Set("entries", static_cast<int>(named.entries.size()));
    if (action == "keep") item.Set("reason", sys::AnsiFromUtf8(reason));
    prefixes_json.Add(std::move(item));
    outcome.lines.push_back(sys::AnsiFromUtf8(
        action + " " + prefix + " (" + (state ? prefixes::StateName(*state) : "refused") + ", " +
        std::to_string(named.entries.size()) + " entries)" + (action == "keep" ? ": " + reason : "")));
  }
  std::vector<std::string> removed;
  std::vector<std::string> failures;
  menu::RemoveEntries(*place, stale, dry_run, &removed, &failures);
  for (const std::string& file : removed) outcome.lines.push_back("remove " + sys::AnsiFromUtf8(file));
  for (const std::string& failure : failures) outcome.lines.push_back("fail " + sys::AnsiFromUtf8(failure));
  std::string mime_cache = "unchanged";
  if (!dry_run && !removed.empty()) mime_cache = RefreshMimeCache(place->data_home + "/applications");
  // Any other text is the reason the refresh failed. It becomes a warning and leaves the status
  // alone, as the entries are already gone.
  if (mime_cache != "unchanged" && mime_cache != "refreshed" && mime_cache != "not installed") {
    outcome.warnings.push_back("the MIME cache is not refreshed: " + mime_cache);
  }

  outcome.json.Set("prefixes", std::move(prefixes_json));
  outcome.json.Set("removed", Strings(removed));
  outcome.json.Set("failures", Strings(failures));
  outcome.json.Set("mime_cache", mime_cache);
  outcome.message = std::string(dry_run ? "would remove " : "removed ") + std::to_string(removed.size()) +
                    " desktop menu file(s) of " + std::to_string(pruned_prefixes) + " gone prefix(es)";
  // A file that could not be removed fails the command, yet the lists of what was removed stay in
  // the result.
  if (!failures.empty()) {
    outcome.status = Status::kFailed;
    outcome.message += "; " + std::to_string(failures.size()) +
                       " could not be removed (the first: " + sys::AnsiFromUtf8(failures.front()) + ")";
  }
  return outcome;
}

}  // namespace tavlek::cli
