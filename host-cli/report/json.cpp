#include "report/json.h"

#include <nlohmann/json.hpp>

#include "system.h"

namespace tavlek::cli::json {

Value::Value() : data_(std::make_unique<nlohmann::ordered_json>()) {}
Value::Value(bool value) : Value(nlohmann::ordered_json(value)) {}
Value::Value(int value) : Value(nlohmann::ordered_json(value)) {}
Value::Value(std::int64_t value) : Value(nlohmann::ordered_json(value)) {}
Value::Value(const char* ansi) : Value(std::string(ansi)) {}
Value::Value(const std::string& ansi) : Value(nlohmann::ordered_json(sys::Utf8FromAnsi(ansi))) {}
Value::Value(nlohmann::ordered_json data) : data_(std::make_unique<nlohmann::ordered_json>(std::move(data))) {}
Value::Value(const Value& other) : Value(*other.data_) {}
Value::Value(Value&& other) noexcept : data_(std::move(other.data_)) {}
Value& Value::operator=(Value other) noexcept {
  data_ = std::move(other.data_);
  return *this;
}
Value::~Value() = default;

Value Value::Array() {
  return Value(nlohmann::ordered_json::array());
}

std::optional<Value> Value::Parse(const std::string& utf8) {
  auto parsed = nlohmann::ordered_json::parse(utf8, nullptr, /*allow_exceptions=*/false);
  if (parsed.is_discarded()) return std::nullopt;
  return Value(std::move(parsed));
}

Value Value::Object() {
  return Value(nlohmann::ordered_json::object());
}

void Value::Add(Value value) {
  data_->push_back(std::move(*value.data_));
}

void Value::Set(const std::string& key, Value value) {
  (*data_)[sys::Utf8FromAnsi(key)] = std::move(*value.data_);
}

void Value::Merge(const Value& other) {
  for (const auto& member : other.data_->items()) (*data_)[member.key()] = member.value();
}

std::size_t Value::size() const {
  return data_->size();
}

std::string Value::Write() const {
  if (data_->is_null()) return "";
  // Every string went through Utf8FromAnsi; replacing is for a conversion fault only.
  return data_->dump(2, ' ', /*ensure_ascii=*/false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace tavlek::cli::json
