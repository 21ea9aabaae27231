#include "report/json.h"

#include <nlohmann/json.hpp>

#include "host-services/system.h"

namespace tavlek::cli::json {

Value::Value() : data_(std::make_unique<nlohmann::ordered_json>()) {}
Value::Value(bool value) : Value(nlohmann::ordered_json(value)) {}
Value::Value(int value) : Value(nlohmann::ordered_json(value)) {}
Value::Value(std::int64_t value) : Value(nlohmann::ordered_json(value)) {}
Value::Value(const char* ansi) : Value(std::string(ansi)) {}
Value::Value(const std::string& ansi) : Value(nlohmann::ordered_json(sys::Utf8FromAnsi(ansi))) {}
Value::Value(nlohmann::ordered_json data) : data_(std::make_unique<nlohmann::ordered_json>(std::move(data))) {}
Value::Value(const Value& other) : Value(*other.data_) {}
// The moved-from value is left without a tree, so it may only be destroyed or assigned to.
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
  // A key already present keeps its place and takes the new value.
  for (const auto& member : other.data_->items()) (*data_)[member.key()] = member.value();
}

void Value::Extend(const std::string& key, const Value& more) {
  nlohmann::ordered_json& list = (*data_)[sys::Utf8FromAnsi(key)];
  if (!list.is_array()) list = nlohmann::ordered_json::array();
  for (const auto& member : *more.data_) list.push_back(member);
}

void Value::Merge(Value&& other) {
  for (auto& member : other.data_->items()) (*data_)[member.key()] = std::move(member.value());
}

std::size_t Value::size() const {
  // 0 for null, 1 for a single text, number or bool.
  return data_->size();
}

std::string Value::Write() const {
  if (data_->is_null()) return "";
  // Every string went through Utf8FromAnsi; replacing is for a conversion fault only.
  return data_->dump(2, ' ', /*ensure_ascii=*/false, nlohmann::ordered_json::error_handler_t::replace);
}

namespace {

class FileOutput : public nlohmann::detail::output_adapter_protocol<char> {
 public:
  explicit FileOutput(std::FILE* file) : file_(file) {}
  void write_character(char c) override { std::fputc(c, file_); }
  void write_characters(const char* text, std::size_t length) override { std::fwrite(text, 1, length, file_); }

 private:
  std::FILE* file_;
};

void Dump(std::FILE* file, const nlohmann::ordered_json& value, unsigned indent) {
  nlohmann::detail::serializer<nlohmann::ordered_json> serializer(std::make_shared<FileOutput>(file), ' ',
                                                                  nlohmann::ordered_json::error_handler_t::replace);
  serializer.dump(value, /*pretty_print=*/true, /*ensure_ascii=*/false, /*indent_step=*/2, indent);
}

}  // namespace

void Value::WriteTo(std::FILE* file) const {
  if (!data_->is_null()) Dump(file, *data_, 0);
}

void StreamWriter::Begin(char opening) {
  NextItem();
  std::fputc(opening, file_);
  empty_.push_back(true);
}

void StreamWriter::End(char closing) {
  const bool empty = empty_.back();
  empty_.pop_back();
  if (!empty) {
    std::fputc('\n', file_);
    for (std::size_t i = 0; i < empty_.size() * 2; ++i) std::fputc(' ', file_);
  }
  std::fputc(closing, file_);
}

void StreamWriter::NextItem() {
  if (after_key_) {
    after_key_ = false;
    return;
  }
  if (empty_.empty()) return;
  std::fputs(empty_.back() ? "\n" : ",\n", file_);
  empty_.back() = false;
  for (std::size_t i = 0; i < empty_.size() * 2; ++i) std::fputc(' ', file_);
}

void StreamWriter::Key(const std::string& ansi) {
  NextItem();
  Dump(file_, nlohmann::ordered_json(sys::Utf8FromAnsi(ansi)), 0);
  std::fputs(": ", file_);
  after_key_ = true;
}

void StreamWriter::Write(const Value& value) {
  NextItem();
  Dump(file_, *value.data_, static_cast<unsigned>(empty_.size() * 2));
}

void StreamWriter::WriteMembers(const Value& object) {
  for (const auto& member : object.data_->items()) {
    NextItem();
    Dump(file_, nlohmann::ordered_json(member.key()), 0);
    std::fputs(": ", file_);
    Dump(file_, member.value(), static_cast<unsigned>(empty_.size() * 2));
  }
}

}  // namespace tavlek::cli::json
