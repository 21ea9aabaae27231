// uninstall stays inside what it owns: a log edited by hand cannot make it
// remove anything outside the Programs folder and the groups the log made,
// and a log is never written through a symbolic link.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "host_program.h"

namespace tavlek::cli {
namespace {

namespace fs = std::filesystem;
using testing::Contains;
using testing::HostProgram;
using testing::ProgramRun;

std::string Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(HostUninstallBounds, LinesNamingLinksOutsideWhatTheLogMadeAreRefusedAndTheRestGoesOn) {
  HostProgram host;
  const std::string log = host.root() + "/install.log";
  ASSERT_EQ(host.Run({"--log", log, "add-item", "Acme", "Tool", "C:\\tool.exe"}).status, 0);
  // Links the log never made: in a folder through Z: (the Linux root), one
  // above the Programs folder, and one that climbs out of it.
  const std::string outside = host.root() + "/outside";
  fs::create_directories(outside);
  std::ofstream(outside + "/x.lnk") << "not ours";
  std::ofstream(host.DrivePath("windows/Start Menu/y.lnk")) << "not ours";
  std::ofstream(host.DrivePath("windows/z.lnk")) << "not ours";
  std::string windows_outside = "Z:" + outside;
  for (char& c : windows_outside) c = c == '/' ? '\\' : c;
  std::ofstream(log, std::ios::app) << "item-added\t" << windows_outside << "\tx\n"
                                    << "item-added\tC:\\windows\\Start Menu\ty\n"
                                    << "item-added\t..\\..\tz\n";

  const ProgramRun run = host.Run({"uninstall", log});
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  for (const std::string& link : {windows_outside + "\\x.lnk", std::string("C:\\windows\\Start Menu\\y.lnk"),
                                  std::string("Programs\\..\\..\\z.lnk")}) {
    EXPECT_TRUE(Contains(run.out, "refused item")) << run.out;
    EXPECT_TRUE(Contains(run.out, link + " lies outside the Programs folder")) << link << "\n" << run.out;
  }
  EXPECT_TRUE(fs::exists(outside + "/x.lnk"));
  EXPECT_TRUE(host.Exists("windows/Start Menu/y.lnk"));
  EXPECT_TRUE(host.Exists("windows/z.lnk"));
  EXPECT_FALSE(host.Exists("windows/Start Menu/Programs/Acme")) << "the rest went on: " << run.out;
}

TEST(HostUninstallBounds, AGroupTheLogMadeByItsFullPathIsItsOwn) {
  HostProgram host;
  const std::string log = host.root() + "/install.log";
  ASSERT_EQ(host.Run({"--log", log, "add-item", "C:\\Tools", "Tool", "C:\\tool.exe"}).status, 0);
  ASSERT_TRUE(host.Exists("Tools/Tool.lnk"));
  const ProgramRun run = host.Run({"uninstall", log});
  EXPECT_EQ(run.status, 0) << run.out << run.err;
  EXPECT_FALSE(host.Exists("Tools"));
}

TEST(HostUninstallBounds, ALogIsNeverWrittenThroughASymbolicLink) {
  HostProgram host;
  const std::string target = host.root() + "/elsewhere.txt";
  std::ofstream(target) << "kept\n";
  const std::string log = host.root() + "/install.log";
  ASSERT_EQ(::symlink(target.c_str(), log.c_str()), 0);
  const ProgramRun run = host.Run({"--log", log, "add-item", "Acme", "Tool", "C:\\tool.exe"});
  EXPECT_NE(run.status, 0);
  EXPECT_TRUE(Contains(run.err, "is a symbolic link, not a file")) << run.err;
  EXPECT_EQ(Read(target), "kept\n");
  EXPECT_FALSE(host.Exists("windows/Start Menu/Programs/Acme"));
}

}  // namespace
}  // namespace tavlek::cli
