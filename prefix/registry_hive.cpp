#include "prefix/registry_hive.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace tavlek::prefix::hive {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// One UTF-8 sequence at `at` as UTF-16 (bytes that are not UTF-8 pass as Latin-1).
void AppendUtf8(std::string_view text, std::size_t& at, std::u16string& out) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (length == 1 || at + length > text.size()) {
    out.push_back(lead);
    ++at;
    return;
  }
  char32_t code = lead & (0x3F >> (length - 1));
  for (int i = 1; i < length; ++i) code = (code << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
  at += length;
  if (code >= 0x10000) {
    code -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(code));
  }
}

// The escape sequence at `at` (a backslash and what follows it) as its unit;
// `at` is left after it. False for \x without a hex digit.
bool AppendEscape(std::string_view line, std::size_t& at, std::u16string& out) {
  const char escaped = line[at + 1];
  at += 2;
  switch (escaped) {
    case 'n': out.push_back(u'\n'); return true;
    case 'r': out.push_back(u'\r'); return true;
    case 't': out.push_back(u'\t'); return true;
    case '0': out.push_back(u'\0'); return true;
    case 'x': {
      char16_t unit = 0;
      int digits = 0;
      for (; digits < 4 && at < line.size() && HexDigit(line[at]) >= 0; ++digits, ++at) {
        unit = static_cast<char16_t>(unit * 16 + HexDigit(line[at]));
      }
      if (digits == 0) return false;
      out.push_back(unit);
      return true;
    }
    default: out.push_back(static_cast<unsigned char>(escaped)); return true;
  }
}

// The escaped text from `at` up to the unescaped `end` character, into
// `out`; `at` is left after that character. False when the text ends first.
// A hive holds tens of thousands of key lines, every one unescaped to be
// compared: runs of plain ASCII are taken whole, into a buffer the caller
// reuses.
bool UnescapeInto(std::string_view line, std::size_t& at, char end, std::u16string& out) {
  out.clear();
  while (at < line.size()) {
    std::size_t plain = at;
    while (plain < line.size()) {
      const auto c = static_cast<unsigned char>(line[plain]);
      if (c == static_cast<unsigned char>(end) || c == '\\' || c >= 0x80) break;
      ++plain;
    }
    if (plain > at) {
      out.append(line.begin() + static_cast<std::ptrdiff_t>(at), line.begin() + static_cast<std::ptrdiff_t>(plain));
      at = plain;
      continue;
    }
    const char c = line[at];
    if (c == end) {
      ++at;
      return true;
    }
    if (c != '\\' || at + 1 >= line.size()) {
      AppendUtf8(line, at, out);
      continue;
    }
    if (!AppendEscape(line, at, out)) return false;
  }
  return false;
}

std::optional<std::u16string> Unescape(std::string_view line, std::size_t& at, char end) {
  std::u16string out;
  if (!UnescapeInto(line, at, end, out)) return std::nullopt;
  return out;
}

char16_t Folded(char16_t unit) {
  return unit >= u'a' && unit <= u'z' ? static_cast<char16_t>(unit - 0x20) : unit;
}

// The units of escaped text one at a time, exactly as UnescapeInto would
// write them, so that a key line can be compared without being written out.
class EscapedUnits {
 public:
  enum class Step { kUnit, kEnd, kBroken };
  EscapedUnits(std::string_view line, std::size_t at, char end) : line_(line), at_(at), end_(end) {}

  Step Next(char16_t& unit) {
    if (pending_ != 0) {
      unit = pending_;
      pending_ = 0;
      return Step::kUnit;
    }
    if (at_ >= line_.size()) return Step::kBroken;
    const char c = line_[at_];
    if (c == end_) {
      ++at_;
      return Step::kEnd;
    }
    if (static_cast<unsigned char>(c) < 0x80 && (c != '\\' || at_ + 1 >= line_.size())) {
      unit = static_cast<unsigned char>(c);
      ++at_;
      return Step::kUnit;
    }
    if (c != '\\') {
      scratch_.clear();
      AppendUtf8(line_, at_, scratch_);
      unit = scratch_[0];
      if (scratch_.size() > 1) pending_ = scratch_[1];
      return Step::kUnit;
    }
    scratch_.clear();
    std::size_t at = at_;
    if (!AppendEscape(line_, at, scratch_)) return Step::kBroken;
    at_ = at;
    unit = scratch_[0];
    return Step::kUnit;
  }

