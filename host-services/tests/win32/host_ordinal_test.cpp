// On Windows the exports are found by ordinal: the names do not take part.
#include <gtest/gtest.h>

#include "host-services/system.h"

namespace tavlek::cli {
namespace {

TEST(HostOrdinals, AnExportIsFoundByItsOrdinalWhateverNameIsAsked) {
  sys::Module module = sys::LoadModule(TAVLEK_LIBRARY_FILE);
  ASSERT_NE(module, nullptr);
  void* setup = sys::FindExport(module, "TavlekSetup", 21);
  ASSERT_NE(setup, nullptr);
  EXPECT_EQ(sys::FindExport(module, "no such name", 21), setup);
  EXPECT_EQ(sys::FindExport(module, "TavlekSetup", 13), nullptr) << "ordinal 13 carries no function";
}

}  // namespace
}  // namespace tavlek::cli
