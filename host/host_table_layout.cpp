// The host table's layout is an ABI: hosts built against any copy of the
// header fill 35 pointer-sized slots in this order. These checks make a
// reordered, resized or inserted slot a build failure, not a wrong call.
#include <cstddef>

#include "tavlek.h"

namespace {

// Offsets below are counted in slots, so the same checks serve 32-bit and 64-bit builds.
constexpr std::size_t kSlot = sizeof(void*);
static_assert(sizeof(TavlekHandle) == kSlot, "a handle is pointer-sized");
// That is 140 bytes with 4-byte pointers and 280 with 8-byte ones. Bind copies this many bytes
// from the host's table, so a longer struct would read past the end of one built to the old
// layout.
static_assert(sizeof(TavlekHostServices) == 35 * kSlot, "the host table is 35 pointer-sized slots");
#if defined(_WIN32) && !defined(_WIN64)
static_assert(kSlot == 4, "TAVLEK.dll is a 32-bit library");
#endif

// The total size cannot show two slots that changed places, so each slot's position is checked by
// name.
static_assert(offsetof(TavlekHostServices, RemoveFolderTree) == 0 * kSlot);
static_assert(offsetof(TavlekHostServices, ListingOpen) == 1 * kSlot);
static_assert(offsetof(TavlekHostServices, ListingClose) == 2 * kSlot);
static_assert(offsetof(TavlekHostServices, ListingFirst) == 3 * kSlot);
static_assert(offsetof(TavlekHostServices, ListingNext) == 4 * kSlot);
// Both probe values have the same type, so swapping them would still compile and RegistryAvailable
// would get its arguments reversed.
static_assert(offsetof(TavlekHostServices, ProbeValueB) == 5 * kSlot);
static_assert(offsetof(TavlekHostServices, ProbeValueA) == 6 * kSlot);
static_assert(offsetof(TavlekHostServices, WindowForHandle) == 7 * kSlot);
static_assert(offsetof(TavlekHostServices, StringListCreate) == 8 * kSlot);
static_assert(offsetof(TavlekHostServices, StringListCurrent) == 9 * kSlot);
// Destroy and Rewind have the same signature; if they were exchanged, rewinding a list would
// destroy it without any type error.
static_assert(offsetof(TavlekHostServices, StringListDestroy) == 10 * kSlot);
static_assert(offsetof(TavlekHostServices, StringListRewind) == 11 * kSlot);
static_assert(offsetof(TavlekHostServices, StringListAppend) == 12 * kSlot);
static_assert(offsetof(TavlekHostServices, StringListAdvance) == 13 * kSlot);
static_assert(offsetof(TavlekHostServices, RecordEvent) == 14 * kSlot);
// Never called, but it holds its place: without it JoinPath and every later slot would move down
// by one, JoinPath from byte 64 to byte 60 in a 32-bit build.
static_assert(offsetof(TavlekHostServices, Unused15) == 15 * kSlot);
static_assert(offsetof(TavlekHostServices, JoinPath) == 16 * kSlot);
static_assert(offsetof(TavlekHostServices, CreateFolder) == 17 * kSlot);
static_assert(offsetof(TavlekHostServices, LastPathComponent) == 18 * kSlot);
static_assert(offsetof(TavlekHostServices, SetTrailingBackslash) == 19 * kSlot);
static_assert(offsetof(TavlekHostServices, TakePiece) == 20 * kSlot);
static_assert(offsetof(TavlekHostServices, FileExtension) == 21 * kSlot);
static_assert(offsetof(TavlekHostServices, HasDrive) == 22 * kSlot);
static_assert(offsetof(TavlekHostServices, FolderIsEmpty) == 23 * kSlot);
static_assert(offsetof(TavlekHostServices, FolderExists) == 24 * kSlot);
static_assert(offsetof(TavlekHostServices, DeletionVeto) == 25 * kSlot);
static_assert(offsetof(TavlekHostServices, CommandLineForm) == 26 * kSlot);
// RemoveFolder shares its signature with CreateFolder and the folder tests above, so only its
// position tells them apart.
static_assert(offsetof(TavlekHostServices, RemoveFolder) == 27 * kSlot);
static_assert(offsetof(TavlekHostServices, RemoveTrailingBackslash) == 28 * kSlot);
static_assert(offsetof(TavlekHostServices, NormalizeCommandText) == 29 * kSlot);
static_assert(offsetof(TavlekHostServices, SetHostOption) == 30 * kSlot);
static_assert(offsetof(TavlekHostServices, ReadRegistryString) == 31 * kSlot);
static_assert(offsetof(TavlekHostServices, RegistryAvailable) == 32 * kSlot);
static_assert(offsetof(TavlekHostServices, ScratchCreate) == 33 * kSlot);
// The last slot starts at byte 136 in a 32-bit build and ends at 140, which agrees with the total
// of 35 slots.
static_assert(offsetof(TavlekHostServices, ScratchRelease) == 34 * kSlot);

// Services get bare pointers without sizes, so both sides must agree on these numbers; a smaller
// buffer on one side would be overrun by the other.
static_assert(TAVLEK_PATH_BUFFER == 264 && TAVLEK_REGISTRY_BUFFER == 262 && TAVLEK_LISTING_BUFFER == 532 &&
                  TAVLEK_PIECE_BUFFER == 1024 && TAVLEK_EXTENSION_BUFFER == 132,
              "the buffer sizes that hosts allocate");
// The codes reach the host as plain integers, so a renumbered event would be taken for another
// one.
static_assert(TAVLEK_EVENT_GROUP_CREATED == 6 && TAVLEK_EVENT_ITEM_ADDED == 7 && TAVLEK_EVENT_ITEM_REPLACED == 8);

}  // namespace
