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
  const std::size_t length = GroupFolderPath(programs_folder, group).size();
  if (length < TAVLEK_PATH_BUFFER) return "";
  return "its folder path would be " + std::to_string(length) + " characters long, and at most " +
         std::to_string(TAVLEK_PATH_BUFFER - 1) + " fit";
}

std::string ItemLinkPath(const std::string& programs_folder, const std::string& group, const std::string& item) {
  const std::string link = GroupFolderPath(programs_folder, group) + item;
  return paths::SameName(paths::ExtensionOf(item), "lnk") ? link : link + ".lnk";
}

}  // namespace tavlek::cli
