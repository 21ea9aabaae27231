/*
 * Builds and parses the names of save temporaries, and deletes those whose process is gone. The
 * stem written for this process is the form the parser takes apart again, so the two must change
 * together. Removal lists a folder and asks of each name whether its owner still runs.
 */
#include "prefix/save_temporaries.h"

#include <dirent.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace tavlek::prefix {
namespace {

constexpr std::string_view kStem = ".tavlek-save-";

bool AllDigits(std::string_view text) {
  // Nine digits at most keep the number within a 32-bit pid_t: 999999999 fits.
  if (text.empty() || text.size() > 9) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool IsRunning(pid_t process) {
  // Signal 0 delivers nothing and only tests for the process; EPERM means it exists but belongs to
  // another user.
  return ::kill(process, 0) == 0 || errno == EPERM;
}

// Our own process id without a system call a save: asked once, and again in
// a forked child.
std::atomic<pid_t> own_process{0};

void ForgetOwnProcess() {
  own_process.store(0);
}

pid_t OwnProcess() {
  pid_t process = own_process.load(std::memory_order_relaxed);
  if (process == 0) {
    static const bool registered = ::pthread_atfork(nullptr, nullptr, &ForgetOwnProcess) == 0;
    process = ::getpid();
    // Without the fork handler a child would inherit the parent's id, so then nothing is kept and
    // each call asks again.
    if (registered) own_process.store(process, std::memory_order_relaxed);
  }
  return process;
}

}  // namespace

std::string SaveTemporaryStem() {
  return std::string(kStem) + std::to_string(OwnProcess()) + "-";
}

bool HasSaveTemporaryStem(std::string_view name) {
  return name.substr(0, kStem.size()) == kStem;
}

std::optional<pid_t> SaveTemporaryOwner(std::string_view name) {
  if (!HasSaveTemporaryStem(name)) return std::nullopt;
  name.remove_prefix(kStem.size());
  const auto dash = name.find('-');
  if (dash == std::string_view::npos || !AllDigits(name.substr(0, dash)) || !AllDigits(name.substr(dash + 1))) {
    return std::nullopt;
  }
  pid_t process = 0;
  for (const char c : name.substr(0, dash)) process = process * 10 + (c - '0');
  // ".tavlek-save-412-7" gives 412; 0 is refused, since kill would take it as the caller's process
  // group.
  return process > 0 ? std::optional<pid_t>(process) : std::nullopt;
}

bool IsStaleSaveTemporary(std::string_view name) {
  const auto owner = SaveTemporaryOwner(name);
  return owner && *owner != OwnProcess() && !IsRunning(*owner);
}

int RemoveStaleSaveTemporaries(const std::string& folder) {
  DIR* listing = ::opendir(folder.c_str());
  if (listing == nullptr) return 0;
  int removed = 0;
  while (const dirent* entry = ::readdir(listing)) {
    if (IsStaleSaveTemporary(entry->d_name) && ::unlink((folder + "/" + entry->d_name).c_str()) == 0) ++removed;
  }
  ::closedir(listing);
  return removed;
}

}  // namespace tavlek::prefix
