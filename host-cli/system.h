// What the command-line host needs of the operating system. Paths are Windows
// paths in the ANSI code page on both builds: the Windows backend (win32/) hands
// them to the system, the posix backend (posix/) maps them into the Wine prefix
// the way the library's own posix backend does (prefix/drive_mapping.h).
// Failures are results; LastSystemError() says why the last failing call failed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlek::cli::sys {

// A link is a symbolic link, a junction or any other reparse point: never
// followed, only ever removed itself.
enum class EntryKind { kFile, kFolder, kLink };

struct Entry {
  std::string name;
  EntryKind kind;
};

// What is at `path` itself, a link not followed (a drive root is always a
// folder); nullopt when nothing is. A final backslash is allowed.
std::optional<EntryKind> KindOf(const std::string& path);
// True for a folder, or a link that leads to one.
bool OpensAsFolder(const std::string& path);
// Creates one folder whose parent exists (natively also a missing drive root).
bool MakeFolder(const std::string& path);
bool RemoveEmptyFolder(const std::string& path);
// Removes a file or a link itself.
bool RemoveEntry(const std::string& path, EntryKind kind);
// The entries of a folder without "." and "..", in the system's order;
// nullopt when the folder cannot be read.
std::optional<std::vector<Entry>> ListFolder(const std::string& path);
// Reads a whole file (a Linux path natively, a Windows path on Windows).
std::optional<std::string> ReadWholeFile(const std::string& path);
std::string LastSystemError();

// The registry: HKEY_CURRENT_USER and HKEY_LOCAL_MACHINE keys, paths without a
// leading backslash. Natively the prefix's user.reg and system.reg.
bool RegistryKeyExists(std::uint32_t root, const std::string& key);
std::optional<std::string> ReadRegistryText(std::uint32_t root, const std::string& key, const std::string& value);

// The owner window for the shell's dialogs: `caller` when it is a window,
// else the console's window; 0 natively.
std::intptr_t OwnerWindow(std::intptr_t caller);

// The Windows directory without a final backslash.
std::string WindowsDirectory();
// The drive a path with a leading backslash is on ("C:").
std::string CurrentDrive();

// Natively: makes `folder` the Wine prefix of this process (WINEPREFIX), for
// the host and the library alike. Windows has no prefix: false.
bool UsePrefix(const std::string& folder);
std::string PrefixInUse();  // "" on Windows
// Natively: the Linux path that a Windows path of the prefix names (as the
// file services map it); nullopt on Windows and for a path on no drive.
std::optional<std::string> LinuxPathOf(const std::string& windows_path);
// A new empty folder for throw-away work, as a Windows path; natively it lives
// in a throw-away prefix that this process uses until RemoveScratchSpace.
std::optional<std::string> MakeScratchSpace();
void RemoveScratchSpace();

// Text: the library speaks the ANSI code page; scripts, logs and JSON are UTF-8.
std::string AnsiFromUtf8(std::string_view utf8);
std::string Utf8FromAnsi(std::string_view ansi);
// A command-line argument as the library's text (natively argv is UTF-8).
std::string AnsiFromArgument(const char* argument);
// A file name given as library text, in the form the file system takes
// (natively UTF-8; Windows unchanged).
std::string FileNameFromAnsi(std::string_view ansi);
// Library text as it goes to the console (natively UTF-8; Windows unchanged).
std::string ConsoleFromAnsi(std::string_view ansi);
bool IsTerminal(std::FILE* stream);
// A terminal that shows ANSI colour sequences (natively not TERM=dumb;
// Windows: never, as older consoles print them as text).
bool TerminalShowsColour(std::FILE* stream);

// ANSI text by the rules of the code page in force, as the library meets them:
// the next character (a double-byte character is one; NUL stays), equality
// apart from letter case, upper case in place, and the key that types a
// character (virtual-key code, shift state in the high byte; -1 for none).
const char* NextCharacter(const char* at);
bool EqualIgnoringCase(const std::string& left, const std::string& right);
void UpperCase(std::string& text);
std::int16_t KeyForCharacter(char character);

// Loading the library: Windows by ordinal, natively by name.
using Module = void*;
Module LoadModule(const std::string& file);  // nullptr on failure
void* FindExport(Module module, const char* name, int ordinal);
// The library to load: next to this program (the build tree, Windows), else
// natively by its SONAME through the program's RUNPATH.
std::string DefaultLibraryFile();

}  // namespace tavlek::cli::sys
