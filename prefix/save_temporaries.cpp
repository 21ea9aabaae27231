#include "prefix/save_temporaries.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>

namespace tavlek::prefix {
namespace {

constexpr std::string_view kStem = ".tavlek-save-";

bool AllDigits(std::string_view text) {
  if (text.empty() || text.size() > 9) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool IsRunning(pid_t process) {
  return ::kill(process, 0) == 0 || errno == EPERM;
}

}  // namespace

std::string SaveTemporaryStem() {
  return std::string(kStem) + std::to_string(::getpid()) + "-";
}

std::optional<pid_t> SaveTemporaryOwner(std::string_view name) {
  if (name.substr(0, kStem.size()) != kStem) return std::nullopt;
  name.remove_prefix(kStem.size());
  const auto dash = name.find('-');
  if (dash == std::string_view::npos || !AllDigits(name.substr(0, dash)) || !AllDigits(name.substr(dash + 1))) {
    return std::nullopt;
  }
  pid_t process = 0;
  for (const char c : name.substr(0, dash)) process = process * 10 + (c - '0');
  return process > 0 ? std::optional<pid_t>(process) : std::nullopt;
}

bool IsStaleSaveTemporary(std::string_view name) {
  const auto owner = SaveTemporaryOwner(name);
  return owner && *owner != ::getpid() && !IsRunning(*owner);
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
