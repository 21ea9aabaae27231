#include "groups/group_listing.h"

#include <cstddef>

#include "folders/programs_folder.h"
#include "host/host_services.h"
#include "platform/bounded_text.h"
#include "platform/text.h"

namespace tavlek::groups {
namespace {

constexpr std::size_t kPatternBufferSize = 264;
constexpr char kEveryEntry[] = "*.*";

// Step by characters, not bytes: a character counts as a dot only when it
// begins with the byte 0x2E.
bool IsDotsOnly(const char* name) {
  for (const char* at = name; *at != '\0'; at = platform::NextChar(at)) {
    if (*at != '.') return false;
  }
  return true;
}

// The Programs folder followed by "*.*". False when the folder is not usable
// or the pattern would not fit its buffer (it is never shortened).
bool BuildPattern(char* pattern) {
  if (!folders::ResolveProgramsFolder()) return false;
  const char* folder = folders::ProgramsFolderPath();
  // Room for a backslash that the host may add.
  const std::size_t length = static_cast<std::size_t>(platform::TextLength(folder));
  if (!platform::LengthFits(length + 1, kPatternBufferSize)) return false;
  platform::CopyText(pattern, folder);
  host::SetTrailingBackslash(pattern);
  return platform::AppendTextWithin(pattern, kPatternBufferSize, kEveryEntry);
}

// Appends every entry name of the open listing except the dot names, counting
// them. False as soon as the host refuses one.
bool AppendEntryNames(TavlekHandle list, TavlekHandle listing, int* appended) {
  char entry[TAVLEK_LISTING_BUFFER] = "";
  for (const char* name = host::ListingFirst(listing, entry); name != nullptr;
       name = host::ListingNext(listing, entry)) {
    if (IsDotsOnly(name)) continue;
    if (host::StringListAppend(list, name) == 0) return false;
    ++*appended;
  }
  return true;
}

// Fills `list` from a listing of the Programs folder. Once the scratch block
// exists every exit releases it, and once the listing is open every exit
// closes it first.
bool EnumerateGroups(TavlekHandle list, int* appended) {
  if (list == 0) return false;
  char pattern[kPatternBufferSize];
  if (!BuildPattern(pattern)) return false;
  const TavlekHandle scratch = host::ScratchCreate();
  const TavlekHandle listing = host::ListingOpen(scratch, pattern);
  bool complete = false;
  if (listing != 0) {
    complete = AppendEntryNames(list, listing, appended);
    host::ListingClose(listing);
  }
  host::ScratchRelease(scratch);
  return complete;
}

// Copies the current entry out and moves on; a host that has no text for the
// current entry gets nothing copied and ends the walk.
std::int32_t HandOut(char* name) {
  GroupWalkState& state = WalkState();
  const char* current = host::StringListCurrent(state.list);
  if (current == nullptr) {
    state.ended = true;
    return 0;
  }
  platform::CopyText(name, current);
  state.ended = host::StringListAdvance(state.list) == 0;
  return 1;
}

std::int32_t StartWalk(char* name) {
  GroupWalkState& state = WalkState();
  if (state.list != 0) host::StringListDestroy(state.list);
  state.list = host::StringListCreate();
  if (state.list == 0) return 0;
  int appended = 0;
  if (!EnumerateGroups(state.list, &appended)) return 0;
  host::StringListRewind(state.list);
  // With no group at all there is nothing to hand out, and the walk is over.
  state.ended = appended == 0;
  if (state.ended) return 0;
  return HandOut(name);
}

std::int32_t ContinueWalk(char* name) {
  const GroupWalkState& state = WalkState();
  if (state.list == 0 || state.ended) return 0;
  return HandOut(name);
}

}  // namespace

GroupWalkState& WalkState() {
  static GroupWalkState state;
  return state;
}

std::int32_t GetGroupNames(char* name, std::int32_t mode) {
  return mode == 1 ? StartWalk(name) : ContinueWalk(name);
}

}  // namespace tavlek::groups
