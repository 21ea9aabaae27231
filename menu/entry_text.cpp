/*
 * Checks, escapes and quotes text for desktop entries, and takes it apart again. An Exec value has
 * two layers: each argument is quoted, then the joined line is escaped like any other value.
 * Reading peels them in reverse, escapes first, then quotes and percent signs. The escaping
 * functions do not check their input, so UnfitText has to pass the text before it is written.
 */
#include "menu/entry_text.h"

#include <algorithm>
#include <cstdint>

namespace tavlek::menu {
namespace {

// The percent sign is not among them: it is doubled, with or without quotes.
constexpr std::string_view kReserved = " \t\n\"'\\><~|&;$*?#()`";

// The length of the UTF-8 sequence at `text[at]`, or 0 when it is not one
// (overlong forms, surrogates and values past U+10FFFF included).
std::size_t SequenceLength(std::string_view text, std::size_t at) {
  // Plain char may be signed, which would upset the comparisons and masks below.
  const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
  const std::uint8_t lead = byte(at);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  std::uint32_t value = 0;
  if ((lead & 0xE0) == 0xC0) {
    length = 2;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    length = 3;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    length = 4;
    value = lead & 0x07;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is invalid, and the loop below must not read past
  // it.
  if (at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
    // Each further byte adds six bits: E2 82 AC gives 0x02, then 0x82, then 0x20AC.
    value = (value << 6) | (byte(at + i) & 0x3F);
  }
  // Indexed by length, the least value that needs that many bytes. C0 80 gives 0, below 0x80, and
  // is refused as overlong.
  constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
  return length;
}

// The codes that a launcher expands (or drops, the deprecated ones); any other
// "%x" is kept as written, as Wine writes a "%" in a name.
bool IsFieldCode(char c) {
  return std::string_view("%fFuUdDnNickvm").find(c) != std::string_view::npos;
}

}  // namespace

std::optional<std::string> UnfitText(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = SequenceLength(text, at);
    if (length == 0) return "it is not valid UTF-8 (byte " + std::to_string(at) + ")";
    const auto c = static_cast<std::uint8_t>(text[at]);
    // Only one-byte sequences are tested, so the lead byte of a longer one is not taken for a
    // control character.
    if (length == 1 && ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F)) {
      return "it holds the control character " + std::to_string(c) + " (byte " + std::to_string(at) + ")";
    }
    at += length;
  }
  return std::nullopt;
}

std::string EscapeValue(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\t': out += "\\t"; break;
      case '\r': out += "\\r"; break;
      // Only a blank at the front needs the escape, because a reader strips blanks after the "=".
      case ' ': out += i == 0 ? "\\s" : " "; break;
      default: out += c;
    }
  }
  return out;
}

std::string UnescapeValue(std::string_view value) {
  std::size_t at = value.find('\\');
  if (at == std::string_view::npos) return std::string(value);
  std::string out;
  out.reserve(value.size());
  std::size_t start = 0;
  // The loop wants a character after the backslash, so `start` never passes the end of the value.
  for (; at != std::string_view::npos && at + 1 < value.size(); at = value.find('\\', start)) {
    out.append(value.substr(start, at - start));
    switch (value[at + 1]) {
      case 's': out += ' '; break;
      case 'n': out += '\n'; break;
      case 't': out += '\t'; break;
      case 'r': out += '\r'; break;
      case '\\': out += '\\'; break;
      // Both the backslash and the character stay for an unknown escape.
      default: out += '\\', out += value[at + 1];
    }
    start = at + 2;
  }
  return out.append(value.substr(start));  // a lone backslash at the end stays
}

std::string QuoteExecArgument(std::string_view argument) {
  // An empty argument is written as a pair of quotes; without them it would vanish between the
  // blanks.
  const bool quote = argument.empty() || argument.find_first_of(kReserved) != std::string_view::npos;
  std::string out = quote ? "\"" : "";
  for (const char c : argument) {
    if (c == '%') {
      out += "%%";
      continue;
    }
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out += '\\';
    out += c;
  }
  if (quote) out += '"';
  return out;
}

std::string ExecValue(const std::vector<std::string>& arguments) {
  std::string line;
  for (const std::string& argument : arguments) line += (line.empty() ? "" : " ") + QuoteExecArgument(argument);
  // A backslash in an argument is doubled by the quoting and again here, so C:\A has four of them
  // in the file.
  return EscapeValue(line);
}

namespace {

// Where the run of characters from `at` that are not `special` ends: a
// test a character, where a search of a set would call a search for each.
template <typename Special>
std::size_t RunEnd(const std::string& line, std::size_t at, Special special) {
  while (at < line.size() && !special(line[at])) ++at;
  return at;
}

}  // namespace

std::optional<std::vector<std::string>> SplitExecValue(std::string_view value) {
  const std::string line = UnescapeValue(value);
  std::vector<std::string> arguments;
  std::string word;
  // Kept apart from `word` being empty, so that a pair of quotes with nothing inside still gives
  // an argument.
  bool in_word = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\n') {
      if (in_word) arguments.push_back(std::move(word));
      // A moved-from string has no promised content, so it is cleared before the next word.
      word.clear();
      in_word = false;
      continue;
    }
    in_word = true;
    if (c == '%' && i + 1 < line.size() && IsFieldCode(line[i + 1])) {
      if (line[i + 1] == '%') word += '%';
      ++i;  // a field code stands for nothing here
    } else if (c == '\\' && i + 1 < line.size()) {
      // Outside quotes a backslash makes whatever follows it plain, a blank or a quote included.
      word += line[++i];
    } else if (c == '\'') {
      const auto end = line.find('\'', i + 1);
      if (end == std::string::npos) return std::nullopt;
      // Nothing is special between single quotes, so the text is taken whole.
      word.append(line, i + 1, end - i - 1);
      i = end;
    } else if (c == '"') {
      for (++i;; ++i) {
        // The run of characters that stand for themselves, at once.
        const std::size_t special = RunEnd(line, i, [](char c) { return c == '"' || c == '\\' || c == '%'; });
        word.append(line, i, special - i);
        i = special;
        if (i >= line.size()) return std::nullopt;
        if (line[i] == '"') break;
        // Inside double quotes a backslash escapes only these four; before any other character it
        // stays, so "a\b" keeps it.
        if (line[i] == '\\' && i + 1 < line.size() &&
            std::string_view("\"`$\\").find(line[i + 1]) != std::string::npos) {
          ++i;
        } else if (line[i] == '%' && i + 1 < line.size() && line[i + 1] == '%') {
          ++i;
        }
        word += line[i];
      }
    } else {
      // The run of plain characters from here, at once.
      const std::size_t end = RunEnd(line, i + 1, [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '%' || c == '\\' || c == '\'' || c == '"';
      });
      word.append(line, i, end - i);
      // The loop's own increment then lands on the character that ended the run.
      i = end - 1;
    }
  }
  if (in_word) arguments.push_back(std::move(word));
  return arguments;
}

bool ExecHasLonePercent(std::string_view value) {
  const std::string line = UnescapeValue(value);
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] != '%') continue;
    if (i + 1 == line.size() || line[i + 1] != '%') return true;
    // Percent signs are paired from the left, so "%%%f" is one pair and then a lone one.
    ++i;
  }
  return false;
}

}  // namespace tavlek::menu
