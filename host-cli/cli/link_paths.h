// The folder and link path that the library composes for a group and an
// item, the same way (for reasons and checks; the library's paths decide).
#pragma once

#include <cstddef>
#include <string>

namespace tavlek::cli {

std::string GroupFolderPath(const std::string& programs_folder, const std::string& group);
std::string ItemLinkPath(const std::string& programs_folder, const std::string& group, const std::string& item);
// The same, from the group's folder path as GroupFolderPath gives it.
std::string ItemLinkPathIn(const std::string& group_folder_path, const std::string& item);
// The longest link path the library saves: its wide form holds 260 units.
inline constexpr std::size_t kLongestLinkPath = 259;
// Why a group's folder path cannot be composed, when it is too long; "" else.
std::string FolderPathTooLong(const std::string& programs_folder, const std::string& group);
std::string FolderPathTooLong(const std::string& group_folder_path);

}  // namespace tavlek::cli
