#include "groups/group_folders.h"

#include "folders/group_paths.h"
#include "host/host_services.h"

namespace tavlek::groups {
namespace {

// What the option means is the host's business.
constexpr std::int32_t kFolderCreationOption = 1;

struct FolderCreation {
  bool existed_before;
  std::int32_t created;
};

// Host option 1 is 0 for exactly the existence test and the creation; the
// host's earlier value is back before anything else is asked of it.
FolderCreation CreateWithOptionCleared(const char* folder_path) {
  const std::int32_t previous = host::SetHostOption(kFolderCreationOption, 0);
  const bool existed_before = host::FolderExists(folder_path);
  const std::int32_t created = host::CreateFolder(folder_path);
  host::SetHostOption(kFolderCreationOption, previous);
  return {existed_before, created};
}

// A folder that contents live in goes only with the host's second consent,
// given the whole folder path this time.
std::int32_t RemoveFolderWithContents(const char* folder_path) {
  if (host::DeletionVeto(folder_path)) return 0;
  return host::RemoveFolderTree(folder_path) == 0 ? 1 : 0;
}

}  // namespace

std::int32_t CreateGroup(const char* group) {
  if (folders::IsProgramsFolderName(group)) return 1;
  char folder_path[folders::kPathBufferSize];
  char unused_link_path[folders::kPathBufferSize];
  if (!folders::ComposeGroupPaths(group, "", folder_path, unused_link_path)) return 0;

  const FolderCreation creation = CreateWithOptionCleared(folder_path);
  // A failed creation may still have left the folder behind: the host hears of
  // every folder that is new, whatever CreateFolder answered.
  const bool exists_now = creation.created != 0 || host::FolderExists(folder_path);
  if (exists_now && !creation.existed_before) {
    host::RecordEvent(TAVLEK_EVENT_GROUP_CREATED, group, /*item=*/nullptr);
  }
  return creation.created;
}

std::int32_t DeleteGroup(const char* group) {
  if (folders::IsProgramsFolderName(group)) return 0;
  if (host::DeletionVeto(group)) return 0;
  char folder_path[folders::kPathBufferSize];
  char unused_link_path[folders::kPathBufferSize];
  if (!folders::ComposeGroupPaths(group, "", folder_path, unused_link_path)) return 0;

  if (host::FolderIsEmpty(folder_path)) return host::RemoveFolder(folder_path);
  return RemoveFolderWithContents(folder_path);
}

}  // namespace tavlek::groups
