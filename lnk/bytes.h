// Little-endian reading inside a bounded window, and appending to a byte
// vector: the only ways the link reader and writer touch bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tavlek::lnk {

using Bytes = std::vector<std::uint8_t>;

// A read position inside [data, data + size). Every read first checks that
// the bytes are there, by subtraction so that no sum can overflow; a failed
// read moves nothing.
class ByteCursor {
 public:
  ByteCursor(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  std::size_t position() const { return position_; }
  std::size_t left() const { return size_ - position_; }
  bool Has(std::size_t count) const { return count <= left(); }
  const std::uint8_t* here() const { return data_ + position_; }

  bool Skip(std::size_t count) {
    if (!Has(count)) return false;
    position_ += count;
    return true;
  }
  bool Read16(std::uint16_t& value) { return ReadLittleEndian(value); }
  bool Read32(std::uint32_t& value) { return ReadLittleEndian(value); }
  bool Read64(std::uint64_t& value) { return ReadLittleEndian(value); }
  bool ReadBytes(std::size_t count, Bytes& out) {
    if (!Has(count)) return false;
    out.assign(here(), here() + count);
    position_ += count;
    return true;
  }
  // The value at `offset` from the start of the window, without moving.
  bool Peek32At(std::size_t offset, std::uint32_t& value) const {
    if (offset > size_ || 4 > size_ - offset) return false;
    value = 0;
    for (int i = 3; i >= 0; --i) value = value << 8 | data_[offset + static_cast<std::size_t>(i)];
    return true;
  }

 private:
  template <typename T>
  bool ReadLittleEndian(T& value) {
    if (!Has(sizeof(T))) return false;
    value = 0;
    for (std::size_t i = sizeof(T); i-- > 0;) value = static_cast<T>(value << 8 | data_[position_ + i]);
    position_ += sizeof(T);
    return true;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t position_ = 0;
};

// Each value appended in one go (one capacity check, not one a byte).
template <typename T>
inline void AppendLittleEndian(Bytes& out, T value) {
  for (std::size_t i = 0; i < sizeof(T); ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}
inline void Append16(Bytes& out, std::uint16_t value) {
  AppendLittleEndian(out, value);
}
inline void Append32(Bytes& out, std::uint32_t value) {
  AppendLittleEndian(out, value);
}
inline void Append64(Bytes& out, std::uint64_t value) {
  AppendLittleEndian(out, value);
}
inline void AppendBytes(Bytes& out, const std::uint8_t* data, std::size_t size) {
  out.insert(out.end(), data, data + size);
}
inline void AppendAnsiTerminated(Bytes& out, const std::string& text) {
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
}
inline void AppendUtf16(Bytes& out, const std::u16string& text) {
  std::size_t at = out.size();
  out.resize(at + 2 * text.size());
  for (const char16_t unit : text) {
    out[at++] = static_cast<std::uint8_t>(unit);
    out[at++] = static_cast<std::uint8_t>(unit >> 8);
  }
}
inline void Put32At(Bytes& out, std::size_t offset, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) out[offset + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value >> (8 * i));
}

}  // namespace tavlek::lnk
