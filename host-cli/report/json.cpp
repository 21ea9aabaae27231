#include "report/json.h"

#include <cstdio>

#include "system.h"

namespace tavlek::cli::json {
namespace {

void WriteString(std::string& out, const std::string& ansi) {
  out += '"';
  for (const char c : sys::Utf8FromAnsi(ansi)) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char escaped[8];
          std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
          out += escaped;
        } else {
          out += c;
        }
    }
  }
  out += '"';
}

void Indent(std::string& out, int depth) {
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

}  // namespace

Value& Value::Add(Value value) {
  items_.emplace_back("", std::move(value));
  return items_.back().second;
}

Value& Value::Set(const std::string& key, Value value) {
  for (auto& item : items_) {
    if (item.first == key) return item.second = std::move(value);
  }
  items_.emplace_back(key, std::move(value));
  return items_.back().second;
}

void Value::Merge(const Value& other) {
  for (const auto& item : other.items_) Set(item.first, item.second);
}

std::string Value::Write() const {
  if (type_ == Type::kNull) return "";
  std::string out;
  WriteTo(out, 0);
  return out;
}

void Value::WriteTo(std::string& out, int depth) const {
  switch (type_) {
    case Type::kNull: out += "null"; return;
    case Type::kBool: out += number_ != 0 ? "true" : "false"; return;
    case Type::kNumber: out += std::to_string(number_); return;
    case Type::kString: WriteString(out, text_); return;
    case Type::kArray:
    case Type::kObject: break;
  }
  const bool object = type_ == Type::kObject;
  if (items_.empty()) {
    out += object ? "{}" : "[]";
    return;
  }
  out += object ? "{\n" : "[\n";
  for (std::size_t i = 0; i < items_.size(); ++i) {
    Indent(out, depth + 1);
    if (object) {
      WriteString(out, items_[i].first);
      out += ": ";
    }
    items_[i].second.WriteTo(out, depth + 1);
    out += i + 1 < items_.size() ? ",\n" : "\n";
  }
  Indent(out, depth);
  out += object ? "}" : "]";
}

}  // namespace tavlek::cli::json