  // The rest of the text up to its end, consumed as Next would consume it
  // but without giving the units (most key lines are passed over so): kEnd
  // or kBroken.
  Step Skip() {
    pending_ = 0;
    const std::size_t size = line_.size();
    while (at_ < size) {
      const auto c = static_cast<unsigned char>(line_[at_]);
      if (c == static_cast<unsigned char>(end_)) {
        ++at_;
        return Step::kEnd;
      }
      if (c == '\\' && at_ + 1 < size) {
        const bool hex = line_[at_ + 1] == 'x';
        at_ += 2;
        if (hex) {
          int digits = 0;
          for (; digits < 4 && at_ < size && HexDigit(line_[at_]) >= 0; ++digits) ++at_;
          if (digits == 0) return Step::kBroken;
        }
      } else if (c >= 0xC0) {  // a UTF-8 lead byte takes its sequence's length, if the text holds it
        const std::size_t length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
        at_ += at_ + length > size ? 1 : length;
      } else {
        ++at_;
      }
    }
    return Step::kBroken;
  }

 private:
  std::string_view line_;
  std::size_t at_;
  char end_;
  char16_t pending_ = 0;
  std::u16string scratch_;
};

// Which of `keys` a section line names, into `named` (one flag a key),
// without writing the key out: most lines differ from every key asked for
// within a few characters. False when the line is no section line (as
// SectionKeyOf says), `named` then unchanged. Without `must_be_whole`, a
// line that names none of the keys counts as a section line unread: the
// caller is in none of the keys, and a broken line would leave it there too.
bool SectionNames(std::string_view line, const std::vector<std::u16string_view>& keys, std::vector<char>& named,
                  bool must_be_whole) {
  if (line.empty() || line[0] != '[') return false;
  thread_local std::vector<char> matching;
  matching.assign(keys.size(), 1);
  std::size_t still_matching = keys.size();
  std::size_t at = 0;
  EscapedUnits units(line, 1, ']');
  while (still_matching > 0) {
    char16_t unit = 0;
    switch (units.Next(unit)) {
      case EscapedUnits::Step::kBroken: return false;
      case EscapedUnits::Step::kEnd:
        for (std::size_t i = 0; i < keys.size(); ++i) named[i] = matching[i] != 0 && at == keys[i].size();
        return true;
      case EscapedUnits::Step::kUnit:
        for (std::size_t i = 0; i < keys.size(); ++i) {
          if (matching[i] != 0 && (at >= keys[i].size() || Folded(keys[i][at]) != Folded(unit))) {
            matching[i] = 0;
            --still_matching;
          }
        }
        ++at;
        break;
    }
  }
  if (must_be_whole && units.Skip() == EscapedUnits::Step::kBroken) return false;
  std::fill(named.begin(), named.end(), 0);
  return true;
}

unsigned char FoldedByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - 0x20) : byte;
}

// SectionNames for the same keys on every line of a hive, faster: a key of
// plain ASCII is compared with the line's bytes as the file writes it (each
// backslash doubled), which answers as its units would wherever the two
// differ at plain characters; at an escape or a byte past ASCII the line
// is read by units after all.
class KeyMatcher {
 public:
  explicit KeyMatcher(const std::vector<std::u16string_view>& keys) : keys_(keys), named_(keys.size(), 0) {
    for (const std::u16string_view key : keys) {
      std::string written;
      bool plain = true;
      for (const char16_t unit : key) {
        plain = plain && unit < 0x80 && unit != u']';
        if (unit == u'\\') written.push_back('\\');
        written.push_back(static_cast<char>(unit));
      }
      written_.push_back(plain ? std::optional<std::string>(std::move(written)) : std::nullopt);
      all_plain_ = all_plain_ && plain;
    }
  }

