/*
 * Finds the Programs folder once and remembers the outcome, failure included. UseRegistry stores
 * the flag, ResolveProgramsFolder fills the block through Resolve, and ProgramsFolderPath reads
 * the result. A flag stored after the first resolution has no effect.
 */
#include "folders/programs_folder.h"

#include <cstring>

#include "host/host_services.h"
#include "platform/bounded_text.h"
#include "platform/files.h"
#include "platform/memory.h"
#include "platform/text.h"

namespace tavlek::folders {
namespace {

constexpr std::uint32_t kCurrentUserKey = 0x80000001;  // HKEY_CURRENT_USER
constexpr char kShellFoldersKey[] = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\";
constexpr char kProgramsValue[] = "Programs";
constexpr char kFallbackBelowWindows[] = "Start Menu\\Programs\\";

// Room for one more character (a backslash the host may add) and the terminator.
bool LeavesRoomForBackslash(const char* block) {
  return platform::LengthFits(static_cast<std::size_t>(platform::TextLength(block)) + 1, kProgramsBlockSize);
}

bool ReadFromRegistry(char* block) {
  if (!host::RegistryAvailable()) return false;
  return host::ReadRegistryString(kCurrentUserKey, kShellFoldersKey, kProgramsValue, block);
}

bool BuildFromWindowsDirectory(char* block) {
  const unsigned length = platform::WindowsDirectory(block, kProgramsBlockSize - 1);
  if (length == 0 || length >= kProgramsBlockSize - 1) return false;
  if (!LeavesRoomForBackslash(block)) return false;
  host::SetTrailingBackslash(block);
  // With C:\Windows the block ends up as C:\Windows\Start Menu\Programs\, 31 characters.
  return platform::AppendTextWithin(block, kProgramsBlockSize, kFallbackBelowWindows);
}

// The host wrote into the block; a value without its terminator inside the
// block, or one too long to end in a backslash, is refused.
bool RegistryValueFits(const char* block) {
  // The memchr must come first: measuring the text without a terminator would read past the block.
  return std::memchr(block, '\0', kProgramsBlockSize) != nullptr && LeavesRoomForBackslash(block);
}

bool Resolve(char* block) {
  if (block == nullptr) return false;
  if (State().use_registry != 0 && ReadFromRegistry(block)) {
    // A value that was read but does not fit fails outright. Only a registry that is unavailable
    // or a failed read leads to the Windows directory.
    if (!RegistryValueFits(block)) return false;
  } else if (!BuildFromWindowsDirectory(block)) {
    return false;
  }
  // Checked again because the fallback has just lengthened the text, and the host may add a
  // backslash next.
  if (!LeavesRoomForBackslash(block)) return false;
  host::SetTrailingBackslash(block);
  return true;
}

}  // namespace

ProgramsFolderState& State() {
  static ProgramsFolderState state;
  return state;
}

void UseRegistry(std::int32_t use_registry) {
  State().use_registry = use_registry;
}

bool ResolveProgramsFolder() {
  ProgramsFolderState& state = State();
  if (state.resolved) return state.usable;
  // If the allocation gives null, Resolve refuses it and the folder stays unusable.
  if (state.path == nullptr) state.path = platform::AllocateLifetimeBlock(kProgramsBlockSize);
  state.usable = Resolve(state.path);
  if (!state.usable && state.path != nullptr) state.path[0] = '\0';  // never a half-built path
  state.resolved = true;
  return state.usable;
}

// Also gives "" before the first resolution, since usable starts false.
const char* ProgramsFolderPath() {
  const ProgramsFolderState& state = State();
  return state.usable ? state.path : "";
}

}  // namespace tavlek::folders
