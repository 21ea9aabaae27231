// Throw-away Wine prefixes for the benchmarks, all under one temporary folder
// that RemoveScratchPrefixes deletes. Only the folders the library needs are
// made: drive_c/windows/Start Menu/Programs (no wineboot, nothing of Wine's).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavlek::bench {

// Makes prefix `name` (once) and puts it in force through $WINEPREFIX, so that
// C: maps there. Returns the Linux path of its Programs folder.
std::string UseScratchPrefix(const std::string& name);
void RemoveScratchPrefixes();

// File-system chores, done untimed around the measured loops.
void MakeFolder(const std::string& path);
void RemoveFolderContents(const std::string& path);
std::string ReadWholeFile(const std::string& path);

// "<stem> 000001", "<stem> 000002", ...: distinct names of the same length.
std::vector<std::string> NumberedNames(std::string_view stem, int count);

}  // namespace tavlek::bench
