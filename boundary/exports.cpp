// The exported operations. Each one is the same few steps: the set-up guard
// (before TavlekSetup nothing is read and no host service is called), the
// Programs folder resolved once per process, the module's own work, and a
// shield so that no C++ exception ever reaches the host (it becomes 0).
#include "boundary/set_up.h"
#include "folders/programs_folder.h"
#include "groups/group_folders.h"
#include "groups/group_listing.h"
#include "groups/group_window.h"
#include "host/host_table.h"
#include "items/item_operations.h"
#include "tavlek.h"

namespace tavlek {
namespace {

template <typename Operation>
std::int32_t Shielded(Operation operation) noexcept {
  // An exception that got past this catch would meet noexcept and end the host's process.
  try {
    return operation();
  } catch (...) {
    // The guard gives the same 0 before set-up, so the host cannot tell the two cases apart.
    return 0;
  }
}

template <typename Operation>
std::int32_t Guarded(Operation operation) noexcept {
  if (!boundary::SetUp().done) return 0;
  return Shielded([&] {
    // The answer is dropped here. A group given as a full path needs no Programs folder, and
    // ComposeFolder asks again for the names that do, getting the remembered answer.
    folders::ResolveProgramsFolder();
    return operation();
  });
}

}  // namespace
}  // namespace tavlek

using tavlek::Guarded;
using tavlek::boundary::SetUp;

extern "C" {

// Answers 1 for any argument, even before set-up, as it reads no state.
TAVLEK_API int32_t TAVLEK_CALL WEP(int32_t) {
  return 1;
}

// The table and the flag are stored before done opens the other exports, so no guarded operation
// runs without a bound host. A null table is refused and leaves an earlier binding as it was. A
// later call with another flag does not move a Programs folder that is already resolved.
TAVLEK_API int32_t TAVLEK_CALL TavlekSetup(const TavlekHostServices* services, int32_t useRegistry) {
  if (services == nullptr) return 0;
  tavlek::host::Bind(*services);
  tavlek::folders::UseRegistry(useRegistry);
  SetUp().done = true;
  return 1;
}

// Stores any non-zero type as 1, so 5 and -1 both become 1. Before set-up nothing is stored.
TAVLEK_API int32_t TAVLEK_CALL TavlekDefGroupType(int32_t groupType) {
  if (!SetUp().done) return 0;
  SetUp().group_type = groupType != 0 ? 1 : 0;
  return 1;
}

TAVLEK_API int32_t TAVLEK_CALL TavlekGetGroupItemNames(int32_t, int32_t, int32_t) {
  return 0;
}

TAVLEK_API int32_t TAVLEK_CALL TavlekCreateGroupEx(TavlekHandle, const char* group, const char*) {
  return Guarded([&] { return tavlek::groups::CreateGroup(group); });
}

TAVLEK_API int32_t TAVLEK_CALL TavlekDeleteGroup(TavlekHandle, const char* group) {
  return Guarded([&] { return tavlek::groups::DeleteGroup(group); });
}

// Each call gives one name: mode 1 starts a walk, mode 0 continues it, and an answer other than 1
// ends the loop.
TAVLEK_API int32_t TAVLEK_CALL TavlekGetGroupNames(TavlekHandle, char* name, int32_t mode) {
  return Guarded([&] { return tavlek::groups::GetGroupNames(name, mode); });
}

TAVLEK_API int32_t TAVLEK_CALL TavlekShow(TavlekHandle, const char* group, int32_t showType) {
  return Guarded([&] { return tavlek::groups::ShowGroup(group, showType); });
}

TAVLEK_API int32_t TAVLEK_CALL TavlekAddItemEx(TavlekHandle, const char* group, const char* item,
                                               const char* commandLine, const char* workingDirectory,
                                               const char* iconFile, int32_t iconIndex, char* hotkey,
                                               int32_t showCommand, int32_t) {
  return Guarded([&] {
    // The braces fill the fields by position. Three neighbouring arguments are const char*, so
    // swapping two of them would still compile.
    const tavlek::items::LinkFields fields{commandLine, workingDirectory, iconFile, iconIndex, hotkey, showCommand};
    return tavlek::items::AddItem(group, item, fields);
  });
}

TAVLEK_API int32_t TAVLEK_CALL TavlekReplaceItem(TavlekHandle caller, const char* group, const char* oldItem,
                                                 const char* newItem, const char* commandLine,
                                                 const char* workingDirectory, const char* iconFile, int32_t iconIndex,
                                                 char* hotkey, int32_t showCommand, int32_t) {
  return Guarded([&] {
    const tavlek::items::LinkFields fields{commandLine, workingDirectory, iconFile, iconIndex, hotkey, showCommand};
    // Only this operation passes the caller's handle on; the other exports ignore theirs.
    return tavlek::items::ReplaceItem(caller, group, oldItem, newItem, fields);
  });
}

TAVLEK_API int32_t TAVLEK_CALL TavlekDeleteItem(TavlekHandle, const char* group, const char* item, int32_t) {
  return Guarded([&] { return tavlek::items::DeleteItem(group, item); });
}

}  // extern "C"
