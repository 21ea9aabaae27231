// The registry slots on Windows: the system registry, a key path with its
// leading backslash as the library passes it.
#include <gtest/gtest.h>

#include <string>

#include "host-services/host_table.h"

namespace tavlek::cli {
namespace {

TEST(HostSystemRegistry, TheUsersProgramsFolderIsReadThroughTheSlots) {
  const TavlekHostServices table = MakeHostTable();
  ASSERT_NE(table.RegistryAvailable(table.ProbeValueA, table.ProbeValueB), 0);
  char out[TAVLEK_REGISTRY_BUFFER] = "";
  std::int32_t a = 0, b = 0;
  ASSERT_NE(table.ReadRegistryString(kCurrentUser,
                                     "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\",
                                     "Programs", &a, &b, out),
            0);
  const std::string programs = out;
  EXPECT_EQ(programs.substr(1, 2), ":\\");
  EXPECT_EQ(programs.substr(programs.size() - 19), "Start Menu\\Programs");
  EXPECT_EQ(table.ReadRegistryString(kCurrentUser, "\\Software\\No Such Key\\", "Programs", &a, &b, out), 0);
}

}  // namespace
}  // namespace tavlek::cli
