/*
 * Reads a whole file in binary by its unmapped Windows path; a failed open gives nullopt, not an
 * empty string.
 */
#include <fstream>
#include <iterator>

#include "file_bytes.h"

namespace tavlek::cross_check {

std::optional<std::string> ReadFileBytes(const std::string& windows_path) {
  std::ifstream in(windows_path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace tavlek::cross_check