  bool Names(std::string_view line, std::vector<char>& named, bool must_be_whole) {
    if (line.empty() || line[0] != '[') return false;
    if (const auto length = SimpleKeyLength(line); length && all_plain_) {
      // Its units are its bytes with the pairs undone, as the written keys'
      // are: only a key of its very length can be the one it names.
      const std::string_view key = line.substr(1, *length);
      for (std::size_t i = 0; i < keys_.size(); ++i)
        named[i] = written_[i]->size() == key.size() && SameBytes(key, *written_[i]);
      return true;
    }
    bool ended = false;  // the line's key was seen to end (so the line is a section line)
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      if (!written_[i]) return SectionNames(line, keys_, named, must_be_whole);
      const std::string& written = *written_[i];
      std::size_t at = 1;
      std::size_t matched = 0;
      while (matched < written.size() && at < line.size() && FoldedByte(line[at]) == FoldedByte(written[matched])) {
        ++at;
        ++matched;
      }
      if (at >= line.size()) return false;  // plain text to its end: no closing bracket
      const char byte = line[at];
      if (matched == written.size() && byte == ']') {
        named_[i] = 1;
        ended = true;
        continue;
      }
      named_[i] = 0;
      if (matched == written.size()) continue;  // the line's key goes on past this one
      // Both sides stand at the start of a unit (the written key's backslashes
      // come in pairs) unless the difference falls inside a pair; there the
      // line's escape may still spell a backslash.
      std::size_t backslashes = 0;
      while (backslashes < matched && written[matched - 1 - backslashes] == '\\') ++backslashes;
      if (byte == '\\' || static_cast<unsigned char>(byte) >= 0x80 || backslashes % 2 != 0) {
        return SectionNames(line, keys_, named, must_be_whole);
      }
      ended = ended || byte == ']';
    }
    if (must_be_whole && !ended && EscapedUnits(line, 1, ']').Skip() == EscapedUnits::Step::kBroken) return false;
    std::copy(named_.begin(), named_.end(), named.begin());
    return true;
  }

 private:
  // The length in bytes of a section line's key that is plain ASCII with
  // every backslash doubled, up to the closing bracket; nullopt for any
  // other line (an escape, a byte past ASCII, no bracket).
  // Found without a step per byte that branches: the first bracket by
  // memchr, then one pass that wants every backslash paired with exactly one
  // neighbour (longer runs go the slow way too, and Wine writes none: a key
  // name holds no backslash of its own).
  static std::optional<std::size_t> SimpleKeyLength(std::string_view line) {
    const void* found = std::memchr(line.data() + 1, ']', line.size() - 1);
    if (found == nullptr) return std::nullopt;
    const auto* bytes = reinterpret_cast<const unsigned char*>(line.data());
    const std::size_t close = static_cast<std::size_t>(static_cast<const char*>(found) - line.data());
    unsigned char bad = 0;  // bytes wide, so that the compiler can take many at a step
    for (std::size_t at = 1; at < close; ++at) {
      const auto backslash = static_cast<unsigned char>(bytes[at] == '\\');
      const auto before = static_cast<unsigned char>(bytes[at - 1] == '\\');
      const auto after = static_cast<unsigned char>(bytes[at + 1] == '\\');
      bad |= static_cast<unsigned char>((bytes[at] & 0x80u) | (backslash & ~(before ^ after) & 1u));
    }
    if (bad != 0) return std::nullopt;
    return close - 1;
  }

  static bool SameBytes(std::string_view line_key, const std::string& written) {
    for (std::size_t i = line_key.size(); i-- > 0;) {  // keys differ most near their ends
      if (FoldedByte(line_key[i]) != FoldedByte(written[i])) return false;
    }
    return true;
  }

  const std::vector<std::u16string_view>& keys_;
  bool all_plain_ = true;
  std::vector<std::optional<std::string>> written_;  // nullopt: a key that is not plain ASCII
  std::vector<char> named_;
};

bool SameText(std::u16string_view left, std::u16string_view right) {
  if (left.size() != right.size()) return false;
  for (std::size_t i = 0; i < left.size(); ++i) {
    char16_t a = left[i];
    char16_t b = right[i];
    if (a >= u'a' && a <= u'z') a = static_cast<char16_t>(a - 0x20);
    if (b >= u'a' && b <= u'z') b = static_cast<char16_t>(b - 0x20);
    if (a != b) return false;
  }
  return true;
}

