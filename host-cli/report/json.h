// A JSON value for the host's --json reports, over nlohmann's ordered_json
// (object keys keep the order they were set in). Strings are given as the
// library's ANSI text and held as UTF-8, the only text JSON knows; the
// conversion happens here, once, so no report can hold invalid UTF-8.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace tavlek::cli::json {

class StreamWriter;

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
  // Objects: the array at `key` (made when missing) gets the members of the
  // array `more` after its own.
  void Extend(const std::string& key, const Value& more);
  void Merge(Value&& other);
  std::size_t size() const;

  // Two-space indentation; "" for a null value.
  std::string Write() const;
  // The same written to `file` as it is made, never held whole (a tree's
  // report runs to megabytes).
  void WriteTo(std::FILE* file) const;

 private:
  friend class StreamWriter;
  explicit Value(nlohmann::ordered_json data);
  std::unique_ptr<nlohmann::ordered_json> data_;  // the heavy header stays in json.cpp
};

// JSON written as it is made, for a report too large to hold whole, in the
// very form Value::Write gives: containers are opened and closed here, and
// the values inside them are held Values.
class StreamWriter {
 public:
  explicit StreamWriter(std::FILE* file) : file_(file) {}
  void BeginObject() { Begin('{'); }
  void EndObject() { End('}'); }
  void BeginArray() { Begin('['); }
  void EndArray() { End(']'); }
  // In an object: the name of the member whose value comes next.
  void Key(const std::string& ansi);
  // A whole value: a member's, after Key, or the next of an array.
  void Write(const Value& value);
  // In an object: every member of `object`, in its order.
  void WriteMembers(const Value& object);

 private:
  void Begin(char opening);
  void End(char closing);
  void NextItem();  // the separator and indentation before an item of the innermost container
  std::FILE* file_;
  std::vector<bool> empty_;  // one a container open, innermost last: no item yet
  bool after_key_ = false;
};

}  // namespace tavlek::cli::json
