// The text services of the host table: pure text work on the library's fixed
// buffers. Each one knows the size of the buffer it writes (tavlek.h) and
// never writes past it: what would not fit is refused (the function answers 0)
// and the output is left empty or the text in place left unchanged, as each
// line says. Characters are stepped by the ANSI code page's rules.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tavlek::cli::text {

// link = folder, a backslash unless the folder ends in one (or is empty),
// item. Refused: link = "".
std::int32_t JoinPath(char* link, std::size_t capacity, const char* folder, const char* item);
// Appends a backslash unless the path ends in one. Refused: unchanged.
std::int32_t SetTrailingBackslash(char* path, std::size_t capacity);
// Removes one final backslash, except from a root ("C:\", "\"). Never refused.
std::int32_t RemoveTrailingBackslash(char* path);
// The last name of a path, final backslashes ignored ("C:\A\B\" gives "B",
// "C:\" gives "C:"). Refused: out = "".
std::int32_t LastPathComponent(const char* path, char* out, std::size_t capacity);
// The extension of the last name, without its dot ("" when there is none).
// Refused: out = "".
std::int32_t FileExtension(const char* name, char* out, std::size_t capacity);
// A drive letter and a colon at the start.
std::int32_t HasDrive(const char* text);
// piece = text up to the first of `delimiters`; returns where that delimiter
// or the final NUL is. Refused: piece = "", and the same place is returned.
const char* TakePiece(const char* text, char* piece, std::size_t capacity, const char* delimiters);
// Double quotes around a path that holds a blank or a tab, so that it can
// follow "explorer.exe ". Refused: unchanged.
std::int32_t CommandLineForm(char* path, std::size_t capacity);
// Removes blanks and tabs at both ends, so that a command line typed with a
// leading blank still names its program.
std::int32_t NormalizeCommandText(char* command);

}  // namespace tavlek::cli::text
