// COM on the host's thread: initialised by the shortcut operations that get
// as far as the link object, and never uninitialised by them.
#include <objbase.h>
#include <windows.h>

#include <thread>

#include "fake_shell_link.h"
#include "items_fixture.h"

namespace tavlek::testing {
namespace {

using LinkComTest = ItemsTest;

// What CoInitialize answers on a fresh thread right after `operation`:
// S_FALSE when COM was left initialised there, S_OK when it was not.
template <typename Operation>
HRESULT InitializeAfter(Operation operation) {
  HRESULT answer = E_FAIL;
  std::thread thread([&] {
    operation();
    answer = CoInitialize(/*pvReserved=*/nullptr);
    CoUninitialize();
    if (answer == S_FALSE) CoUninitialize();
  });
  thread.join();
  return answer;
}

TEST_F(LinkComTest, AnAddOrAReplaceLeavesComInitialisedOnTheCallingThread) {
  CreateGroupFolder();
  FakeShellLinks links;
  EXPECT_EQ(InitializeAfter([&] { EXPECT_EQ(Add("Run", ItemArguments{}), 1); }), S_FALSE);
  EXPECT_EQ(InitializeAfter([&] { EXPECT_EQ(Replace("Run", "Run", ItemArguments{}), 1); }), S_FALSE);
  links.fail.create = E_FAIL;
  EXPECT_EQ(InitializeAfter([&] { EXPECT_EQ(Add("Run", ItemArguments{}), 0); }), S_FALSE)
      << "initialised before the object is asked for";
}

TEST_F(LinkComTest, AReplaceThatStopsBeforeTheLinkObjectLeavesComAlone) {
  CreateGroupFolder();
  FakeShellLinks links;
  EXPECT_EQ(InitializeAfter([&] { EXPECT_EQ(Replace("Missing", "Run", ItemArguments{}), 0); }), S_OK);
}

}  // namespace
}  // namespace tavlek::testing
