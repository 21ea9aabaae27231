// Throw-away Wine prefixes for the benchmarks, all under one temporary folder
// that RemoveScratchPrefixes deletes. Only the folders the library needs are
// made: drive_c/windows/Start Menu/Programs and the dosdevices/c: link to
// drive_c (no wineboot, nothing else of Wine's).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tavlek::bench {

struct ScratchPrefix {
  std::string drive_c;   // what C:\ maps to
  std::string programs;  // C:\windows\Start Menu\Programs
};

// Makes prefix `name` (once) and puts it in force through $WINEPREFIX, so that
// C: maps there.
ScratchPrefix UseScratchPrefix(const std::string& name);
void RemoveScratchPrefixes();

// File-system chores, done untimed around the measured loops.
void MakeFolder(const std::string& path);
void RemoveFolderContents(const std::string& path);
void RemoveTree(const std::string& path);
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);

// "<stem> 000001", "<stem> 000002", ...: distinct names of the same length.
std::string NumberedName(std::string_view stem, int number);
std::vector<std::string> NumberedNames(std::string_view stem, int count);

}  // namespace tavlek::bench
