/*
 * Puts functions into the host table that turn the library's calls into work on the HandleSpace of
 * the current HostContext. A handle that is not found gives 0 or null and changes nothing. A
 * caller creates a scratch block, opens a listing with it and takes names until null comes; a
 * string list starts empty, is filled by appending and is walked with rewind, current and advance.
 */
#include "host-services/handle_slots.h"

#include <cstring>

#include "host-services/folder_tree.h"
#include "host-services/host_table.h"

namespace tavlek::cli {
namespace {

constexpr std::int32_t kListFoldersOnly = 4;
constexpr std::int32_t kLargestScratch = 16 << 20;

HandleSpace& Handles() {
  return HostContext::Current().handles;
}

TavlekHandle TAVLEK_CALL ScratchCreate(int32_t size, int32_t flags) {
  // Checked before the cast, which would turn a negative size into a huge one. The largest block
  // is 16 << 20 = 16777216 bytes.
  if (size <= 0 || size > kLargestScratch) return 0;
  return Handles().AddScratch(static_cast<std::size_t>(size), flags);
}

int32_t TAVLEK_CALL ScratchRelease(TavlekHandle scratch) {
  return Handles().RemoveScratch(scratch) ? 1 : 0;
}

TavlekHandle TAVLEK_CALL ListingOpen(TavlekHandle scratch, const char* pattern, int32_t kind) {
  // The scratch handle must be live when the listing is opened; afterwards the listing has its own
  // copy of the names and does not read the block.
  if (kind != kListFoldersOnly || Handles().FindScratch(scratch) == nullptr) return 0;
  auto names = folder_tree::ListFolders(pattern);
  if (!names) return 0;
  Listing listing;
  listing.scratch = scratch;
  // An entry that would not fit the library's buffer is left out, never cut.
  for (std::string& name : *names) {
    // Strictly less, because the terminating zero needs a byte of the buffer too.
    if (name.size() < TAVLEK_LISTING_BUFFER) listing.names.push_back(std::move(name));
  }
  return Handles().AddListing(std::move(listing));
}

int32_t TAVLEK_CALL ListingClose(TavlekHandle listing) {
  return Handles().RemoveListing(listing) ? 1 : 0;
}

// `entry` must hold TAVLEK_LISTING_BUFFER bytes; no size is checked here because ListingOpen has
// dropped longer names. At the end, or for an unknown handle, `entry` is left as it was.
const char* NextName(TavlekHandle handle, char* entry, bool from_start) {
  Listing* listing = Handles().FindListing(handle);
  if (listing == nullptr) return nullptr;
  if (from_start) listing->next = 0;
  if (listing->next >= listing->names.size()) return nullptr;
  const std::string& name = listing->names[listing->next++];
  std::memcpy(entry, name.c_str(), name.size() + 1);
  return entry;
}

const char* TAVLEK_CALL ListingFirst(TavlekHandle listing, char* entry) {
  return NextName(listing, entry, true);
}
const char* TAVLEK_CALL ListingNext(TavlekHandle listing, char* entry) {
  return NextName(listing, entry, false);
}

TavlekHandle TAVLEK_CALL StringListCreate(int32_t) {
  return Handles().AddList();
}

int32_t TAVLEK_CALL StringListDestroy(TavlekHandle list) {
  return Handles().RemoveList(list) ? 1 : 0;
}

// The text belongs to the list: appending to the list or destroying it can make the pointer
// invalid.
const char* TAVLEK_CALL StringListCurrent(TavlekHandle handle) {
  const StringList* list = Handles().FindList(handle);
  if (list == nullptr || list->current >= list->entries.size()) return nullptr;
  return list->entries[list->current].c_str();
}

int32_t TAVLEK_CALL StringListRewind(TavlekHandle handle) {
  StringList* list = Handles().FindList(handle);
  if (list == nullptr) return 0;
  list->current = 0;
  return 1;
}

int32_t TAVLEK_CALL StringListAppend(TavlekHandle handle, const char* text) {
  StringList* list = Handles().FindList(handle);
  if (list == nullptr || text == nullptr) return 0;
  list->entries.emplace_back(text);
  return 1;
}

int32_t TAVLEK_CALL StringListAdvance(TavlekHandle handle) {
  StringList* list = Handles().FindList(handle);
  // The last entry stays current when there is no next one: with two entries the first call moves
  // from 0 to 1 and the second returns 0. Adding 1 on the left also keeps an empty list from
  // wrapping below zero.
  if (list == nullptr || list->current + 1 >= list->entries.size()) return 0;
  ++list->current;
  return 1;
}

}  // namespace

void FillHandleSlots(TavlekHostServices& table) {
  table.ListingOpen = &ListingOpen;
  table.ListingClose = &ListingClose;
  table.ListingFirst = &ListingFirst;
  table.ListingNext = &ListingNext;
  table.StringListCreate = &StringListCreate;
  table.StringListCurrent = &StringListCurrent;
  table.StringListDestroy = &StringListDestroy;
  table.StringListRewind = &StringListRewind;
  table.StringListAppend = &StringListAppend;
  table.StringListAdvance = &StringListAdvance;
  table.ScratchCreate = &ScratchCreate;
  table.ScratchRelease = &ScratchRelease;
}

}  // namespace tavlek::cli
