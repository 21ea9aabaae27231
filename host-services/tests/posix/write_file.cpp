/*
 * Puts a test's bytes into the host file that a Windows path maps to, replacing what it held, and
 * gives false when the path has no mapping.
 */
#include <cstdio>

#include "host_scratch.h"
#include "prefix/drive_mapping.h"

namespace tavlek::cli::testing {

bool WriteFileAt(const std::string& windows_path, const std::string& bytes) {
  const auto host = prefix::ToHostPath(windows_path);
  if (!host) return false;
  std::FILE* file = std::fopen(host->c_str(), "wb");
  if (file == nullptr) return false;
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  // Closing comes first, so a short write still releases the file.
  return std::fclose(file) == 0 && written;
}

}  // namespace tavlek::cli::testing
