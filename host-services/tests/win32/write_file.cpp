/*
 * Puts a test's bytes into the file at a Windows path, used as it stands, replacing what the file
 * held.
 */
#include <cstdio>

#include "host_scratch.h"

namespace tavlek::cli::testing {

bool WriteFileAt(const std::string& windows_path, const std::string& bytes) {
  std::FILE* file = std::fopen(windows_path.c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  return std::fclose(file) == 0 && written;
}

}  // namespace tavlek::cli::testing
