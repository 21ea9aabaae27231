/*
 * Renders a tree of menu entries either as indented text lines or as a streamed JSON array. Both
 * writers keep the order of the entries given and call themselves for the contents of a folder.
 * The text leaves out empty shortcut fields, while the JSON writes every field, so its readers
 * find the same members in each shortcut.
 */
#include "cli/start_menu_tree.h"

#include <algorithm>

#include "cli/hotkey_reading.h"
#include "host-services/system.h"
#include "host-services/windows_path.h"

namespace tavlek::cli {
namespace {

using Kind = TreeEntry::Kind;

// Callers pad each label to 11 characters so that the values line up in one column.
void AddField(std::vector<std::string>& lines, const std::string& indent, const char* label, const std::string& value) {
  if (!value.empty()) lines.push_back(indent + label + value);
}

const char* KindName(Kind kind) {
  switch (kind) {
    case Kind::kFolder: return "folder";
    case Kind::kShortcut: return "shortcut";
    case Kind::kBrokenShortcut: return "broken-shortcut";
    case Kind::kFile: return "file";
    case Kind::kLink: return "link";
  }
  // Reached only by a value outside the enumerators; without a default the compiler can warn when
  // a new kind is not handled above.
  return "file";
}

json::Value ShortcutJson(const LinkFileFields& fields) {
  json::Value shortcut = json::Value::Object();
  shortcut.Set("target", fields.target);
  shortcut.Set("arguments", fields.arguments);
  shortcut.Set("working_directory", fields.working_directory);
  shortcut.Set("icon_file", fields.icon_file);
  shortcut.Set("icon_index", fields.icon_index);
  shortcut.Set("hotkey", static_cast<int>(fields.hotkey));
  shortcut.Set("hotkey_text", HotkeyValueText(fields.hotkey));
  shortcut.Set("show_command", fields.show_command);
  shortcut.Set("description", fields.description);
  return shortcut;
}

}  // namespace

// A value without a name here comes back as its number, so 5 gives "5"; the result is never empty,
// and the "show" line therefore appears for every readable shortcut.
std::string ShowCommandName(int show_command) {
  switch (show_command) {
    case 1: return "normal";
    case 3: return "maximized";
    case 7: return "minimized";
    default: return std::to_string(show_command);
  }
}

void WriteTreeText(const std::vector<TreeEntry>& entries, int depth, std::vector<std::string>& lines) {
  // Two spaces a level: at depth 1 a name starts after 2 spaces and its fields after 6. `depth`
  // must not be negative, as the cast would turn it into a huge length.
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  for (const TreeEntry& entry : entries) {
    switch (entry.kind) {
      case Kind::kFolder:
        lines.push_back(indent + entry.name + "\\");
        WriteTreeText(entry.entries, depth + 1, lines);
        break;
      case Kind::kShortcut: {
        const LinkFileFields& fields = entry.fields;
        const std::string field_indent = indent + "    ";
        lines.push_back(indent + entry.name);
        AddField(lines, field_indent, "target     ", fields.target);
        AddField(lines, field_indent, "arguments  ", fields.arguments);
        AddField(lines, field_indent, "folder     ", fields.working_directory);
        // Tested here because the joined text is never empty: without an icon file AddField would
        // still print ", 0".
        if (!fields.icon_file.empty()) {
          AddField(lines, field_indent, "icon       ", fields.icon_file + ", " + std::to_string(fields.icon_index));
        }
        AddField(lines, field_indent, "hotkey     ", HotkeyValueText(fields.hotkey));
        AddField(lines, field_indent, "show       ", ShowCommandName(fields.show_command));
        AddField(lines, field_indent, "comment    ", fields.description);
        break;
      }
      case Kind::kBrokenShortcut:
        lines.push_back(indent + entry.name + "  (cannot be read: " + entry.error + ")");
        break;
      case Kind::kFile: lines.push_back(indent + entry.name + "  (not a shortcut)"); break;
      case Kind::kLink: lines.push_back(indent + entry.name + "  (a link, not followed)"); break;
    }
  }
}

// Writes a bare array, so inside an object the caller must write the key first, as the recursion
// does with "entries". An empty folder still gets an empty array. Only one shortcut at a time is
// built as a value; the rest goes straight to the writer.
void WriteTreeJson(const std::vector<TreeEntry>& entries, json::StreamWriter& writer) {
  writer.BeginArray();
  for (const TreeEntry& entry : entries) {
    writer.BeginObject();
    writer.Key("name");
    writer.Write(entry.name);
    writer.Key("kind");
    writer.Write(KindName(entry.kind));
    if (entry.kind == Kind::kFolder) {
      writer.Key("entries");
      WriteTreeJson(entry.entries, writer);
    }
    if (entry.kind == Kind::kShortcut) {
      writer.Key("shortcut");
      writer.Write(ShortcutJson(entry.fields));
    }
    if (entry.kind == Kind::kBrokenShortcut) {
      writer.Key("error");
      writer.Write(entry.error);
    }
    writer.EndObject();
  }
  writer.EndArray();
}

}  // namespace tavlek::cli
