/*
 * Writes, compares and reads back the XML of a menu file. PutMenuFile alone spells the text out,
 * piece by piece, into either a builder that appends to a string or a matcher that consumes a text
 * already in memory, so what is written and what is recognised stay the same. Reading back is a
 * search for literal tags, not an XML parse. MenuFileReferences foretells the result of that
 * search from the path and levels, so a change to the layout, escaping or trimming must be carried
 * into it too.
 */
#include "menu/menu_file.h"

namespace tavlek::menu {
namespace {

// Where a menu file's text goes, piece by piece: a string it is built in,
// or a text it is held to as it would be built, so that a file read back is
// compared without building its text.
struct TextBuilder {
  std::string& out;
  void Put(std::string_view piece) { out.append(piece); }
  void Spaces(std::size_t count) { out.append(count, ' '); }
};

struct TextMatcher {
  std::string_view rest;
  // Once false it stays false and `rest` stops moving, so the remaining pieces cannot match by
  // chance.
  bool same = true;
  void Put(std::string_view piece) {
    same = same && rest.compare(0, piece.size(), piece) == 0;
    if (same) rest.remove_prefix(piece.size());
  }
  void Spaces(std::size_t count) {
    // Only `count` spaces are taken: with 4 there and 2 wanted this passes, and the next piece
    // then fails on the third. All spaces gives npos, which passes too.
    same = same && rest.size() >= count && rest.find_first_not_of(' ') >= count;
    if (same) rest.remove_prefix(count);
  }
};

const char* EntityOf(char c) {
  switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    case '\'': return "&apos;";
    default: return nullptr;
  }
}

// Puts `text`, escaped: a run of plain characters at a time.
template <typename Out>
void PutXml(Out& out, std::string_view text) {
  // Start of the run not yet put: "a&b" goes out as "a", "&amp;", "b".
  std::size_t plain = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char* entity = EntityOf(text[i]);
    if (entity == nullptr) continue;
    out.Put(text.substr(plain, i - plain));
    out.Put(entity);
    plain = i + 1;
  }
  out.Put(text.substr(plain));
}

constexpr std::string_view kMenuFileHead =
    "<!DOCTYPE Menu PUBLIC \"-//freedesktop//DTD Menu 1.0//EN\"\n"
    " \"http://www.freedesktop.org/standards/menu-spec/menu-1.0.dtd\">\n";

template <typename Out>
void PutMenuFile(Out& out, const MenuPath& path, const std::vector<MenuLevel>& levels, std::string_view mark) {
  out.Put(kMenuFileHead);
  out.Put(mark);
  out.Put("<Menu>\n  <Name>Applications</Name>\n");
  // With two levels the menus open at 2 and 4, the include stands at 6, and the loop below closes
  // them at 4 and 2.
  std::size_t indent = 2;
  for (const MenuLevel& level : levels) {
    out.Spaces(indent);
    out.Put("<Menu>\n");
    indent += 2;
    out.Spaces(indent);
    out.Put("<Name>");
    PutXml(out, level.name);
    out.Put("</Name>\n");
    out.Spaces(indent);
    out.Put("<Directory>");
    PutXml(out, level.name);
    out.Put(".directory</Directory>\n");
  }
  out.Spaces(indent);
  out.Put("<Include><Filename>");
  PutXml(out, DesktopFileId(path));
  out.Put("</Filename></Include>\n");
  for (std::size_t i = 0; i < levels.size(); ++i) {
    indent -= 2;
    out.Spaces(indent);
    out.Put("</Menu>\n");
  }
  out.Put("</Menu>\n");
}

// One pass, so nothing is resolved twice: "&amp;lt;" gives "&lt;", not "<". An entity outside the
// table stays as written.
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
        // The loop's own ++i steps over the entity's last character.
        i += entity.size() - 1;
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[i];
  }
  return out;
}

// An element's text without the spaces and line ends around it.
std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\n')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\n')) text.remove_suffix(1);
  return text;
}

// The texts of every <tag>...</tag> in `xml`.
std::vector<std::string> ElementTexts(std::string_view xml, const std::string& tag) {
  const std::string open = "<" + tag + ">";
  const std::string close = "</" + tag + ">";
  std::vector<std::string> texts;
  for (std::size_t at = xml.find(open); at != std::string_view::npos; at = xml.find(open, at)) {
    const std::size_t start = at + open.size();
    const std::size_t end = xml.find(close, start);
    // An element left open ends the search; the texts found before it are kept.
    if (end == std::string_view::npos) break;
    texts.push_back(UnescapeXml(Trimmed(xml.substr(start, end - start))));
    at = end + close.size();
  }
  return texts;
}

}  // namespace

std::string MenuFileText(const MenuPath& path) {
  return MenuFileText(path, MenuLevels(path), "");
}

std::string MenuFileText(const MenuPath& path, const std::vector<MenuLevel>& levels, std::string_view mark) {
  std::string text;
  // Only an estimate: a longer text makes the string grow.
  text.reserve(kMenuFileHead.size() + mark.size() + 64 + 160 * (levels.size() + 1));
  TextBuilder builder{text};
  PutMenuFile(builder, path, levels, mark);
  return text;
}

bool IsMenuFileText(std::string_view text, const MenuPath& path, const std::vector<MenuLevel>& levels,
                    std::string_view mark) {
  TextMatcher matcher{text};
  PutMenuFile(matcher, path, levels, mark);
  // Text left over after the last piece also makes it a different file.
  return matcher.same && matcher.rest.empty();
}

MenuReferences ReadMenuReferences(std::string_view xml) {
  return {ElementTexts(xml, "Filename"), ElementTexts(xml, "Directory")};
}

MenuReferences MenuFileReferences(const MenuPath& path, const std::vector<MenuLevel>& levels) {
  // Trimmed because ElementTexts trims: a name that starts with a space is read back without it.
  MenuReferences references{{std::string(Trimmed(DesktopFileId(path)))}, {}};
  references.directories.reserve(levels.size());
  for (const MenuLevel& level : levels) references.directories.emplace_back(Trimmed(level.name + ".directory"));
  return references;
}

}  // namespace tavlek::menu
