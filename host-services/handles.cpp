/*
 * Stores string lists, listings and scratch blocks in one map per kind, with handles drawn from a
 * single counter, so a handle looked up under the wrong kind is simply not found.
 */
#include "host-services/handles.h"

namespace tavlek::cli {
namespace {

template <typename Map>
auto* Find(Map& map, TavlekHandle handle) {
  // The pointer stays valid while other entries come and go, until this one is erased.
  auto found = map.find(handle);
  return found == map.end() ? nullptr : &found->second;
}

}  // namespace

TavlekHandle HandleSpace::AddList() {
  const TavlekHandle handle = NextHandle();
  lists_[handle] = StringList{};
  return handle;
}

TavlekHandle HandleSpace::AddListing(Listing listing) {
  const TavlekHandle handle = NextHandle();
  listings_[handle] = std::move(listing);
  return handle;
}

TavlekHandle HandleSpace::AddScratch(std::size_t size, std::int32_t flags) {
  const TavlekHandle handle = NextHandle();
  // The block starts out filled with zeros.
  scratch_[handle] = ScratchBlock{std::vector<unsigned char>(size), flags};
  return handle;
}

StringList* HandleSpace::FindList(TavlekHandle handle) {
  return Find(lists_, handle);
}
Listing* HandleSpace::FindListing(TavlekHandle handle) {
  return Find(listings_, handle);
}
ScratchBlock* HandleSpace::FindScratch(TavlekHandle handle) {
  return Find(scratch_, handle);
}

}  // namespace tavlek::cli
