/*
 * Binds the fake host, resolves the Programs folder ahead of the test, then drops the calls this
 * logged.
 */
#include "library_fixture.h"

#include "folders/programs_folder.h"

namespace tavlek::testing {

void LibraryTest::BindAndResolve(std::int32_t use_registry) {
  Bind(use_registry);
  folders::ResolveProgramsFolder();
  host.calls.clear();
}

}  // namespace tavlek::testing
