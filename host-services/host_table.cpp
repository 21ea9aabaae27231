// The folder, registry, text and event slots; the handle slots are in
// handle_slots.cpp.
#include "host-services/host_table.h"

#include <cstring>

#include "host-services/folder_tree.h"
#include "host-services/handle_slots.h"
#include "host-services/path_text.h"
#include "host-services/system.h"
#include "host-services/windows_path.h"

namespace tavlek::cli {
namespace {

HostContext& Host() {
  return HostContext::Current();
}

// A folder service failed: keep the system's reason while option 1 asks for
// it, and apart in any case, for a command that fails on it.
std::int32_t Failed(const std::string& what, const char* folder) {
  // The reason is put together once, copied to last_failure if the option asks for it, and only
  // then moved away. The 0 returned lets a caller report and fail in one expression.
  std::string reason = what + " " + folder + ": " + sys::LastSystemError();
  if (Host().options[kReportFolderFailures] != 0) Host().last_failure = reason;
  Host().last_quiet_failure = std::move(reason);
  return 0;
}

// Unlike CreateFolder and RemoveFolder, this slot answers 0 for success and 1 for failure, hence
// the comma expression that drops the 0 from Failed.
int32_t TAVLEK_CALL RemoveFolderTree(const char* folder, int32_t) {
  Host().folder_just_seen.reset();
  return folder_tree::RemoveTree(paths::WithoutTrailingBackslash(folder)) ? 0 : (Failed("removing", folder), 1);
}

int32_t TAVLEK_CALL CreateFolder(const char* folder) {
  // FolderExists leaves its look here so that a CreateFolder right after it need not look again.
  // The look is taken out at once and serves one call; slots that remove folders, ask for a veto
  // or record an event drop it, because the disk may have changed since.
  const std::optional<HostContext::FolderSeen> seen = std::move(Host().folder_just_seen);
  // Moving from an optional leaves it engaged, so it has to be reset as well.
  Host().folder_just_seen.reset();
  const std::string path = paths::WithoutTrailingBackslash(folder);
  // The texts must be equal byte for byte; the same folder written in another letter case goes the
  // longer way through CreateFolders.
  const bool looked = seen && seen->folder == path;
  if (looked && !seen->missing_at) return 1;  // there: nothing to make
  std::vector<std::string> made;
  bool refused = false;
  const auto before = [&](const std::string& path) {
    // Sets `refused` so that a no from the hook can be told from a failure of the system further
    // down. Without a hook nothing is refused.
    refused = Host().before_making_folder && !Host().before_making_folder(path);
    return !refused;
  };
  // The false stands for "does not open as a folder", which holds here because a look without
  // missing_at has already returned.
  const bool present = looked ? folder_tree::CreateFolderWhereLooked(path, {false, seen->missing_at}, &made, before)
                              : folder_tree::CreateFolders(path, &made, before);
  // Runs before the refusal and failure exits: folders made above the one that stopped the work do
  // exist and have to be reported.
  if (Host().on_folder_made) {
    for (const std::string& path : made) Host().on_folder_made(path);
  }
  if (refused) {
    // Taken and cleared, so that this reason cannot turn up again in a later refusal that gives
    // none.
    const std::string why = std::move(Host().folder_refusal);
    Host().folder_refusal.clear();
    // Set whatever kReportFolderFailures says, unlike the system failures that go through Failed.
    Host().last_failure = std::string("not creating ") + folder + ": the install log cannot record it" +
                          (why.empty() ? "" : " (" + why + ")");
    return 0;
  }
  return present ? 1 : Failed("creating", folder);
}

int32_t TAVLEK_CALL FolderIsEmpty(const char* folder) {
  return folder_tree::IsEmptyFolder(paths::WithoutTrailingBackslash(folder)) ? 1 : 0;
}

int32_t TAVLEK_CALL FolderExists(const char* folder) {
  std::string path = paths::WithoutTrailingBackslash(folder);
  sys::FolderLook look = sys::LookAtFolder(path);
  Host().folder_just_seen.reset();
  // CreateFolder looks first at the path as it splits and joins again.
  if ((look.opens_as_folder || look.missing_at) && paths::IsJoinedForm(path)) {
    // Moves `path` and missing_at away; the return below reads just the flag, which the move
    // leaves alone.
    Host().folder_just_seen = HostContext::FolderSeen{std::move(path), std::move(look.missing_at)};
  }
  return look.opens_as_folder ? 1 : 0;
}

int32_t TAVLEK_CALL RemoveFolder(const char* folder) {
  Host().folder_just_seen.reset();
  return sys::RemoveEmptyFolder(paths::WithoutTrailingBackslash(folder)) ? 1 : Failed("removing", folder);
}

int32_t TAVLEK_CALL DeletionVeto(const char* group_or_folder) {
  Host().folder_just_seen.reset();
  const DeletionRules rules{Host().ProgramsFolder(), Host().force_delete};
  const auto refusal = DeletionRefusal(group_or_folder, rules);
  // 0 lets the deletion go ahead; 1 stops it, with the reason kept in last_refusal.
  if (!refusal) return 0;
  Host().last_refusal = *refusal;
  return 1;
}

// The third field of the event tells a null item from an empty one, as both arrive as "". The
// remembered look is dropped first, so none from before the event is used after it.
int32_t TAVLEK_CALL RecordEvent(int32_t code, const char* group, const char* item, int32_t, int32_t) {
  Host().folder_just_seen.reset();
  if (Host().on_event) {
    Host().on_event(HostEvent{code, group != nullptr ? group : "", item != nullptr, item != nullptr ? item : ""});
  }
  return 1;
}

TavlekHandle TAVLEK_CALL WindowForHandle(TavlekHandle caller) {
  return sys::OwnerWindow(caller);
}

int32_t TAVLEK_CALL SetHostOption(int32_t option, int32_t value) {
  const std::int32_t previous = Host().options[option];
  Host().options[option] = value;
  return previous;
}

int32_t TAVLEK_CALL ReadRegistryString(uint32_t root, const char* key_path, const char* value_name, int32_t*, int32_t*,
                                       char* out) {
  const auto value = ReadRegistryValue(root, key_path, value_name);
  if (!value) return 0;
  // `out` must hold TAVLEK_REGISTRY_BUFFER bytes: ReadRegistryValue turns down longer values, so
  // the text fits with its terminating zero. When there is no value, `out` is not written.
  std::memcpy(out, value->c_str(), value->size() + 1);
  return 1;
}

int32_t TAVLEK_CALL RegistryAvailable(intptr_t probe_a, intptr_t probe_b) {
  return RegistryAvailableFor(probe_a, probe_b) ? 1 : 0;
}

// The text slots, on the buffer sizes of tavlek.h.
int32_t TAVLEK_CALL JoinPath(char* link, const char* folder, const char* item) {
  // `link` must have room for TAVLEK_PATH_BUFFER bytes, as the call carries no size; the same
  // holds for the other slots here that pass a buffer size on.
  return text::JoinPath(link, TAVLEK_PATH_BUFFER, folder, item);
}
int32_t TAVLEK_CALL LastPathComponent(const char* folder, char* out) {
  return text::LastPathComponent(folder, out, TAVLEK_PATH_BUFFER);
}
int32_t TAVLEK_CALL SetTrailingBackslash(char* path, int32_t) {
  return text::SetTrailingBackslash(path, TAVLEK_PATH_BUFFER);
}
const char* TAVLEK_CALL TakePiece(const char* text, char* piece, const char* delimiters) {
  return text::TakePiece(text, piece, TAVLEK_PIECE_BUFFER, delimiters);
}
int32_t TAVLEK_CALL FileExtension(const char* item, char* out) {
  return text::FileExtension(item, out, TAVLEK_EXTENSION_BUFFER);
}
int32_t TAVLEK_CALL HasDrive(const char* group) {
  return text::HasDrive(group);
}
int32_t TAVLEK_CALL CommandLineForm(char* folder) {
  return text::CommandLineForm(folder, TAVLEK_PATH_BUFFER);
}
int32_t TAVLEK_CALL RemoveTrailingBackslash(char* folder) {
  return text::RemoveTrailingBackslash(folder);
}
int32_t TAVLEK_CALL NormalizeCommandText(char* command) {
  return text::NormalizeCommandText(command);
}

std::string StripBackslashes(std::string key) {
  while (!key.empty() && key.front() == '\\') key.erase(key.begin());
  while (paths::EndsWithBackslash(key)) key.pop_back();
  return key;
}

// Asks the registry first, if allowed, and otherwise builds the folder below the Windows
// directory. Both ways end in a backslash. When the Windows directory is unknown too, the result
// is "", for which DeletionRefusal refuses every deletion.
std::string FindProgramsFolder(std::int32_t use_registry) {
  if (use_registry != 0 && RegistryAvailableFor(kCurrentUser, reinterpret_cast<intptr_t>(kShellFoldersKey))) {
    if (auto value = ReadRegistryValue(kCurrentUser, kShellFoldersKey, "Programs")) {
      return paths::WithTrailingBackslash(*value);
    }
  }
  const std::string windows = sys::WindowsDirectory();
  return windows.empty() ? "" : paths::Child(windows, "Start Menu\\Programs\\");
}

}  // namespace

// One context for the whole process, built on first use; the table's functions have no context
// argument and reach their state through it.
HostContext& HostContext::Current() {
  static HostContext context;
  return context;
}

const std::string& HostContext::ProgramsFolder() {
  // Found on first need and then kept; while a value is held, a change of use_registry or of the
  // registry has no effect on it.
  if (!programs_folder_) programs_folder_ = FindProgramsFolder(use_registry);
  return *programs_folder_;
}

// For the current user's kShellFoldersKey the value under kUserShellFoldersKey is tried first; if
// it is missing, empty or too long, the key asked for is read after all. An empty value from that
// second read is returned as it is.
std::optional<std::string> ReadRegistryValue(std::uint32_t root, const std::string& key_path,
                                             const std::string& value) {
  const std::string key = StripBackslashes(key_path);
  if (root == kCurrentUser && paths::SameName(key, kShellFoldersKey)) {
    auto text = sys::ReadRegistryText(root, kUserShellFoldersKey, value);
    if (text && !text->empty() && text->size() < TAVLEK_REGISTRY_BUFFER) return text;
  }
  auto text = sys::ReadRegistryText(root, key, value);
  // A value as long as the buffer is refused too, since its terminating zero would not fit.
  if (!text || text->size() >= TAVLEK_REGISTRY_BUFFER) return std::nullopt;
  return text;
}

// The key is compared by address, not by text: it must be the very pointer that MakeHostTable
// hands out as ProbeValueB, and an equal text stored elsewhere fails. The value is not
// dereferenced, so a number that is no pointer does no harm.
bool RegistryAvailableFor(intptr_t root, intptr_t key_path) {
  if (static_cast<std::uint32_t>(root) != kCurrentUser || key_path != reinterpret_cast<intptr_t>(kShellFoldersKey))
    return false;
  // Either key will do, because ReadRegistryValue can take its answer from both.
  return sys::RegistryKeyExists(kCurrentUser, kShellFoldersKey) ||
         sys::RegistryKeyExists(kCurrentUser, kUserShellFoldersKey);
}

TavlekHostServices MakeHostTable() {
  // The braces set all slots to null or 0, so a slot that is not assigned below stays null instead
  // of holding a stray address.
  TavlekHostServices table{};
  table.RemoveFolderTree = &RemoveFolderTree;
  FillHandleSlots(table);
  // With ProbeValueA this is the pair RegistryAvailableFor accepts, so the library has to pass
  // both back unchanged.
  table.ProbeValueB = reinterpret_cast<intptr_t>(kShellFoldersKey);
  table.ProbeValueA = static_cast<intptr_t>(kCurrentUser);
  table.WindowForHandle = &WindowForHandle;
  table.RecordEvent = &RecordEvent;
  table.Unused15 = nullptr;
  table.JoinPath = &JoinPath;
  table.CreateFolder = &CreateFolder;
  table.LastPathComponent = &LastPathComponent;
  table.SetTrailingBackslash = &SetTrailingBackslash;
  table.TakePiece = &TakePiece;
  table.FileExtension = &FileExtension;
  table.HasDrive = &HasDrive;
  table.FolderIsEmpty = &FolderIsEmpty;
  table.FolderExists = &FolderExists;
  table.DeletionVeto = &DeletionVeto;
  table.CommandLineForm = &CommandLineForm;
  table.RemoveFolder = &RemoveFolder;
  table.RemoveTrailingBackslash = &RemoveTrailingBackslash;
  table.NormalizeCommandText = &NormalizeCommandText;
  table.SetHostOption = &SetHostOption;
  table.ReadRegistryString = &ReadRegistryString;
  table.RegistryAvailable = &RegistryAvailable;
  return table;
}

}  // namespace tavlek::cli
