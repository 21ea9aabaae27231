// The host's in-memory objects that the library holds by handle: string
// lists, folder listings and scratch blocks. Every handle is a small number
// unique across all three kinds, so a handle of the wrong kind, a released one
// or 0 is refused instead of being taken for something else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tavlek.h"

namespace tavlek::cli {

// A list of texts with a current entry, as the group walk uses it.
struct StringList {
  std::vector<std::string> entries;
  std::size_t current = 0;
};

// A snapshot of the names a listing pattern matched, taken when it was opened.
struct Listing {
  std::vector<std::string> names;
  std::size_t next = 0;
  TavlekHandle scratch = 0;
};

struct ScratchBlock {
  std::vector<unsigned char> bytes;
  std::int32_t flags = 0;
};

class HandleSpace {
 public:
  TavlekHandle AddList();
  TavlekHandle AddListing(Listing listing);
  TavlekHandle AddScratch(std::size_t size, std::int32_t flags);

  StringList* FindList(TavlekHandle handle);
  Listing* FindListing(TavlekHandle handle);
  ScratchBlock* FindScratch(TavlekHandle handle);

  bool RemoveList(TavlekHandle handle) { return lists_.erase(handle) == 1; }
  bool RemoveListing(TavlekHandle handle) { return listings_.erase(handle) == 1; }
  bool RemoveScratch(TavlekHandle handle) { return scratch_.erase(handle) == 1; }

 private:
  TavlekHandle NextHandle() { return next_++; }

  TavlekHandle next_ = 0x100;
  std::map<TavlekHandle, StringList> lists_;
  std::map<TavlekHandle, Listing> listings_;
  std::map<TavlekHandle, ScratchBlock> scratch_;
};

}  // namespace tavlek::cli
