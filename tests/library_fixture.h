// Every library test starts from the state of a freshly loaded library, with a
// recording host ready to be bound.
#pragma once

#include <gtest/gtest.h>

#include "boundary/set_up.h"
#include "fake_host.h"
#include "folders/programs_folder.h"
#include "groups/group_listing.h"
#include "host/host_table.h"
#include "tavlek.h"

namespace tavlek::testing {

// Back to the state at load. The Programs folder block is kept for reuse, as
// it would be by the one process that owns it.
inline void ResetLibraryState() {
  boundary::SetUp() = {};
  host::testing::Unbind();
  folders::ProgramsFolderState fresh;
  fresh.path = folders::State().path;
  folders::State() = fresh;
  groups::WalkState() = {};
}

class LibraryTest : public ::testing::Test {
 protected:
  LibraryTest() { ResetLibraryState(); }

  // Binds the fake host and forgets what the binding itself logged.
  void Bind(std::int32_t use_registry = 0) {
    ASSERT_EQ(TavlekSetup(&host.table(), use_registry), 1);
    host.calls.clear();
  }
  // Binds and lets the first operation's folder resolution happen, so that a
  // test sees only the calls of the operation under test.
  void BindAndResolve(std::int32_t use_registry = 0);

  FakeHost host;
};

}  // namespace tavlek::testing
