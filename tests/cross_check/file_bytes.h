// The bytes of a file named by its Windows path.
#pragma once

#include <optional>
#include <string>

namespace tavlek::cross_check {

std::optional<std::string> ReadFileBytes(const std::string& windows_path);

}  // namespace tavlek::cross_check
