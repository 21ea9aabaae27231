// What the fuzz targets share: a failed invariant ends the run at once, and
// the library is bound, once per process, to a recording host.
#pragma once

#include <cstdlib>

#include "fake_host.h"
#include "tavlek.h"

namespace tavlek::fuzzing {

inline void Require(bool condition) {
  if (!condition) std::abort();
}

// Never destroyed: the library keeps the table for the life of the process.
inline testing::FakeHost& BoundHost() {
  static testing::FakeHost* host = [] {
    auto* created = new testing::FakeHost();
    TavlekSetup(&created->table(), /*useRegistry=*/0);
    return created;
  }();
  return *host;
}

}  // namespace tavlek::fuzzing
