// The console, the code pages and throw-away folders of a Windows process.
#include <io.h>
#include <windows.h>

#include <vector>

#include "host-services/folder_tree.h"
#include "host-services/system.h"
#include "host-services/win32/errors.h"

namespace tavlek::cli::sys {
namespace {

// Set only while this process has a scratch folder of its own; MakeScratchSpace fills it and
// RemoveScratchSpace empties it.
std::optional<std::string> scratch_folder;

// Goes through UTF-16, as the system has no direct way between two code pages. Each half is called
// twice, first for the length and then for the text. Lengths are passed explicitly, so no
// terminating NUL is needed or counted. Empty text returns early because the system treats a
// length of 0 as an error.
std::string Convert(std::string_view text, UINT from, UINT to) {
  if (text.empty()) return "";
  const int length = static_cast<int>(text.size());
  const int wide_length = MultiByteToWideChar(from, /*dwFlags=*/0, text.data(), length, nullptr, 0);
  std::vector<wchar_t> wide(static_cast<std::size_t>(wide_length));
  MultiByteToWideChar(from, /*dwFlags=*/0, text.data(), length, wide.data(), wide_length);
  const int out_length = WideCharToMultiByte(to, /*dwFlags=*/0, wide.data(), wide_length, nullptr, 0,
                                             /*lpDefaultChar=*/nullptr, /*lpUsedDefaultChar=*/nullptr);
  std::string out(static_cast<std::size_t>(out_length), '\0');
  WideCharToMultiByte(to, /*dwFlags=*/0, wide.data(), wide_length, out.data(), out_length,
                      /*lpDefaultChar=*/nullptr, /*lpUsedDefaultChar=*/nullptr);
  return out;
}

}  // namespace

// A handle that no longer names a window is replaced by the console's window, which is 0 when the
// process has no console.
std::intptr_t OwnerWindow(std::intptr_t caller) {
  if (caller != 0 && IsWindow(reinterpret_cast<HWND>(caller))) return caller;
  return reinterpret_cast<std::intptr_t>(GetConsoleWindow());
}

std::string WindowsDirectory() {
  char directory[MAX_PATH + 1];
  const UINT length = GetWindowsDirectoryA(directory, sizeof directory);
  // When the buffer is too small the call returns the size it needs, so a length past the buffer
  // means failure too.
  return length > 0 && length < sizeof directory ? std::string(directory, length) : "";
}

std::string CurrentDrive() {
  char here[MAX_PATH + 1];
  const DWORD length = GetCurrentDirectoryA(sizeof here, here);
  // A current directory on a network share starts with two backslashes and has no drive letter; it
  // falls through to "C:".
  if (length >= 2 && length < sizeof here && here[1] == ':') return std::string(here, 2);
  return "C:";
}

bool UsePrefix(const std::string&) {
  return false;
}
std::string FirstBootProgramsLinuxPath() {
  return "";
}

std::string PrefixInUse() {
  return "";
}

std::optional<std::string> MakeScratchSpace() {
  // Further calls share the first folder until RemoveScratchSpace is called.
  if (scratch_folder) return scratch_folder;
  char temporary[MAX_PATH + 1];
  const DWORD length = GetTempPathA(sizeof temporary, temporary);
  if (length == 0 || length >= sizeof temporary) return std::nullopt;
  // The temporary path already ends in a backslash, so the name is appended directly. Process id
  // and tick count keep runs apart.
  const std::string folder = std::string(temporary) + "tavlek-probe-" + std::to_string(GetCurrentProcessId()) + "-" +
                             std::to_string(GetTickCount());
  if (!MakeFolder(folder)) return std::nullopt;
  // Recorded only once the folder is made, so RemoveScratchSpace cannot delete a folder that was
  // there before.
  scratch_folder = folder;
  return folder;
}

void RemoveScratchSpace() {
  if (!scratch_folder) return;
  folder_tree::RemoveTree(*scratch_folder);
  scratch_folder.reset();
}

std::string AnsiFromUtf8(std::string_view utf8) {
  return Convert(utf8, CP_UTF8, CP_ACP);
}
std::string Utf8FromAnsi(std::string_view ansi) {
  return Convert(ansi, CP_ACP, CP_UTF8);
}
std::string AnsiFromArgument(const char* argument) {
  return argument;
}
// Strict in both directions: malformed UTF-8 is refused, and so is a character the code page could
// only replace with a look-alike or the default character. Four wide units are ample for one
// character, which takes two at most.
bool FitsAnsi(std::string_view utf8_character) {
  wchar_t wide[4];
  const int length = MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8_character.data(),
                                         static_cast<int>(utf8_character.size()), wide, 4);
  if (length <= 0) return false;
  BOOL defaulted = FALSE;
  char ansi[8];
  return WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, length, ansi, sizeof ansi, /*lpDefaultChar=*/nullptr,
                             &defaulted) > 0 &&
         !defaulted;
}
int AnsiCodePage() {
  return static_cast<int>(GetACP());
}
bool ArgumentsAreUtf8() {
  return false;
}
std::string FileNameFromAnsi(std::string_view ansi) {
  return std::string(ansi);
}
std::string ConsoleFromAnsi(std::string_view ansi) {
  return std::string(ansi);
}
bool IsTerminal(std::FILE* stream) {
  return _isatty(_fileno(stream)) != 0;
}

}  // namespace tavlek::cli::sys
