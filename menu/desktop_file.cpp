/*
 * Builds the text of application and folder entries and reads such text back into keys. Both
 * writers pass their plain fields through one helper that leaves out empty ones and refuses unfit
 * ones, so a bad field gives a reason and no text. Both readers share one line scanner and take
 * the first of repeated keys. Exec is the exception in both directions: it is quoted as a command
 * when written and stays escaped when read.
 */
#include "menu/desktop_file.h"

#include "menu/entry_text.h"

namespace tavlek::menu {
namespace {

// Appends "key=value" for a field that is set; false and `why` when unfit.
bool AddKey(std::string& text, const char* key, const std::string& value, std::string* why) {
  // An empty field counts as success and writes no line, so a required one has to be checked by
  // the caller first.
  if (value.empty()) return true;
  if (auto unfit = UnfitText(value)) {
    *why = std::string("the ") + key + " " + *unfit;
    return false;
  }
  text += std::string(key) + "=" + EscapeValue(value) + "\n";
  return true;
}

}  // namespace

std::optional<std::string> ApplicationEntryText(const ApplicationEntry& entry, std::string* why) {
  if (entry.name.empty() || entry.exec.empty()) {
    *why = "an entry needs a name and a command";
    return std::nullopt;
  }
  // Exec does not go through AddKey, so its arguments are checked here, before ExecValue escapes
  // them.
  for (const std::string& argument : entry.exec) {
    if (auto unfit = UnfitText(argument)) {
      *why = "the command " + *unfit;
      return std::nullopt;
    }
    // UnfitText lets these three through, since a plain value can carry them escaped; a command
    // refuses them.
    if (argument.find_first_of("\t\n\r") != std::string::npos) {
      *why = "the command holds a tab or a line break";
      return std::nullopt;
    }
  }
  std::string text = "[Desktop Entry]\nType=Application\n";
  if (!AddKey(text, "Name", entry.name, why)) return std::nullopt;
  text += "Exec=" + ExecValue(entry.exec) + "\n";
  // The chain stops at the first field that fails, so `why` names that one and the text so far is
  // dropped.
  if (!AddKey(text, "Path", entry.working_directory, why) || !AddKey(text, "Comment", entry.comment, why) ||
      !AddKey(text, "Icon", entry.icon, why) || !AddKey(text, "StartupWMClass", entry.startup_wm_class, why) ||
      !AddKey(text, kLinkKey, entry.link, why) || !AddKey(text, kIconKey, entry.icon_record, why) ||
      !AddKey(text, kIconSourceKey, entry.icon_source, why) || !AddKey(text, kStampKey, entry.stamp, why)) {
    return std::nullopt;
  }
  text += "StartupNotify=true\n";
  return text;
}

std::optional<std::string> DirectoryEntryText(const std::string& name, const std::string& icon, std::string* why) {
  std::string text = "[Desktop Entry]\nType=Directory\n";
  if (name.empty()) {
    *why = "a menu needs a name";
    return std::nullopt;
  }
  if (!AddKey(text, "Name", name, why) || !AddKey(text, "Icon", icon, why)) return std::nullopt;
  return text + kFolderKey + "=true\n";
}

namespace {

// Calls `take(key, value)` for each key of the [Desktop Entry] group in
// order, the value as written, until it gives false.
template <typename Take>
void ForEachDesktopEntryKey(std::string_view text, Take take) {
  // Keys before the first group header are passed over.
  bool in_group = false;
  while (!text.empty()) {
    const auto end = text.find('\n');
    // Without a final newline `end` is npos, and the rest of the text is the last line.
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '[') {
      in_group = line == "[Desktop Entry]";
      continue;
    }
    // The first "=" divides the line, so a value may hold more of them.
    const auto equals = line.find('=');
    if (!in_group || equals == std::string_view::npos) continue;
    std::string_view key = line.substr(0, equals);
    std::string_view value = line.substr(equals + 1);
    while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
    while (!value.empty() && value.front() == ' ') value.remove_prefix(1);
    if (!take(key, value)) return;
  }
}

std::string ValueOf(std::string_view key, std::string_view value) {
  // SplitExecValue undoes the value escapes itself; doing it here too would turn four backslashes
  // into one before the quoting is read.
  return key == "Exec" ? std::string(value) : UnescapeValue(value);
}

}  // namespace

std::map<std::string, std::string> ReadDesktopEntryKeys(std::string_view text) {
  std::map<std::string, std::string> keys;
  ForEachDesktopEntryKey(text, [&](std::string_view key, std::string_view value) {
    const auto [at, added] = keys.try_emplace(std::string(key));
    if (added) at->second = ValueOf(key, value);  // the first one counts
    return true;
  });
  return keys;
}

std::optional<std::string> DesktopEntryValue(std::string_view text, std::string_view wanted) {
  std::optional<std::string> found;
  ForEachDesktopEntryKey(text, [&](std::string_view key, std::string_view value) {
    if (key == wanted) found = ValueOf(key, value);
    // Stopping at the first match gives the same answer for a repeated key as
    // ReadDesktopEntryKeys.
    return !found;
  });
  return found;
}

}  // namespace tavlek::menu
