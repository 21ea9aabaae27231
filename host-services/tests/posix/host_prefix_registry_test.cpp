// The registry slots natively: the prefix's user.reg, or no registry at all.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <string>

#include "host-services/host_table.h"
#include "host_scratch.h"
#include "prefix/drive_mapping.h"

namespace tavlek::cli {
namespace {

// Starts and ends with a backslash, while the key in user.reg has neither, so the reading has to
// match the two forms.
constexpr char kShellFoldersPath[] = "\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders\\";

// Replaces the file with one that has this single value. Backslashes are doubled inside user.reg,
// so callers pass the folder already doubled. The stream is a temporary, closed at the end of the
// statement, so the file is complete before a slot reads it.
void WriteUserReg(const std::string& programs) {
  std::ofstream(prefix::WinePrefix() + "/user.reg")
      << "WINE REGISTRY Version 2\n\n[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion\\\\Explorer\\\\Shell Folders] "
         "1\n"
      << "\"Programs\"=\"" << programs << "\"\n";
}

TEST(HostPrefixRegistry, APrefixWithoutUserRegHasNoRegistry) {
  // Has to come first: it sets up the prefix the process uses, and with it the place where
  // user.reg is looked for.
  testing::ScratchSpace space;
  const TavlekHostServices table = MakeHostTable();
  EXPECT_EQ(table.RegistryAvailable(table.ProbeValueA, table.ProbeValueB), 0);
  char out[TAVLEK_REGISTRY_BUFFER] = "untouched";
  std::int32_t a = 0, b = 0;
  EXPECT_EQ(table.ReadRegistryString(kCurrentUser, kShellFoldersPath, "Programs", &a, &b, out), 0);
  EXPECT_STREQ(out, "untouched");
}

TEST(HostPrefixRegistry, TheProgramsFolderOfUserRegIsReadAndATooLongOneRefused) {
  testing::ScratchSpace space;
  WriteUserReg("C:\\\\Custom\\\\Programs");
  const TavlekHostServices table = MakeHostTable();
  EXPECT_NE(table.RegistryAvailable(table.ProbeValueA, table.ProbeValueB), 0);
  EXPECT_EQ(table.RegistryAvailable(table.ProbeValueB, table.ProbeValueA), 0) << "the probes in their order";
  char out[TAVLEK_REGISTRY_BUFFER] = "";
  std::int32_t a = 0, b = 0;
  EXPECT_NE(table.ReadRegistryString(kCurrentUser, kShellFoldersPath, "Programs", &a, &b, out), 0);
  EXPECT_STREQ(out, "C:\\Custom\\Programs");
  EXPECT_EQ(table.ReadRegistryString(kLocalMachine, kShellFoldersPath, "Programs", &a, &b, out), 0);

  // In the registry the value is 3 + 259 = 262 characters, which fills the buffer and leaves no
  // room for the closing zero. The same table is used after the rewrite, so the slot must read the
  // new text and not answer with the earlier folder.
  WriteUserReg("C:\\\\" + std::string(TAVLEK_REGISTRY_BUFFER - 3, 'p'));  // 262 characters
  std::strcpy(out, "untouched");
  EXPECT_EQ(table.ReadRegistryString(kCurrentUser, kShellFoldersPath, "Programs", &a, &b, out), 0);
  EXPECT_STREQ(out, "untouched");
}

}  // namespace
}  // namespace tavlek::cli
