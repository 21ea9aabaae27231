#include "folders/group_paths.h"

#include <cstddef>

#include "folders/programs_folder.h"
#include "host/host_services.h"
#include "platform/bounded_text.h"
#include "platform/text.h"

namespace tavlek::folders {
namespace {

constexpr int kExtensionBufferSize = 132;
constexpr char kLinkExtension[] = "lnk";
constexpr char kDotLinkExtension[] = ".lnk";

std::size_t Length(const char* text) {
  return static_cast<std::size_t>(platform::TextLength(text));
}

// Copies `text` into the folder buffer and lets the host end it in a backslash,
// which needs one byte more.
bool SetFolder(char* folder_path, const char* text) {
  if (!platform::LengthFits(Length(text) + 1, kPathBufferSize)) return false;
  platform::CopyText(folder_path, text);
  host::SetTrailingBackslash(folder_path);
  return true;
}

bool AppendGroup(char* folder_path, const char* group) {
  if (!platform::LengthFits(Length(folder_path) + Length(group) + 1, kPathBufferSize)) return false;
  platform::AppendText(folder_path, group);
  host::SetTrailingBackslash(folder_path);
  return true;
}

bool IsFullPath(const char* group) {
  return host::HasDrive(group) || group[0] == '\\';
}

bool ComposeFolder(const char* group, char* folder_path) {
  if (IsFullPath(group)) return SetFolder(folder_path, group);
  if (!ResolveProgramsFolder()) return false;
  if (!SetFolder(folder_path, ProgramsFolderPath())) return false;
  return IsProgramsFolderName(group) || AppendGroup(folder_path, group);
}

// The host's FileExtension writes into 132 bytes; a name too long to be sure
// that its extension fits there is judged by its ending instead.
bool HasLinkExtension(const char* item) {
  const std::size_t length = Length(item);
  if (platform::LengthFits(length, kExtensionBufferSize)) {
    char extension[kExtensionBufferSize] = "";
    host::FileExtension(item, extension);
    return platform::CompareTextIgnoringCase(extension, kLinkExtension) == 0;
  }
  return platform::CompareTextIgnoringCase(item + length - 4, kDotLinkExtension) == 0;
}

bool ComposeLink(const char* folder_path, const char* item, char* link_path) {
  // The host may put a separator between folder and item.
  if (!platform::LengthFits(Length(folder_path) + Length(item) + 1, kPathBufferSize)) return false;
  host::JoinPath(link_path, folder_path, item);
  if (HasLinkExtension(item)) {
    return platform::LengthFits(Length(link_path), kPathBufferSize);
  }
  return platform::AppendTextWithin(link_path, kPathBufferSize, kDotLinkExtension);
}

}  // namespace

bool IsProgramsFolderName(const char* group) {
  return group[0] == '\0' || platform::CompareTextIgnoringCase(group, "Programs") == 0;
}

bool ComposeGroupPaths(const char* group, const char* item, char* folder_path, char* link_path) {
  return ComposeFolder(group, folder_path) && ComposeLink(folder_path, item, link_path);
}

}  // namespace tavlek::folders
