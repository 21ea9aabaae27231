// --create-prefix with a Wine at hand: the prefix is Wine's own, made by its
// wineboot --init, and the shortcut goes to the Programs folder its
// registry names. Needs wine (tools/install-deps installs it); its own
// menu builder is kept out of the scratch home.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>

#include "desktop_files.h"
#include "host_program.h"

namespace tavlek::cli {
namespace {

namespace fs = std::filesystem;
using namespace testing::desktop;
using testing::HostProgram;
using testing::ProgramRun;

TEST(HostCreatePrefix, WithAWineAtHandThePrefixIsMadeByItsWineboot) {
  if (!HaveTool("wine")) GTEST_SKIP() << "wine is missing (tools/install-deps installs it)";
  HostProgram host;
  const std::string prefix = host.root() + "/made";
  const testing::RunOptions options{
      "", 120, {"HOME=" + host.root(), "WINEDLLOVERRIDES=winemenubuilder.exe=d;winedbg.exe=d", "WINEDEBUG=-all"}};
  const ProgramRun run = host.RunPlain(
      {"--prefix", prefix, "--wine", "wine", "--create-prefix", "add-item", "Acme", "Draw", "C:\\x.exe"}, options);
  Shell("WINEPREFIX=" + ShellQuoted(prefix) + " wineserver -k");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(IsFile(prefix + "/system.reg"));
  EXPECT_TRUE(IsFile(prefix + "/user.reg"));
  const passwd* user = ::getpwuid(::getuid());
  ASSERT_NE(user, nullptr);
  EXPECT_TRUE(IsFile(prefix + "/drive_c/users/" + user->pw_name +
                     "/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Acme/Draw.lnk"))
      << "the Programs folder Wine's programs look in";
  EXPECT_FALSE(IsFile(prefix + "/drive_c/windows/Start Menu/Programs/Acme"));
}

}  // namespace
}  // namespace tavlek::cli
