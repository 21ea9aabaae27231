// Reading a shortcut's fields back from its link file: natively with the
// library's link format (posix/), on Windows with the system's object (win32/).
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tavlek::cli {

struct LinkFileFields {
  std::string target;
  std::string arguments;
  std::string working_directory;
  std::string description;
  std::string icon_file;
  int icon_index = 0;
  std::uint16_t hotkey = 0;
  int show_command = 0;
};

// nullopt when the file cannot be loaded as a link; `error` says why.
std::optional<LinkFileFields> ReadLinkFile(const std::string& path, std::string* error);

}  // namespace tavlek::cli
