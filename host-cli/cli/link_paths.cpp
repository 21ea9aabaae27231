/*
 * Composes, from text alone, the folder path of a group and the .lnk path of an item in it; the
 * item name is appended directly to what GroupFolderPath returns, so the Programs folder passed in
 * must end in a backslash.
 */
#include "cli/link_paths.h"

#include "host-services/path_text.h"
#include "host-services/windows_path.h"
#include "tavlek.h"

namespace tavlek::cli {

std::string GroupFolderPath(const std::string& programs_folder, const std::string& group) {
  if (text::HasDrive(group.c_str()) != 0 || group.rfind('\\', 0) == 0) return paths::WithTrailingBackslash(group);
  if (group.empty() || paths::SameName(group, "Programs")) return programs_folder;
  return paths::WithTrailingBackslash(paths::Child(programs_folder, group));
}

std::string FolderPathTooLong(const std::string& programs_folder, const std::string& group) {
  return FolderPathTooLong(GroupFolderPath(programs_folder, group));
}

std::string FolderPathTooLong(const std::string& group_folder_path) {
  const std::size_t length = group_folder_path.size();
  // The buffer also has to hold the ending null, so a path of exactly TAVLEK_PATH_BUFFER
  // characters is already one too long.
  if (length < TAVLEK_PATH_BUFFER) return "";
  return "its folder path would be " + std::to_string(length) + " characters long, and at most " +
         std::to_string(TAVLEK_PATH_BUFFER - 1) + " fit";
}

std::string ItemLinkPath(const std::string& programs_folder, const std::string& group, const std::string& item) {
  return ItemLinkPathIn(GroupFolderPath(programs_folder, group), item);
}

std::string ItemLinkPathIn(const std::string& group_folder_path, const std::string& item) {
  std::string link = group_folder_path + item;
  // The item Draw becomes Draw.lnk, Draw.lnk stays as it is, and "Draw v1.2" becomes "Draw
  // v1.2.lnk".
  if (!paths::SameName(paths::ExtensionOf(item), "lnk")) link += ".lnk";
  return link;
}

}  // namespace tavlek::cli
