// Natively the path is mapped into the Wine prefix.
#include <fstream>
#include <iterator>

#include "file_bytes.h"
#include "prefix/drive_mapping.h"

namespace tavlek::cross_check {

std::optional<std::string> ReadFileBytes(const std::string& windows_path) {
  const auto host = prefix::ToHostPath(windows_path);
  if (!host) return std::nullopt;
  std::ifstream in(*host, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tavlek::cross_check
