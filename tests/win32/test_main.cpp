// The Windows test programs' entry point. Under Wine, a process that has run
// tests sometimes crashes in its own exit path (about one run in sixty, after
// every result is written); ending the process at once once the results are
// out avoids that path, and with it false failures.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  const int result = RUN_ALL_TESTS();
  std::fflush(stdout);
  std::fflush(stderr);
  TerminateProcess(GetCurrentProcess(), static_cast<UINT>(result));
  return result;
}
