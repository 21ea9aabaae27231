// libtavlek.so as a host sees it: opened with dlopen, the C names found, a host
// table bound and called back.
#include <dlfcn.h>

#include "fake_host.h"
#include "library_fixture.h"

namespace tavlek::testing {
namespace {

TEST(SharedLibraryTest, ExportsTheCNamesAndBindsAHostTable) {
  void* library = dlopen(TAVLEK_SHARED_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  for (const char* name :
       {"WEP", "TavlekAddItemEx", "TavlekCreateGroupEx", "TavlekDefGroupType", "TavlekDeleteGroup", "TavlekDeleteItem",
        "TavlekGetGroupItemNames", "TavlekGetGroupNames", "TavlekReplaceItem", "TavlekSetup", "TavlekShow"}) {
    EXPECT_NE(dlsym(library, name), nullptr) << name;
  }
  EXPECT_EQ(dlsym(library, "_ZN6tavlek5StateEv"), nullptr) << "internals stay hidden";

  FakeHost host;
  auto setup = reinterpret_cast<decltype(&TavlekSetup)>(dlsym(library, "TavlekSetup"));
  auto delete_item = reinterpret_cast<decltype(&TavlekDeleteItem)>(dlsym(library, "TavlekDeleteItem"));
  ASSERT_EQ(setup(&host.table(), 0), 1);
  // The first operation finds the Programs folder through the host's services.
  EXPECT_EQ(delete_item(0, "No Such Group", "No Such Item", 0), 0);
  ASSERT_FALSE(host.CallsTo("SetTrailingBackslash").empty());
  EXPECT_EQ(host.CallsTo("SetTrailingBackslash")[0], "SetTrailingBackslash(C:\\windows, 1)");
  // Left loaded: the library keeps its Programs folder block for the life of the process.
}

}  // namespace
}  // namespace tavlek::testing
