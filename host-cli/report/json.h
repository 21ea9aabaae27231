// A JSON value for the host's --json reports, over nlohmann's ordered_json
// (object keys keep the order they were set in). Strings are given as the
// library's ANSI text and held as UTF-8, the only text JSON knows; the
// conversion happens here, once, so no report can hold invalid UTF-8.
#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace tavlek::cli::json {

class Value {
 public:
  Value();
  Value(bool value);               // NOLINT: values convert
  Value(int value);                // NOLINT
  Value(std::int64_t value);       // NOLINT
  Value(const char* ansi);         // NOLINT
  Value(const std::string& ansi);  // NOLINT
  Value(const Value& other);
  Value(Value&& other) noexcept;
  Value& operator=(Value other) noexcept;
  ~Value();

  static Value Array();
  static Value Object();
  // A JSON text (UTF-8) read back, as another run's report; nullopt when it is none.
  static std::optional<Value> Parse(const std::string& utf8);

  // Arrays: appends. Objects: sets `key` (appended when new).
  void Add(Value value);
  void Set(const std::string& key, Value value);
  // Objects: sets every member of `other`, in its order.
  void Merge(const Value& other);
  std::size_t size() const;

  // Two-space indentation; "" for a null value.
  std::string Write() const;

 private:
  explicit Value(nlohmann::ordered_json data);
  std::unique_ptr<nlohmann::ordered_json> data_;  // the heavy header stays in json.cpp
};

}  // namespace tavlek::cli::json
