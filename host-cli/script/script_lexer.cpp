#include "script/script_lexer.h"

namespace tavlek::cli {
namespace {

bool IsBlank(char c) {
  return c == ' ' || c == '\t';
}
bool IsNameStart(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsNameChar(char c) {
  return IsNameStart(c) || (c >= '0' && c <= '9');
}

class LineReader {
 public:
  LineReader(std::string_view line, const ScriptVariables& variables) : line_(line), variables_(variables) {}

  std::optional<std::vector<ScriptWord>> Words(std::string* error) {
    std::vector<ScriptWord> words;
    while (true) {
      while (at_ < line_.size() && IsBlank(line_[at_])) ++at_;
      if (at_ == line_.size() || line_[at_] == '#') return words;
      ScriptWord word;
      if (!ReadWord(word)) {
        *error = error_;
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
        word.text += c;
        ++at_;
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
      out += c;
      ++at_;
    }
    return Error("a double quote at column " + std::to_string(start + 1) + " is not closed");
  }

  bool ReadSingleQuoted(std::string& out) {
    const std::size_t start = at_++;
    const std::size_t end = line_.find('\'', at_);
    if (end == std::string_view::npos) {
      return Error("a single quote at column " + std::to_string(start + 1) + " is not closed");
    }
    out.append(line_.substr(at_, end - at_));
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
    out += found->second;
    at_ = end + 1;
    return true;
  }

  bool Error(std::string message) {
    error_ = std::move(message);
    return false;
  }

  std::string_view line_;
  const ScriptVariables& variables_;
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
                                                       std::string* error) {
  return LineReader(line, variables).Words(error);
}

}  // namespace tavlek::cli
