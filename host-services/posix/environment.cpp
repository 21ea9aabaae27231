// The prefix, the code page and the console of a Linux process.
#include <ftw.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>

#include "host-services/system.h"
#include "prefix/code_page.h"
#include "prefix/drive_mapping.h"
#include "prefix/first_boot.h"

namespace tavlek::cli::sys {
namespace {

struct Scratch {
  std::string folder;  // the throw-away prefix
  // Empty when WINEPREFIX was not set at all, which differs from being set to an empty text; the
  // removal restores either state.
  std::optional<std::string> previous_prefix;
};
// Holds a value from a successful MakeScratchSpace until RemoveScratchSpace, and so tells both
// whether there is anything to reuse or remove.
std::optional<Scratch> scratch;

// A result other than 0 stops the walk, so the first entry that cannot be removed leaves the rest
// in place.
int RemoveOne(const char* path, const struct stat*, int, struct FTW*) {
  return ::remove(path);
}

}  // namespace

std::intptr_t OwnerWindow(std::intptr_t) {
  return 0;
}

std::string WindowsDirectory() {
  return prefix::kWindowsDirectory;
}

std::string CurrentDrive() {
  return "C:";
}

bool UsePrefix(const std::string& folder) {
  std::string absolute = folder;
  if (folder.empty()) return false;
  // A relative folder is fixed against the current directory now, so that a later change of
  // directory does not move the prefix.
  if (folder[0] != '/') {
    char here[PATH_MAX];
    if (::getcwd(here, sizeof here) == nullptr) return false;
    absolute = std::string(here) + "/" + folder;
  }
  return ::setenv("WINEPREFIX", absolute.c_str(), /*overwrite=*/1) == 0;
}

std::string FirstBootProgramsLinuxPath() {
  return prefix::FirstBootProgramsLinuxPath();
}

std::string PrefixInUse() {
  return prefix::WinePrefix();
}

std::optional<std::string> MakeScratchSpace() {
  // A second call reuses the existing folder; making another would record the scratch prefix as
  // the previous one and lose the user's.
  if (scratch) return "C:\\probe";
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern =
      std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") + "/tavlek-probe-XXXXXX";
  // mkdtemp replaces the X's in the pattern itself, so from here on pattern is the name of the
  // folder made.
  if (::mkdtemp(pattern.data()) == nullptr) return std::nullopt;
  Scratch made{pattern, std::nullopt};
  if (const char* previous = std::getenv("WINEPREFIX")) made.previous_prefix = previous;
  ::setenv("WINEPREFIX", pattern.c_str(), /*overwrite=*/1);
  scratch = made;
  return "C:\\probe";
}

void RemoveScratchSpace() {
  // The walk visits contents before their folder, since a folder must be empty to be removed, and
  // does not follow links, so what a drive link points to is kept.
  if (!scratch) return;
  ::nftw(scratch->folder.c_str(), &RemoveOne, /*nopenfd=*/16, FTW_DEPTH | FTW_PHYS);
  if (scratch->previous_prefix) {
    ::setenv("WINEPREFIX", scratch->previous_prefix->c_str(), /*overwrite=*/1);
  } else {
    ::unsetenv("WINEPREFIX");
  }
  // Cleared last, because the steps above read from it; the next MakeScratchSpace then makes a new
  // folder.
  scratch.reset();
}

std::string AnsiFromUtf8(std::string_view utf8) {
  return prefix::Utf8ToAnsi(utf8);
}
std::string Utf8FromAnsi(std::string_view ansi) {
  return prefix::AnsiToUtf8(ansi);
}
std::string AnsiFromArgument(const char* argument) {
  return prefix::Utf8ToAnsi(argument);
}
bool FitsAnsi(std::string_view utf8_character) {
  return prefix::FitsCodePage(prefix::Utf8ToUtf16(utf8_character));
}
int AnsiCodePage() {
  return static_cast<int>(prefix::ActiveCodePage());
}
bool ArgumentsAreUtf8() {
  return true;
}
std::string FileNameFromAnsi(std::string_view ansi) {
  return prefix::AnsiToUtf8(ansi);
}
std::string ConsoleFromAnsi(std::string_view ansi) {
  return prefix::AnsiToUtf8(ansi);
}
bool IsTerminal(std::FILE* stream) {
  return ::isatty(::fileno(stream)) != 0;
}

}  // namespace tavlek::cli::sys
