#include "script/script_lexer.h"

#include "tavlek.h"

namespace tavlek::cli {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
// The bytes that end a run of characters taken as written: those of the set,
// a NUL and every byte of a non-ASCII character (each is checked alone).
struct Stops {
  bool stop[256] = {};
  constexpr explicit Stops(const char* set) {
    stop[0] = true;
    for (int byte = 0x80; byte < 256; ++byte) stop[byte] = true;
    for (; *set != '\0'; ++set) stop[static_cast<unsigned char>(*set)] = true;
  }
  bool operator()(char c) const { return stop[static_cast<unsigned char>(c)]; }
};
constexpr Stops kWordStops(" \t\"'$");
constexpr Stops kDoubleQuotedStops("\"$");
constexpr Stops kSingleQuotedStops("'");
bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9');
}

// No text field of the library holds more than a piece of TakePiece; a word
// past it could only be refused later, after doubling variables had eaten
// the memory. A line of such words is bounded too.
constexpr std::size_t kLongestWord = TAVLEK_PIECE_BUFFER;
constexpr std::size_t kLongestLine = 64 * TAVLEK_PIECE_BUFFER;

class LineReader {
 public:
  LineReader(std::string_view line, const ScriptVariables& variables, const CharacterFits& fits)
      : line_(line), variables_(variables), fits_(fits) {}

  bool Words(LineWords& words, TextFault* error) {
    words.Clear();
    if (auto problem = EncodingProblem(line_)) {
      *error = *problem;
      return false;
    }
    std::size_t total = 0;
    while (true) {
      while (at_ < line_.size() && IsBlank(line_[at_])) ++at_;
      if (at_ == line_.size() || line_[at_] == '#') return true;
      ScriptWord& word = words.Add();
      word.start = at_;
      if (!ReadWord(word)) {
        *error = error_;
        return false;
      }
      total += word.text.size();
      if (total > kLongestLine) {
        *error = {ColumnOf(line_, word.start),
                  "the line grows past " + std::to_string(kLongestLine) + " bytes as its variables are replaced"};
        return false;
      }
    }
  }

 private:
  bool ReadWord(ScriptWord& word) {
    while (at_ < line_.size() && !IsBlank(line_[at_])) {
      const char c = line_[at_];
      bool read = true;
      if (c == '"') {
        word.quoted = true;
        read = ReadDoubleQuoted(word.text);
      } else if (c == '\'') {
        word.quoted = true;
        read = ReadSingleQuoted(word.text);
      } else if (c == '$' && at_ + 1 < line_.size() && line_[at_ + 1] == '{') {
        read = ReadVariable(word.text);
      } else {
        read = Piece(word.text, kWordStops);
      }
      if (!read) return false;
    }
    return true;
  }

  bool ReadDoubleQuoted(std::string& out) {
    const std::size_t start = at_++;
    while (at_ < line_.size()) {
      const char c = line_[at_];
      if (c == '"') {
        if (at_ + 1 < line_.size() && line_[at_ + 1] == '"') {
          out += '"';
          at_ += 2;
          continue;
        }
        ++at_;
        return true;
      }
      if (c == '$' && at_ + 1 < line_.size() && line_[at_ + 1] == '{') {
        if (!ReadVariable(out)) return false;
        continue;
      }
      if (!Piece(out, kDoubleQuotedStops)) return false;
    }
    return Error(start, "this double quote is not closed");
  }

  bool ReadSingleQuoted(std::string& out) {
    const std::size_t start = at_++;
    const std::size_t end = line_.find('\'', at_);
    if (end == std::string_view::npos) {
      return Error(start, "this single quote is not closed");
    }
    while (at_ < end) {
      if (!Piece(out, kSingleQuotedStops)) return false;
    }
    at_ = end + 1;
    return true;
  }

  bool ReadVariable(std::string& out) {
    const std::size_t start = at_;
    const std::size_t end = line_.find('}', at_ + 2);
    if (end == std::string_view::npos) return Error(start, "\"${\" without its \"}\"");
    const std::string_view name = line_.substr(at_ + 2, end - at_ - 2);
    if (!IsVariableName(name)) return Error(start, "\"${" + std::string(name) + "}\" is not a variable name");
    const auto found = variables_.find(name);
    if (found == variables_.end()) return Error(start, "the variable " + std::string(name) + " is not set");
    out += found->second;
    at_ = end + 1;
    return Grown(out, start);
  }

  // Characters as written up to the next of `stops`: a run of ASCII at once,
  // else one character. The run's growth is checked as a character at a
  // time would be, naming the same column.
  bool Piece(std::string& out, const Stops& stops) {
    const std::size_t start = at_;
    const char* const text = line_.data();
    std::size_t at = at_;
    while (at < line_.size() && !stops(text[at])) ++at;
    at_ = at;
    if (at_ == start) return Literal(out);
    const std::size_t run = at_ - start;
    if (out.size() + run > kLongestWord) {
      const std::size_t fitting = kLongestWord - out.size();  // the next one is the first too many
      out.append(line_.substr(start, fitting + 1));
      return Grown(out, start + fitting);
    }
    out.append(line_.substr(start, run));
    return true;
  }

  // One character as written, if the library can be given it unchanged.
  bool Literal(std::string& out) {
    if (at_ < line_.size() && static_cast<unsigned char>(line_[at_]) < 0x80) {  // ASCII: fits every code page
      out.push_back(line_[at_++]);
      return Grown(out, at_ - 1);
    }
    if (auto unfit = UnfitCharacter(line_, at_, fits_)) {
      error_ = *unfit;
      return false;
    }
    const std::size_t start = at_;
    const std::size_t length = Utf8CharacterLength(line_.substr(at_));
    out.append(line_.substr(at_, length));
    at_ += length;
    return Grown(out, start);
  }

  // `start`: where the piece just added began. Its column is counted only
  // for the message: counting it for every character made reading a line
  // quadratic in its length.
  bool Grown(const std::string& word, std::size_t start) {
    if (word.size() > kLongestWord) {
      return Error(start, "the word grows past " + std::to_string(kLongestWord) +
                              " bytes, more than any text the library takes");
    }
    return true;
  }

  // `at`: the byte the fault is about. Its column is counted only here.
  bool Error(std::size_t at, std::string message) {
    error_ = {ColumnOf(line_, at), std::move(message)};
    return false;
  }

  std::string_view line_;
  const ScriptVariables& variables_;
  const CharacterFits& fits_;
  std::size_t at_ = 0;
  TextFault error_;
};

}  // namespace

bool IsVariableName(std::string_view name) {
  if (name.empty() || !IsNameStart(name[0])) return false;
  for (const char c : name) {
    if (!IsNameChar(c)) return false;
  }
  return true;
}

ScriptWord& LineWords::Add() {
  if (size_ == words_.size()) words_.emplace_back();
  ScriptWord& word = words_[size_++];
  word.text.clear();  // keeps its storage for this line's word
  word.quoted = false;
  word.start = 0;
  return word;
}

bool SplitScriptLine(std::string_view line, const ScriptVariables& variables, LineWords& words, TextFault* error,
                     const CharacterFits& fits) {
  return LineReader(line, variables, fits).Words(words, error);
}

std::optional<std::vector<ScriptWord>> SplitScriptLine(std::string_view line, const ScriptVariables& variables,
                                                       TextFault* error, const CharacterFits& fits) {
  LineWords words;
  if (!SplitScriptLine(line, variables, words, error, fits)) return std::nullopt;
  return std::vector<ScriptWord>(words.begin(), words.end());
}

}  // namespace tavlek::cli
