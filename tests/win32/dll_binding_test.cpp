// TAVLEK.dll as a host sees it: loaded from the host's folder, every export
// found by name and by ordinal, bound to a host table and called through the
// standard calling convention.
#include <windows.h>

#include <cstring>

#include "fake_host.h"
#include "library_fixture.h"

namespace tavlek::testing {
namespace {

using SetupFn = int32_t(__stdcall*)(const TavlekHostServices*, int32_t);
using OneArgFn = int32_t(__stdcall*)(int32_t);
using ThreeArgFn = int32_t(__stdcall*)(int32_t, int32_t, int32_t);
using DeleteItemFn = int32_t(__stdcall*)(TavlekHandle, const char*, const char*, int32_t);
using AddItemFn = int32_t(__stdcall*)(TavlekHandle, const char*, const char*, const char*, const char*, const char*,
                                      int32_t, char*, int32_t, int32_t);

class DllBindingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dll_ = LoadLibraryA("TAVLEK.dll");
    ASSERT_NE(dll_, nullptr) << "error " << GetLastError();
  }
  void TearDown() override {
    if (dll_ != nullptr) FreeLibrary(dll_);
  }
  template <typename Fn>
  Fn Export(int ordinal) {
    // Through the one function type that converts to every other.
    return reinterpret_cast<Fn>(reinterpret_cast<void (*)()>(GetProcAddress(dll_, MAKEINTRESOURCEA(ordinal))));
  }

  HMODULE dll_ = nullptr;
  FakeHost host;
};

TEST_F(DllBindingTest, EveryExportIsFoundByNameAndByItsOrdinal) {
  const struct {
    const char* name;
    int ordinal;
  } exports[] = {{"WEP", 1},
                 {"TavlekAddItemEx", 12},
                 {"TavlekCreateGroupEx", 14},
                 {"TavlekDefGroupType", 15},
                 {"TavlekDeleteGroup", 16},
                 {"TavlekDeleteItem", 17},
                 {"TavlekGetGroupItemNames", 18},
                 {"TavlekGetGroupNames", 19},
                 {"TavlekReplaceItem", 20},
                 {"TavlekSetup", 21},
                 {"TavlekShow", 22}};
  for (const auto& e : exports) {
    SCOPED_TRACE(e.name);
    FARPROC by_name = GetProcAddress(dll_, e.name);
    ASSERT_NE(by_name, nullptr);
    EXPECT_EQ(by_name, GetProcAddress(dll_, MAKEINTRESOURCEA(e.ordinal)));
  }
  for (int empty : {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 13, 23}) {
    SCOPED_TRACE(empty);
    EXPECT_EQ(GetProcAddress(dll_, MAKEINTRESOURCEA(empty)), nullptr);
  }
}

TEST_F(DllBindingTest, BindsAHostTableAndCallsItBack) {
  auto def_group_type = Export<OneArgFn>(15);
  auto setup = Export<SetupFn>(21);
  auto delete_item = Export<DeleteItemFn>(17);
  auto add_item = Export<AddItemFn>(12);
  EXPECT_EQ(Export<OneArgFn>(1)(0), 1);
  EXPECT_EQ(Export<ThreeArgFn>(18)(1, 2, 3), 0);
  EXPECT_EQ(def_group_type(0), 0) << "not bound yet";
  EXPECT_EQ(setup(nullptr, 0), 0);
  ASSERT_EQ(setup(&host.table(), 0), 1);
  EXPECT_EQ(def_group_type(0), 1);

  // The first operation finds the Programs folder through the host's services.
  EXPECT_EQ(delete_item(0, "No Such Group", "No Such Item", 0), 0);
  ASSERT_FALSE(host.CallsTo("SetTrailingBackslash").empty());
  EXPECT_EQ(host.CallsTo("SetTrailingBackslash")[0], "SetTrailingBackslash(C:\\windows, 1)");

  // Ten arguments, removed by the callee: a mismatch would unbalance the stack.
  char hotkey[] = "";
  volatile int32_t guard = 0x5A5A5A5A;
  add_item(0, "C:\\No Such Folder", "x", "C:\\x.exe", "", "", 0, hotkey, 1, 0);
  EXPECT_EQ(guard, 0x5A5A5A5A);
}

TEST_F(DllBindingTest, ALoadAfterUnloadStartsUnbound) {
  ASSERT_EQ(Export<SetupFn>(21)(&host.table(), 0), 1);
  ASSERT_TRUE(FreeLibrary(dll_));
  dll_ = LoadLibraryA("TAVLEK.dll");
  ASSERT_NE(dll_, nullptr);
  EXPECT_EQ(Export<OneArgFn>(15)(1), 0);
}

}  // namespace
}  // namespace tavlek::testing
