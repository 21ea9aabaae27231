// Little-endian reads from a block of bytes that never leave it: every read
// says whether it fits, and a range is checked before it is taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace tavlek::menu::icons {

class ByteView {
 public:
  ByteView() = default;
  ByteView(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  const std::uint8_t* data() const { return data_; }
  std::size_t size() const { return size_; }

  bool Holds(std::size_t offset, std::size_t length) const { return offset <= size_ && length <= size_ - offset; }
  // The bytes [offset, offset + length); nullopt when they are not all here.
  std::optional<ByteView> Part(std::size_t offset, std::size_t length) const {
    if (!Holds(offset, length)) return std::nullopt;
    return ByteView(data_ + offset, length);
  }
  std::optional<std::uint8_t> U8(std::size_t offset) const {
    if (!Holds(offset, 1)) return std::nullopt;
    return data_[offset];
  }
  std::optional<std::uint16_t> U16(std::size_t offset) const {
    if (!Holds(offset, 2)) return std::nullopt;
    return static_cast<std::uint16_t>(data_[offset] | data_[offset + 1] << 8);
  }
  std::optional<std::uint32_t> U32(std::size_t offset) const {
    if (!Holds(offset, 4)) return std::nullopt;
    return static_cast<std::uint32_t>(data_[offset]) | static_cast<std::uint32_t>(data_[offset + 1]) << 8 |
           static_cast<std::uint32_t>(data_[offset + 2]) << 16 | static_cast<std::uint32_t>(data_[offset + 3]) << 24;
  }

 private:
  const std::uint8_t* data_ = nullptr;
  std::size_t size_ = 0;
};

}  // namespace tavlek::menu::icons
