// Little-endian writes into a string that grows to hold them, for the icon
// files the tests build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace tavlek::menu::testing {

inline void Put16(std::string& out, std::size_t at, std::uint32_t value) {
  if (out.size() < at + 2) out.resize(at + 2);
  out[at] = static_cast<char>(value & 0xFF);
  out[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
inline void Put32(std::string& out, std::size_t at, std::uint32_t value) {
  Put16(out, at, value & 0xFFFF);
  Put16(out, at + 2, value >> 16);
}
inline void Add16(std::string& out, std::uint32_t value) {
  Put16(out, out.size(), value);
}
inline void Add32(std::string& out, std::uint32_t value) {
  Put32(out, out.size(), value);
}
inline std::uint32_t Get32(const std::string& in, std::size_t at) {
  return static_cast<std::uint8_t>(in.at(at)) | static_cast<std::uint8_t>(in.at(at + 1)) << 8 |
         static_cast<std::uint8_t>(in.at(at + 2)) << 16 |
         static_cast<std::uint32_t>(static_cast<std::uint8_t>(in.at(at + 3))) << 24;
}

}  // namespace tavlek::menu::testing
