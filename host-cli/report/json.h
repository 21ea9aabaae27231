// A small JSON value for the host's --json reports. Strings hold the
// library's ANSI text and are written as UTF-8; object keys keep their order.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace tavlek::cli::json {

class Value {
 public:
  enum class Type { kNull, kBool, kNumber, kString, kArray, kObject };

  Value() = default;
  Value(bool value) : type_(Type::kBool), number_(value ? 1 : 0) {}          // NOLINT: values convert
  Value(int value) : Value(static_cast<std::int64_t>(value)) {}              // NOLINT
  Value(std::int64_t value) : type_(Type::kNumber), number_(value) {}        // NOLINT
  Value(const char* text) : type_(Type::kString), text_(text) {}             // NOLINT
  Value(std::string text) : type_(Type::kString), text_(std::move(text)) {}  // NOLINT

  static Value Array() { return Value(Type::kArray); }
  static Value Object() { return Value(Type::kObject); }

  // Arrays: appends. Objects: sets `key` (appended when new).
  Value& Add(Value value);
  Value& Set(const std::string& key, Value value);
  // Objects: sets every member of `other`, in its order.
  void Merge(const Value& other);
  std::size_t size() const { return items_.size(); }

  // Two-space indentation, one member a line; "" for a null value.
  std::string Write() const;

 private:
  explicit Value(Type type) : type_(type) {}
  void WriteTo(std::string& out, int depth) const;

  Type type_ = Type::kNull;
  std::int64_t number_ = 0;
  std::string text_;
  std::vector<std::pair<std::string, Value>> items_;  // keys are "" in arrays
};

}  // namespace tavlek::cli::json
