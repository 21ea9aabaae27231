#include "script/script_lexer.h"

#include "tavlek.h"

namespace tavlek::cli {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsOneOf(char c, const char* set) {
  for (; *set != '\0'; ++set) {
    if (*set == c) return true;
  }
  return false;
}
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

  std::optional<std::vector<ScriptWord>> Words(std::string* error) {
    if (auto problem = EncodingProblem(line_)) {
      *error = *problem;
      return std::nullopt;
    }
    std::vector<ScriptWord> words;
    std::size_t total = 0;
    while (true) {
      while (at_ < line_.size() && IsBlank(line_[at_])) ++at_;
      if (at_ == line_.size() || line_[at_] == '#') return words;
      ScriptWord word;
      if (!ReadWord(word)) {
        *error = error_;
        return std::nullopt;
      }
      total += word.text.size();
      if (total > kLongestLine) {
        *error = "the line grows past " + std::to_string(kLongestLine) + " bytes as its variables are replaced";
        return std::nullopt;
      }
      words.push_back(std::move(word));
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
        read = Piece(word.text, " \t\"'$");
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
      if (!Piece(out, "\"$")) return false;
    }
    return Error("a double quote at column " + std::to_string(ColumnOf(line_, start)) + " is not closed");
  }

  bool ReadSingleQuoted(std::string& out) {
    const std::size_t start = at_++;
    const std::size_t end = line_.find('\'', at_);
    if (end == std::string_view::npos) {
      return Error("a single quote at column " + std::to_string(ColumnOf(line_, start)) + " is not closed");
    }
    while (at_ < end) {
      if (!Piece(out, "'")) return false;
    }
    at_ = end + 1;
    return true;
  }

  bool ReadVariable(std::string& out) {
    const std::size_t end = line_.find('}', at_ + 2);
    if (end == std::string_view::npos) return Error("\"${\" without its \"}\"");
    const std::string name(line_.substr(at_ + 2, end - at_ - 2));
    if (!IsVariableName(name)) return Error("\"${" + name + "}\" is not a variable name");
    const auto found = variables_.find(name);
    if (found == variables_.end()) return Error("the variable " + name + " is not set");
    const std::size_t start = at_;
    out += found->second;
    at_ = end + 1;
    return Grown(out, start);
  }

  // Characters as written up to the next of `stops`: a run of ASCII at once,
  // else one character. The run's growth is checked as a character at a
  // time would be, naming the same column.
  bool Piece(std::string& out, const char* stops) {
    const std::size_t start = at_;
    while (at_ < line_.size()) {
      const auto c = static_cast<unsigned char>(line_[at_]);
      if (c == 0 || c >= 0x80 || IsOneOf(static_cast<char>(c), stops)) break;
      ++at_;
    }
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
    if (auto unfit = UnfitCharacter(line_, at_, fits_)) return Error(*unfit);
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
      return Error("column " + std::to_string(ColumnOf(line_, start)) + ": the word grows past " +
                   std::to_string(kLongestWord) + " bytes, more than any text the library takes");
    }
    return true;
  }

  bool Error(std::string message) {
    error_ = std::move(message);
    return false;
  }

  std::string_view line_;
  const ScriptVariables& variables_;
  const CharacterFits& fits_;
  std::size_t at_ = 0;
  std::string error_;
};

}  // namespace

bool IsVariableName(std::string_view name) {
  if (name.empty() || !IsNameStart(name[0])) return false;
  for (const char c : name) {
    if (!IsNameChar(c)) return false;
  }
  return true;
}

std::optional<std::vector<ScriptWord>> SplitScriptLine(std::string_view line, const ScriptVariables& variables,
                                                       std::string* error, const CharacterFits& fits) {
  return LineReader(line, variables, fits).Words(error);
}

}  // namespace tavlek::cli
