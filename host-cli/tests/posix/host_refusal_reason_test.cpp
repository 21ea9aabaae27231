// When the library answers 0 the host says which rule refused, end to end:
// over-long fields, names Windows forbids, a folder that cannot be made, a
// read-only or full disk in the system's words.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "host_program.h"

namespace tavlek::cli {
namespace {

using testing::Contains;
using testing::HostProgram;
using testing::ProgramRun;

// `count` characters of two bytes each in UTF-8, one in the code page.
std::string Accents(int count) {
  std::string text;
  // Bytes and characters part ways here: Accents(150) is 150 characters but 300 bytes, so a limit
  // of 255 counted in characters would let it through.
  for (int i = 0; i < count; ++i) text += "\xC3\xA9";
  return text;
}

bool IsOneLine(const std::string& text) {
  // The first newline has to be the last character, so a second line fails. The check for empty
  // text is needed: there find() and size() - 1 both give the largest size_t and would compare
  // equal.
  return !text.empty() && text.find('\n') == text.size() - 1;
}

TEST(HostRefusalReason, ARefusalOfTheLibraryNamesTheRuleItBroke) {
  HostProgram host;
  ASSERT_EQ(host.Run({"create-group", "Acme"}).status, 0);
  // Blocked is a plain file, so the last case can make no folder Deeper in it; the reason has to
  // name Blocked, where the way down ends, not the deeper path.
  host.WriteFile("prefix/drive_c/windows/Start Menu/Programs/Blocked", "a file where a group's folder would be");
  // The numbers in the reasons follow from the arguments. "C:\", 300 x's and ".exe" make 3 + 300 +
  // 4 = 307 characters; Accents(130) is 260 bytes, and ".lnk" makes it 264. For a group only the
  // name after the backslash counts: 300 bytes, without "Acme\".
  const struct {
    const char* what;
    std::vector<std::string> arguments;
    std::string reason;
  } cases[] = {
      {"a long command line",
       {"add-item", "Acme", "Draw", "C:\\" + std::string(300, 'x') + ".exe"},
       "its command line is 307 characters long, and at most 263 fit"},
      {"a forbidden item name",
       {"add-item", "Acme", "Draw|Paint", "C:\\draw.exe"},
       "the item name \"Draw|Paint\" holds \"|\", which Windows forbids in names"},
      {"a forbidden group name",
       {"create-group", "Acme?"},
       "the group name \"Acme?\" holds \"?\", which Windows forbids"},
      {"a name too long for Linux",
       {"create-group", "Acme\\" + Accents(150)},
       "the name \"" + Accents(150) + "\": it is 300 bytes long as a Linux file name, and at most 255 fit"},
      {"an item name too long for Linux",
       {"add-item", "Acme", Accents(130), "C:\\draw.exe"},
       "it is 264 bytes long as a Linux file name"},
      {"a file in the way",
       {"add-item", "Blocked\\Deeper", "Draw", "C:\\draw.exe"},
       "C:\\windows\\Start Menu\\Programs\\Blocked is a file, not a folder"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ProgramRun run = host.Run(c.arguments);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(IsOneLine(run.err)) << run.err;
    EXPECT_TRUE(Contains(run.err, c.reason)) << run.err;
    // The bare answer must be gone altogether: a message that gave the reason beside it would
    // still fail.
    EXPECT_FALSE(Contains(run.err, "the library answered 0")) << run.err;
  }
}

// What the library would refuse by its texts alone is refused before
// anything is made: a single add leaves no new group, and a script line
// that would be refused keeps every line before it from running.
TEST(HostRefusalReason, ARequestTheLibraryWouldRefuseMakesNothingBeforehand) {
  // `line` and `arguments` are one request in two forms, quoted for a script and split for the
  // command line, so a change to one needs the same change to the other. The 240 d's make 244
  // bytes with ".lnk", within the 255 of a file name, so that case reaches the rule on the link
  // path instead.
  const struct {
    const char* what;
    std::string line;
    std::vector<std::string> arguments;
    std::string reason;
  } cases[] = {
      {"a forbidden item name",
       "add-item \"New Group\" \"Draw|Paint\" C:\\draw.exe",
       {"add-item", "New Group", "Draw|Paint", "C:\\draw.exe"},
       "holds \"|\", which Windows forbids in names"},
      {"a long command line",
       "add-item \"New Group\" Draw C:\\" + std::string(300, 'x') + ".exe",
       {"add-item", "New Group", "Draw", "C:\\" + std::string(300, 'x') + ".exe"},
       "its command line is 307 characters long"},
      {"an item name too long for Linux",
       "add-item \"New Group\" " + Accents(130) + " C:\\draw.exe",
       {"add-item", "New Group", Accents(130), "C:\\draw.exe"},
       "it is 264 bytes long as a Linux file name"},
      {"a long link path",
       "add-item \"New Group\" " + std::string(240, 'd') + " C:\\draw.exe",
       {"add-item", "New Group", std::string(240, 'd'), "C:\\draw.exe"},
       "its link path would be"},
      {"a forbidden new name",
       "replace-item \"New Group\" Old \"Draw*\" C:\\draw.exe",
       {"replace-item", "New Group", "Old", "Draw*", "C:\\draw.exe"},
       "holds \"*\", which Windows forbids in names"},
      {"a forbidden group name",
       "create-group \"New Group\\Sub?\"",
       {"create-group", "New Group\\Sub?"},
       "holds \"?\", which Windows forbids"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh prefix for each case, so that the listing taken next holds nothing an earlier case
    // made.
    HostProgram host;
    const std::string before = host.Listing();
    ProgramRun run = host.Run(c.arguments);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(Contains(run.err, c.reason)) << run.err;
    EXPECT_EQ(host.Listing(), before) << "no group is left behind";

    const std::string script = host.WriteFile("refused.tavlek", "create-group \"First\"\n" + c.line + "\n");
    run = host.Run({"--log", host.root() + "/install.log", "run", script});
    // A script refused before it starts ends with 2, where the same request given alone ends with
    // 1.
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_TRUE(Contains(run.err, "refused.tavlek:2: ")) << run.err;
    EXPECT_TRUE(Contains(run.err, c.reason)) << run.err;
    EXPECT_EQ(host.Listing(), before) << "line 1 never ran";
  }
}

// A group's folder on a file system of its own, read-only or full.
TEST(HostRefusalReason, AReadOnlyOrFullDiskIsNamedInTheSystemsWords) {
  const struct {
    const char* what;
    unsigned long flags;
    bool fill;
    // The ends of these texts are what strerror says for EROFS and ENOSPC.
    const char* reason;
  } cases[] = {
      {"read-only", MS_RDONLY, false, "Acme: Read-only file system"},
      {"full", 0, true, "Acme: No space left on device"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HostProgram host;
    // The group is made before the mount, since a mount needs a folder that is there; the add-item
    // below then has only its link to write.
    ASSERT_EQ(host.Run({"create-group", "Acme"}).status, 0);
    const std::string folder = host.DrivePath("windows/Start Menu/Programs/Acme");
    // Mounting needs rights that an ordinary user lacks. The skip returns from the whole test, so
    // the second case is not tried either.
    if (::mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=4k") != 0) {
      GTEST_SKIP() << "no tmpfs can be mounted here (" << std::strerror(errno) << ")";
    }
    if (c.fill) {
      // 64 KiB go into a file system of 4 KiB, so the write is meant to fail part way and the
      // stream is not checked. The block's end closes the file before the host runs.
      std::ofstream filler(folder + "/filler", std::ios::binary);
      filler << std::string(64 * 1024, 'x');
    }
    // A remount changes the flags of the mount already at this path, so it needs neither source
    // nor type.
    if (c.flags != 0) ::mount(nullptr, folder.c_str(), nullptr, MS_REMOUNT | c.flags, "size=4k");
    const ProgramRun run = host.Run({"add-item", "Acme", "Draw", "C:\\draw.exe"});
    ::umount2(folder.c_str(), MNT_DETACH);
    EXPECT_EQ(run.status, 1);
    EXPECT_TRUE(IsOneLine(run.err)) << run.err;
    EXPECT_TRUE(Contains(run.err, c.reason)) << run.err;
  }
}

}  // namespace
}  // namespace tavlek::cli
