// The host's services, called by their slot names through the library's copy
// of the table (tavlek.h says what each slot is relied on for).
#pragma once

#include <cstdint>

#include "host/host_table.h"

namespace tavlek::host {

// Like all calls here this goes straight through a slot, which is null until Bind has run. 0 means
// removed, the reverse of RemoveFolder below.
inline std::int32_t RemoveFolderTree(const char* folder) {
  return Table().RemoveFolderTree(folder, 1);
}
// The scratch handle comes from ScratchCreate. A result of 0 means the listing could not be
// opened.
inline TavlekHandle ListingOpen(TavlekHandle scratch, const char* pattern) {
  return Table().ListingOpen(scratch, pattern, /*kind=*/4);
}
inline void ListingClose(TavlekHandle listing) {
  Table().ListingClose(listing);
}
// The entry buffer must hold 532 bytes, as no size is passed; null means the listing has no entry.
inline const char* ListingFirst(TavlekHandle listing, char* entry) {
  return Table().ListingFirst(listing, entry);
}
inline const char* ListingNext(TavlekHandle listing, char* entry) {
  return Table().ListingNext(listing, entry);
}
inline TavlekHandle WindowForHandle(TavlekHandle caller) {
  return Table().WindowForHandle(caller);
}
inline TavlekHandle StringListCreate() {
  return Table().StringListCreate(0);
}
inline const char* StringListCurrent(TavlekHandle list) {
  return Table().StringListCurrent(list);
}
inline void StringListDestroy(TavlekHandle list) {
  Table().StringListDestroy(list);
}
inline void StringListRewind(TavlekHandle list) {
  Table().StringListRewind(list);
}
inline std::int32_t StringListAppend(TavlekHandle list, const char* text) {
  return Table().StringListAppend(list, text);
}
// Returns 0 when there was no next entry, which is how a walk begun with StringListRewind ends.
inline std::int32_t StringListAdvance(TavlekHandle list) {
  return Table().StringListAdvance(list);
}
// The item is null when a group was created; for a replaced item it is the previous name.
inline void RecordEvent(std::int32_t code, const char* group, const char* item) {
  Table().RecordEvent(code, group, item, 0, 0);
}
// The output comes first here and must hold 264 bytes; LastPathComponent takes its output last.
inline void JoinPath(char* link, const char* folder, const char* item) {
  Table().JoinPath(link, folder, item);
}
// Non-zero also when the folder was already there, so it does not prove that this call made it.
inline std::int32_t CreateFolder(const char* folder) {
  return Table().CreateFolder(folder);
}
inline void LastPathComponent(const char* folder, char* out) {
  Table().LastPathComponent(folder, out);
}
// Works in place and may lengthen the text, so the buffer needs room for one more character.
inline void SetTrailingBackslash(char* path) {
  Table().SetTrailingBackslash(path, 1);
}
// Returns where the piece ended, not where the next one starts: for "CTRL+ALT" the piece is "CTRL"
// and the result points at the "+". The piece buffer holds 1024 bytes and the host is told no
// size, so the hotkey parser measures the piece before it calls.
inline const char* TakePiece(const char* text, char* piece) {
  return Table().TakePiece(text, piece, "+");
}
inline void FileExtension(const char* item, char* out) {
  Table().FileExtension(item, out);
}
inline bool HasDrive(const char* group) {
  return Table().HasDrive(group) != 0;
}
inline bool FolderIsEmpty(const char* folder) {
  return Table().FolderIsEmpty(folder) != 0;
}
inline bool FolderExists(const char* folder) {
  return Table().FolderExists(folder) != 0;
}
inline bool DeletionVeto(const char* group_or_folder) {
  return Table().DeletionVeto(group_or_folder) != 0;
}
inline void CommandLineForm(char* folder) {
  Table().CommandLineForm(folder);
}
inline std::int32_t RemoveFolder(const char* folder) {
  return Table().RemoveFolder(folder);
}
inline void RemoveTrailingBackslash(char* folder) {
  Table().RemoveTrailingBackslash(folder);
}
inline void NormalizeCommandText(char* command) {
  Table().NormalizeCommandText(command);
}
// Returns the previous value, which a caller needs to put the option back later.
inline std::int32_t SetHostOption(std::int32_t option, std::int32_t value) {
  return Table().SetHostOption(option, value);
}
// The slot wants two more output addresses, whose values are dropped here. The text buffer must
// hold 262 bytes.
inline bool ReadRegistryString(std::uint32_t root_key, const char* key_path, const char* value_name, char* out) {
  std::int32_t ignored1 = 0;
  std::int32_t ignored2 = 0;
  return Table().ReadRegistryString(root_key, key_path, value_name, &ignored1, &ignored2, out) != 0;
}
// The probe values are passed on as plain numbers, A first, although B comes first in the table.
inline bool RegistryAvailable() {
  return Table().RegistryAvailable(Table().ProbeValueA, Table().ProbeValueB) != 0;
}
inline TavlekHandle ScratchCreate() {
  return Table().ScratchCreate(20000, 0x1003);
}
inline void ScratchRelease(TavlekHandle scratch) {
  Table().ScratchRelease(scratch);
}

}  // namespace tavlek::host
