// What the command-line host needs of the operating system. Paths are Windows
// paths in the ANSI code page on both builds: the Windows backend (win32/) hands
// them to the system, the posix backend (posix/) maps them into the Wine prefix
// the way the library's own posix backend does (prefix/drive_mapping.h).
// Failures are results; LastSystemError() says why the last failing call failed.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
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
// What one look at a folder path saw: whether it opens as a folder, and, when
// no entry of that name is there in any letter case while the folder above it
// is, where MakeFolderWhereLooked makes it without looking again (natively
// the mapped Linux path; Windows never says).
struct FolderLook {
  bool opens_as_folder = false;
  std::optional<std::string> missing_at;
};
FolderLook LookAtFolder(const std::string& path);
// Makes the folder at the place a look found it missing: one call.
bool MakeFolderWhereLooked(const FolderLook& look);
// Creates one folder whose parent exists (natively also a missing drive root).
bool MakeFolder(const std::string& path);
bool RemoveEmptyFolder(const std::string& path);
// Why a file or folder name does not fit the file system (natively one of
// more than 255 bytes of UTF-8); "" when it fits.
std::string WhyNameDoesNotFit(const std::string& name);
// The longest name, in bytes of the ANSI code page, that fits whatever its
// characters: WhyNameDoesNotFit is "" for every name no longer.
std::size_t LongestNameThatAlwaysFits();
// Why no file can be written in an existing folder (a read-only file system,
// no permission, a full disk, in the system's words); "" when none is seen.
std::string WhyNothingCanBeWrittenIn(const std::string& folder);
// Removes a file or a link itself.
bool RemoveEntry(const std::string& path, EntryKind kind);
// The entries of a folder without "." and "..", in the system's order;
// nullopt when the folder cannot be read. Natively the temporaries of the
// library's saves are no entries; removing a folder removes those that a
// killed save left.
std::optional<std::vector<Entry>> ListFolder(const std::string& path);
// Natively removes what killed saves left in a folder; nothing on Windows.
void RemoveLeftovers(const std::string& folder);
// What a whole-file read accepts: a regular file only, or also a pipe that
// a shell made (standard input, <(...), /dev/stdin), read once as it comes; a
// named FIFO is no file, since it may have no writer and read as empty.
enum class Source { kRegularFile, kFileOrPipe };
// Reads a whole file of at most `limit` bytes (a Linux path natively, a
// Windows path on Windows; "-" is standard input). A folder, a device or any
// other kind of file is refused before it is read, a FIFO without blocking.
// nullopt and LastSystemError() says why ("is a folder", "holds more than
// N bytes", the system's reason).
std::optional<std::string> ReadWholeFile(const std::string& path, std::size_t limit, Source source);
// Writes all of `bytes` to a file opened by OpenForAppending, past its
// buffer: a failure is the system's reason, and nothing of it is written later.
bool WriteToFile(std::FILE* file, std::string_view bytes);
// Cuts a file opened by OpenForAppending back to `size` bytes.
bool TruncateFile(std::FILE* file, long size);
// Puts what was written to a file opened by OpenForAppending on the disk.
bool FlushToDisk(std::FILE* file);
// Puts everything written to the file systems that hold these paths on the
// disk (natively one syncfs each: cheaper for a whole script than flushing
// each file and folder it wrote); a missing path counts by its nearest
// existing folder. False with the reason at the first that fails.
bool FlushFileSystems(const std::vector<std::string>& paths);
// Opens a file to append to (and read), made when missing; nullptr (and the
// reason) for anything that is not a regular file, natively also for a
// symbolic link in its place.
std::FILE* OpenForAppending(const std::string& path);
std::string LastSystemError();
// Keeps the reason of errno, for a failure of the C runtime's files.
void RememberErrno();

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
// The prefix in use as one absolute path, links resolved, for a log to name;
// "" on Windows.
std::string PrefixIdentity();
// Natively: the Linux folder of the Programs folder that Wine's first boot
// gives the prefix in use (C:\users\LOGIN\AppData\Roaming\...\Programs), for a
// prefix made without Wine; "" on Windows.
std::string FirstBootProgramsLinuxPath();
// Natively: the prefix in use looks like one (a folder with drive_c or
// dosdevices), or `create` makes it so; false and LastSystemError() names it
// otherwise. Always true on Windows.
bool CheckPrefix(bool create);
// Natively: takes the advisory lock of the prefix in use (on its folder) for
// the rest of the process, waiting up to `wait_seconds` for another holder,
// calling `waiting` once when it has to. False and LastSystemError() when the
// wait runs out or the lock cannot be taken. Always true on Windows.
bool LockPrefix(double wait_seconds, void (*waiting)(const std::string& locked));
// A new empty folder for throw-away work, as a Windows path; natively it lives
// in a throw-away prefix that this process uses until RemoveScratchSpace.
std::optional<std::string> MakeScratchSpace();
void RemoveScratchSpace();

// Text: the library speaks the ANSI code page; scripts, logs and JSON are UTF-8.
std::string AnsiFromUtf8(std::string_view utf8);
std::string Utf8FromAnsi(std::string_view ansi);
// A command-line argument as the library's text (natively argv is UTF-8).
std::string AnsiFromArgument(const char* argument);
// Whether one UTF-8 character has a place in the ANSI code page, so that it
// reaches the library unchanged.
bool FitsAnsi(std::string_view utf8_character);
int AnsiCodePage();
// Why text cannot be converted as the code page in force needs (natively a
// converter the C library lacks, in its words); "" when it can.
std::string WhyTextCannotBeConverted();
// Natively arguments are UTF-8 and must be checked on their way to the
// library; on Windows they are ANSI already.
bool ArgumentsAreUtf8();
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
// The same, inline for ASCII, which is one character in every ANSI code page
// (lead bytes are 0x81 and up): paths are walked by it a character at a time.
inline const char* NextCharacterOf(const char* at) {
  const auto byte = static_cast<unsigned char>(*at);
  return byte != 0 && byte < 0x80 ? at + 1 : NextCharacter(at);
}
// True when no byte is 0x80 or above: one character a byte in every ANSI
// code page (and the same text in UTF-8). Eight bytes at a time.
inline bool IsAsciiText(std::string_view text) {
  std::size_t at = 0;
  for (; at + 8 <= text.size(); at += 8) {
    std::uint64_t bytes;
    std::memcpy(&bytes, text.data() + at, sizeof bytes);
    if ((bytes & 0x8080808080808080u) != 0) return false;
  }
  for (; at < text.size(); ++at) {
    if (static_cast<unsigned char>(text[at]) >= 0x80) return false;
  }
  return true;
}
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
