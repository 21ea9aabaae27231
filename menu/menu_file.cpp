#include "menu/menu_file.h"

namespace tavlek::menu {
namespace {

// Appends `text` to `out`, escaped.
void AppendXml(std::string& out, std::string_view text) {
  if (text.find_first_of("&<>\"'") == std::string_view::npos) {
    out.append(text);
    return;
  }
  for (const char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
}

std::string UnescapeXml(std::string_view text) {
  static const std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  if (text.find('&') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool replaced = false;
    for (const auto& [entity, c] : kEntities) {
      if (text[i] == '&' && text.compare(i, entity.size(), entity) == 0) {
        out += c;
        i += entity.size() - 1;
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[i];
  }
  return out;
}

// The texts of every <tag>...</tag> in `xml`.
std::vector<std::string> ElementTexts(std::string_view xml, const std::string& tag) {
  const std::string open = "<" + tag + ">";
  const std::string close = "</" + tag + ">";
  std::vector<std::string> texts;
  for (std::size_t at = xml.find(open); at != std::string_view::npos; at = xml.find(open, at)) {
    const std::size_t start = at + open.size();
    const std::size_t end = xml.find(close, start);
    if (end == std::string_view::npos) break;
    std::string_view text = xml.substr(start, end - start);
    while (!text.empty() && (text.front() == ' ' || text.front() == '\n')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.remove_suffix(1);
    texts.push_back(UnescapeXml(text));
    at = end + close.size();
  }
  return texts;
}

}  // namespace

std::string MenuFileText(const MenuPath& path) {
  return MenuFileText(path, MenuLevels(path), "");
}

std::string MenuFileText(const MenuPath& path, const std::vector<MenuLevel>& levels, std::string_view mark) {
  std::string text =
      "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
      " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n";
  text.reserve(text.size() + mark.size() + 64 + 160 * (levels.size() + 1));
  text.append(mark).append("<Menu>\n  <Name>Applications</Name>\n");
  std::size_t indent = 2;
  for (const MenuLevel& level : levels) {
    text.append(indent, ' ').append("<Menu>\n");
    indent += 2;
    text.append(indent, ' ').append("<Name>");
    AppendXml(text, level.name);
    text.append("</Name>\n");
    text.append(indent, ' ').append("<Directory>");
    AppendXml(text, level.name);
    text.append(".directory</Directory>\n");
  }
  text.append(indent, ' ').append("<Include><Filename>");
  AppendXml(text, DesktopFileId(path));
  text.append("</Filename></Include>\n");
  for (std::size_t i = 0; i < levels.size(); ++i) {
    indent -= 2;
    text.append(indent, ' ').append("</Menu>\n");
  }
  return text.append("</Menu>\n");
}

MenuReferences ReadMenuReferences(std::string_view xml) {
  return {ElementTexts(xml, "Filename"), ElementTexts(xml, "Directory")};
}

}  // namespace tavlek::menu
