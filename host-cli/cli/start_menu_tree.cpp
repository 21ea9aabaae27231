#include "cli/start_menu_tree.h"

#include <algorithm>

#include "cli/hotkey_reading.h"
#include "services/folder_tree.h"
#include "services/windows_path.h"
#include "system.h"

namespace tavlek::cli {
namespace {

using Kind = TreeEntry::Kind;

bool ListedBefore(const TreeEntry& left, const TreeEntry& right) {
  const bool left_folder = left.kind == Kind::kFolder;
  const bool right_folder = right.kind == Kind::kFolder;
  if (left_folder != right_folder) return left_folder;
  return folders::NameBefore(left.name, right.name);
}

TreeEntry EntryFor(const std::string& folder, const sys::Entry& entry) {
  const std::string path = paths::Child(folder, entry.name);
  TreeEntry tree{Kind::kFile, entry.name, {}, "", {}};
  if (entry.kind == sys::EntryKind::kLink) {
    tree.kind = Kind::kLink;
  } else if (entry.kind == sys::EntryKind::kFolder) {
    tree.kind = Kind::kFolder;
    tree.entries = ReadTree(path);
  } else if (paths::SameName(paths::ExtensionOf(entry.name), "lnk")) {
    std::string error;
    if (auto fields = ReadLinkFile(path, &error)) {
      tree.kind = Kind::kShortcut;
      tree.fields = *fields;
    } else {
      tree.kind = Kind::kBrokenShortcut;
      tree.error = error;
    }
  }
  return tree;
}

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
  return "file";
}

json::Value ShortcutJson(const LinkFields& fields) {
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

std::vector<TreeEntry> ReadTree(const std::string& folder) {
  std::vector<TreeEntry> tree;
  const auto entries = sys::ListFolder(folder);
  if (!entries) return tree;
  for (const sys::Entry& entry : *entries) tree.push_back(EntryFor(folder, entry));
  std::sort(tree.begin(), tree.end(), ListedBefore);
  return tree;
}

std::string ShowCommandName(int show_command) {
  switch (show_command) {
    case 1: return "normal";
    case 3: return "maximized";
    case 7: return "minimized";
    default: return std::to_string(show_command);
  }
}

void WriteTreeText(const std::vector<TreeEntry>& entries, int depth, std::vector<std::string>& lines) {
  const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
  for (const TreeEntry& entry : entries) {
    switch (entry.kind) {
      case Kind::kFolder:
        lines.push_back(indent + entry.name + "\\");
        WriteTreeText(entry.entries, depth + 1, lines);
        break;
      case Kind::kShortcut: {
        const LinkFields& fields = entry.fields;
        const std::string field_indent = indent + "    ";
        lines.push_back(indent + entry.name);
        AddField(lines, field_indent, "target     ", fields.target);
        AddField(lines, field_indent, "arguments  ", fields.arguments);
        AddField(lines, field_indent, "folder     ", fields.working_directory);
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
