// The host service table that the command-line host binds the library with,
// and the one process-wide context its routines answer from (the routines
// get no context argument of their own).
//
// Choices the table leaves to a host:
//  - Listing kind 4 lists folders only; a listing is a snapshot taken when it
//    is opened, "." and ".." first (below a root) and then ordered by name.
//    ListingOpen needs a live scratch block from ScratchCreate.
//  - ScratchCreate(size, flags) gives a zero-filled block of `size` bytes; the
//    flags are kept, not interpreted.
//  - Host option 1 (default 1): folder services keep the system's reason when
//    they fail, for the host's message; the library sets it to 0 around a
//    probe for a folder, whose failure is no error.
//  - ProbeValueA is the root key and ProbeValueB the address of the key path
//    that RegistryAvailable checks for: the Shell Folders key of the user.
//  - WindowForHandle gives the caller's value when it is a window, and the
//    console's window otherwise (0 natively).
//  - StringListCurrent gives nullptr for an empty list.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "host-services/deletion_policy.h"
#include "host-services/handles.h"
#include "tavlek.h"

namespace tavlek::cli {

inline constexpr std::uint32_t kCurrentUser = 0x80000001;   // HKEY_CURRENT_USER
inline constexpr std::uint32_t kLocalMachine = 0x80000002;  // HKEY_LOCAL_MACHINE
inline constexpr char kShellFoldersKey[] = "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";
// Where the shell reads a folder first (REG_EXPAND_SZ values); Shell Folders
// only mirrors it.
inline constexpr char kUserShellFoldersKey[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
inline constexpr std::int32_t kReportFolderFailures = 1;  // host option 1

struct HostEvent {
  std::int32_t code;
  std::string group;
  bool has_item;
  std::string item;
};

struct HostContext {
  static HostContext& Current();

  // Settings of this run.
  std::int32_t use_registry = 1;
  bool force_delete = false;

  std::map<std::int32_t, std::int32_t> options{{kReportFolderFailures, 1}};
  HandleSpace handles;
  std::function<void(const HostEvent&)> on_event;
  std::function<void(const std::string&)> on_folder_made;  // every folder CreateFolder makes
  // Hears of every folder CreateFolder is about to make; false stops it.
  std::function<bool(const std::string&)> before_making_folder;
  std::string folder_refusal;  // why before_making_folder last said false, when it says
  std::string last_refusal;    // why DeletionVeto last refused
  std::string last_failure;    // why a folder service last failed (option 1)
  // Why one last failed while option 1 was 0 too (the library clears it
  // around a folder it makes): a failed command's reason, never an error itself.
  std::string last_quiet_failure;
  // The folder FolderExists just looked at, when CreateFolder's own first
  // look would be the same look: the library asks both in a row for every
  // add, and CreateFolder answers the second from it, once. A folder found
  // there is not looked at again; one found missing (no entry of its name in
  // any letter case, the folder above it there) is made where the look found
  // it missing. Whatever removes a folder, reports an event or starts a
  // command forgets it.
  struct FolderSeen {
    std::string folder;
    std::optional<std::string> missing_at;  // sys::FolderLook's, when it was missing
  };
  std::optional<FolderSeen> folder_just_seen;

  // The Programs folder the library finds with the same services and the
  // same registry flag, ending in a backslash; "" when there is none. Found
  // once, like the library's.
  const std::string& ProgramsFolder();
  void ForgetProgramsFolder() { programs_folder_.reset(); }

 private:
  std::optional<std::string> programs_folder_;
};

// The 35 slots, all of them filled (slot 15 is never called and stays null).
TavlekHostServices MakeHostTable();

// The registry read behind ReadRegistryString: the key path may start and end
// in a backslash; nullopt when the value is missing or needs more than 262
// bytes. A value of the user's Shell Folders is answered as the shell finds
// the folder: from User Shell Folders, expanded, when that has it.
std::optional<std::string> ReadRegistryValue(std::uint32_t root, const std::string& key_path, const std::string& value);
bool RegistryAvailableFor(intptr_t root, intptr_t key_path);

}  // namespace tavlek::cli