// Calls `each` with every line of the text, without its line end.
template <typename Each>
void ForEachLine(std::string_view text, Each each) {
  while (!text.empty()) {
    const auto end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    each(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

// The key that a section line names, into `key`; false for any other line.
bool SectionKey(std::string_view line, std::u16string& key) {
  if (line.empty() || line[0] != '[') return false;
  std::size_t at = 1;
  return UnescapeInto(line, at, ']', key);
}

// The string value that a value line holds, if it is one.
std::optional<HiveValue> StringValueLine(std::string_view line) {
  std::size_t at = 0;
  HiveValue value;
  if (line.substr(0, 2) == "@=") {
    at = 1;
  } else if (!line.empty() && line[0] == '"') {
    at = 1;
    auto parsed = Unescape(line, at, '"');
    if (!parsed) return std::nullopt;
    value.name = std::move(*parsed);
  } else {
    return std::nullopt;
  }
  if (at >= line.size() || line[at] != '=') return std::nullopt;
  std::string_view rest = line.substr(at + 1);
  if (rest.substr(0, 7) == "str(2):") {
    value.expandable = true;
    rest.remove_prefix(7);
  }
  if (rest.empty() || rest[0] != '"') return std::nullopt;
  std::size_t value_at = 1;
  auto text = Unescape(rest, value_at, '"');
  if (!text) return std::nullopt;
  value.text = std::move(*text);
  return value;
}

}  // namespace

bool HasKey(std::string_view hive_text, std::u16string_view key) {
  const std::vector<std::u16string_view> keys{key};
  KeyMatcher matcher(keys);
  std::vector<char> named(1, 0);
  bool found = false;
  ForEachLine(hive_text, [&](std::string_view line) {
    found = found || (matcher.Names(line, named, /*must_be_whole=*/false) && named[0] != 0);
  });
  return found;
}

std::optional<std::u16string> SectionKeyOf(std::string_view line) {
  std::u16string key;
  if (!SectionKey(line, key)) return std::nullopt;
  return key;
}

std::vector<HiveValue> ReadStringValues(std::string_view hive_text, std::u16string_view key) {
  return std::move(ReadStringValuesOfKeys(hive_text, {key})[0]);
}

std::vector<std::vector<HiveValue>> ReadStringValuesOfKeys(std::string_view hive_text,
                                                           const std::vector<std::u16string_view>& keys) {
  KeyValuesReader reader(std::vector<std::u16string>(keys.begin(), keys.end()));
  reader.Feed(hive_text);
  return std::move(reader.values());
}

class KeyValuesReader::Matcher : public KeyMatcher {
 public:
  using KeyMatcher::KeyMatcher;
};

KeyValuesReader::KeyValuesReader(std::vector<std::u16string> keys)
    : keys_(std::move(keys)), values_(keys_.size()), in_key_(keys_.size(), 0), named_(keys_.size(), 0) {
  views_.assign(keys_.begin(), keys_.end());
  matcher_ = std::make_unique<Matcher>(views_);
}

KeyValuesReader::~KeyValuesReader() = default;

void KeyValuesReader::Feed(std::string_view text) {
  std::size_t at = 0;
  while (at < text.size()) {
    // Outside the keys only a section line can matter: the next line that
    // begins with '[' is found without looking at the lines between.
    if (!in_any_ && text[at] != '[') {
      std::size_t bracket = at;
      for (;;) {
        const void* found = std::memchr(text.data() + bracket, '[', text.size() - bracket);
        if (found == nullptr) return;
        bracket = static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
        if (text[bracket - 1] == '\n') break;
        ++bracket;
      }
      at = bracket;
    }
    const std::size_t end = text.find('\n', at);
    std::string_view line = text.substr(at, end == std::string_view::npos ? std::string_view::npos : end - at);
    at = end == std::string_view::npos ? text.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (matcher_->Names(line, in_key_, /*must_be_whole=*/in_any_)) {
      in_any_ = false;
      for (std::size_t i = 0; i < in_key_.size(); ++i) {
        in_any_ = in_any_ || in_key_[i] != 0;
        named_[i] = named_[i] || in_key_[i] != 0;
      }
      continue;
    }
    if (!in_any_) continue;
    auto value = StringValueLine(line);
    if (!value) continue;
    for (std::size_t i = 0; i < keys_.size(); ++i) {
      if (in_key_[i] != 0) values_[i].push_back(*value);
    }
  }
}

std::optional<std::u16string> ReadString(std::string_view hive_text, std::u16string_view key,
                                         std::u16string_view value_name) {
  for (const HiveValue& value : ReadStringValues(hive_text, key)) {
    if (!SameText(value.name, value_name)) continue;
    if (value.expandable && value.text.find(u'%') != std::u16string::npos) return std::nullopt;
    return value.text;
  }
  return std::nullopt;
}

bool SameName(std::u16string_view left, std::u16string_view right) {
  return SameText(left, right);
}

}  // namespace tavlek::prefix::hive
