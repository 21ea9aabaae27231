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
  // Wine runs with the scratch folder as its home, and the overrides switch off its menu builder
  // and its crash debugger.
  const testing::RunOptions options{
      "", 120, {"HOME=" + host.root(), "WINEDLLOVERRIDES=winemenubuilder.exe=d;winedbg.exe=d", "WINEDEBUG=-all"}};
  const ProgramRun run = host.RunPlain(
      {"--prefix", prefix, "--wine", "wine", "--create-prefix", "add-item", "Acme", "Draw", "C:\\x.exe"}, options);
  // The prefix's wineserver may outlive the command. It is ended before the first ASSERT, so that
  // a failed check does not leave it running.
  Shell("WINEPREFIX=" + ShellQuoted(prefix) + " wineserver -k");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(IsFile(prefix + "/system.reg"));
  EXPECT_TRUE(IsFile(prefix + "/user.reg"));
  // The profile folder carries the login name, which is asked of the user database because USER
  // need not be set in the environment.
  const passwd* user = ::getpwuid(::getuid());
  ASSERT_NE(user, nullptr);
  EXPECT_TRUE(IsFile(prefix + "/drive_c/users/" + user->pw_name +
                     "/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Acme/Draw.lnk"))
      << "the Programs folder Wine's programs look in";
  // This is the place of the old layout that MakePrefix sets up; a shortcut there would mean that
  // the registry was not followed.
  EXPECT_FALSE(IsFile(prefix + "/drive_c/windows/Start Menu/Programs/Acme"));
}

// Made without a Wine, then booted by Wine: Wine's registry names the folder
// the shortcut went to, and the shortcut is still there for its programs.
TEST(HostCreatePrefix, WithoutAWineTheShortcutsGoWhereWinesFirstBootLooks) {
  if (!HaveTool("wine")) GTEST_SKIP() << "wine is missing (tools/install-deps installs it)";
  HostProgram host;
  const std::string prefix = host.root() + "/bare";
  // USER decides the name of the profile folder. The same name is given to Wine's boot below; with
  // another one Wine would look in a different folder.
  const testing::RunOptions options{"", 60, {"HOME=" + host.root(), "USER=someone"}};
  // The test needs a real Wine later on, so a path that does not exist is named here to have the
  // prefix made without it.
  ProgramRun run = host.RunPlain(
      {"--prefix", prefix, "--wine", "/nonexistent/wine", "--create-prefix", "add-item", "Acme", "Draw", "C:\\x.exe"},
      options);
  ASSERT_EQ(run.status, 0) << run.err;
  // Wine writes user.reg when it sets up a prefix, so its absence confirms that no Wine took part
  // yet.
  EXPECT_FALSE(IsFile(prefix + "/user.reg"));
  const std::string programs = prefix + "/drive_c/users/someone/AppData/Roaming/Microsoft/Windows/Start Menu/Programs";
  ASSERT_TRUE(IsFile(programs + "/Acme/Draw.lnk"));

  // wineserver -w waits until the server has ended, by which time the registry is saved to the
  // files read below. The settings given to env reach wineboot alone, so WINEPREFIX is repeated
  // for wineserver.
  const auto [booted, output] =
      Shell("env HOME=" + ShellQuoted(host.root()) + " USER=someone WINEPREFIX=" + ShellQuoted(prefix) +
            " WINEDLLOVERRIDES='winemenubuilder.exe=d;winedbg.exe=d' WINEDEBUG=-all"
            " wineboot --init && WINEPREFIX=" +
            ShellQuoted(prefix) + " wineserver -w");
  Shell("WINEPREFIX=" + ShellQuoted(prefix) + " wineserver -k");
  ASSERT_EQ(booted, 0) << output;
  // The registry file doubles its backslashes and the C++ text doubles them again, so four here
  // stand for one in the path.
  EXPECT_NE(Read(prefix + "/user.reg")
                .find("\"Programs\"=\"C:\\\\users\\\\someone\\\\AppData\\\\Roaming\\\\Microsoft"
                      "\\\\Windows\\\\Start Menu\\\\Programs\""),
            std::string::npos)
      << "Wine's registry names the folder";
  EXPECT_TRUE(IsFile(programs + "/Acme/Draw.lnk")) << "Wine's first boot keeps the shortcut";
  // The reader program is set when the tests are built; with an empty path this part is left out
  // and the rest still runs.
  if (!std::string(TAVLEK_WINE_LINKS_EXE).empty()) {
    const auto [read, target] =
        Shell("env HOME=" + ShellQuoted(host.root()) + " USER=someone WINEPREFIX=" + ShellQuoted(prefix) +
              " WINEDLLOVERRIDES='winemenubuilder.exe=d;winedbg.exe=d'" + " WINEDEBUG=-all wine " +
              ShellQuoted(TAVLEK_WINE_LINKS_EXE) + " read 'Acme\\Draw.lnk'; WINEPREFIX=" + ShellQuoted(prefix) +
              " wineserver -k");
    EXPECT_EQ(read, 0) << target;
    // A Windows program may end its line with "\r\n", so the text is cut at whichever of the two
    // characters comes first.
    EXPECT_EQ(target.substr(0, target.find_first_of("\r\n")), "C:\\x.exe")
        << "Wine's own shell link object reads it from its Programs folder";
  }
  run = host.RunPlain({"--prefix", prefix, "groups"}, options);
  EXPECT_EQ(run.status, 0) << run.err;
  // "Acme\n" is five characters; comparing just the start leaves room for groups that Wine's boot
  // may have added.
  EXPECT_EQ(run.out.substr(0, 5), "Acme\n") << "and tavlek finds it through Wine's registry now";
}

}  // namespace
}  // namespace tavlek::cli
