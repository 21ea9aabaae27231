// What the host reads, end to end: a script from a pipe in every form a shell
// makes one, and, where a file belongs, folders, FIFOs, devices and over-large
// files refused with the reason, in time, and with the prefix untouched.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>

#include "host_program.h"

namespace tavlek::cli {
namespace {

using testing::Contains;
using testing::HostProgram;
using testing::kTimedOut;
using testing::ProgramRun;
using testing::RunOptions;

// Two commands, so a full run reports "ran 2 command(s)". The second makes the link that kPiped
// names, which proves that the script ran to its end.
constexpr char kScript[] = "create-group Piped\nadd-item Piped Draw C:\\draw.exe\n";
constexpr char kPiped[] = "windows/Start Menu/Programs/Piped/Draw.lnk";

// True for text with exactly one newline, at its very end: "a\n" passes, "a\nb\n" and "a" do not.
// The test for empty text is needed, because find() then gives npos and size() - 1 wraps round to
// the same value.
bool IsOneLine(const std::string& text) {
  return !text.empty() && text.find('\n') == text.size() - 1;
}

TEST(HostInput, AScriptFromAPipeRunsInEveryForm) {
  // The first form and the last pass "-"; the two between pass a path that leads to a pipe, so the
  // host cannot refuse every path that is no regular file. The <( ) form needs a shell with
  // process substitution, which plain POSIX sh does not promise.
  const char* forms[] = {
      "cat script.tavlek | \"$TAVLEK\" --prefix \"$PREFIX\" run -",
      "cat script.tavlek | \"$TAVLEK\" --prefix \"$PREFIX\" run /dev/stdin",
      "\"$TAVLEK\" --prefix \"$PREFIX\" run <(cat script.tavlek)",
      "\"$TAVLEK\" --prefix \"$PREFIX\" run - < script.tavlek",
  };
  for (const char* form : forms) {
    SCOPED_TRACE(form);
    // A new host for each form, so that a link left by an earlier form cannot satisfy the check
    // for kPiped.
    HostProgram host;
    host.WriteFile("script.tavlek", kScript);
    const ProgramRun run = host.RunShell(form);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(Contains(run.out, "ran 2 command(s)")) << run.out;
    EXPECT_TRUE(host.Exists(kPiped));
  }
}

TEST(HostInput, APipedScriptThatDoesNotReadOrIsTooLargeRunsNotAtAll) {
  HostProgram host;
  RunOptions broken;
  broken.input = "create-group First\nadd-item First\n";
  ProgramRun run = host.Run({"run", "-"}, broken);
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Contains(run.err, "-:2: ")) << run.err;

  // A pipe has no size to ask for beforehand, so the host learns of the excess only by reading.
  // The 20000000 bytes are above the limit of 16777216, which is 16 * 1024 * 1024.
  run = host.RunShell("head -c 20000000 /dev/zero | tr '\\0' '#' | \"$TAVLEK\" --prefix \"$PREFIX\" run -");
  EXPECT_EQ(run.status, 3);
  EXPECT_TRUE(IsOneLine(run.err)) << run.err;
  EXPECT_TRUE(Contains(run.err, "cannot read the script -: holds more than 16777216 bytes")) << run.err;
  EXPECT_FALSE(host.Exists("windows/Start Menu")) << "nothing ran";
}

// Odd files where the host wants a regular one: each refused at once with
// what it is, the prefix as it was.
TEST(HostInput, FoldersFifosAndDevicesWhereAFileBelongsAreRefusedWithTheReason) {
  struct Case {
    const char* what;
    std::vector<std::string> arguments;  // "@" stands for the odd file
    const char* place;                   // where the odd file is put: "script", "log", "user.reg", "system.reg"
    // Two more values are used: "huge" makes a regular file one byte over the limit, and an empty
    // string makes nothing, for the case whose arguments name the device directly.
    const char* odd;                     // "folder", "fifo", or a device
    const char* reason;
  };
  // Devices are mostly reached through a symbolic link. A script or a log to undo is judged by
  // what the link leads to, hence "is a device"; a log to write is refused for being a link at
  // all, so the device itself needs the case that passes /dev/null.
  const Case cases[] = {
      {"a folder as the script", {"run", "@"}, "script", "folder", "is a folder, not a file"},
      {"a device as the script", {"run", "@"}, "script", "/dev/zero", "is a device, not a file"},
      {"a FIFO as the script", {"run", "@"}, "script", "fifo", "is a FIFO, not a file"},
      {"a folder as the log to undo", {"uninstall", "@"}, "log", "folder", "is a folder, not a file"},
      {"a FIFO as the log to undo", {"uninstall", "@"}, "log", "fifo", "is a FIFO, not a file"},
      {"a device as the log to undo", {"uninstall", "@"}, "log", "/dev/zero", "is a device, not a file"},
      {"a folder as the log to write", {"--log", "@", "create-group", "A"}, "log", "folder", "is a folder, not a file"},
      {"a FIFO as the log to write", {"--log", "@", "create-group", "A"}, "log", "fifo", "is a FIFO, not a file"},
      {"a link to a device as the log to write",
       {"--log", "@", "create-group", "A"},
       "log",
       "/dev/null",
       "is a symbolic link, not a file"},
      {"a device as the log to write",
       {"--log", "/dev/null", "create-group", "A"},
       "log",
       "",
       "is a device, not a file"},
      {"a FIFO as user.reg", {"create-group", "A"}, "user.reg", "fifo", "user.reg is no regular file"},
      {"a device as user.reg", {"create-group", "A"}, "user.reg", "/dev/zero", "user.reg is no regular file"},
      {"a folder as system.reg", {"tree"}, "system.reg", "folder", "system.reg is a folder"},
      {"a huge user.reg", {"create-group", "A"}, "user.reg", "huge", "user.reg holds more than 268435456 bytes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HostProgram host;
    // A script or log lies beside the prefix under a neutral name; the registry files must have
    // their own names inside the prefix, where the host looks for them without being told.
    const std::string place = std::string(c.place) == "script" || std::string(c.place) == "log"
                                  ? host.root() + "/odd"
                                  : host.prefix() + "/" + c.place;
    // The members are char pointers, so they become strings first: == on the pointers would
    // compare addresses. The named kinds are tested before the last branch, which takes any other
    // text that is not empty as the target of a link.
    if (std::string(c.odd) == "folder") {
      ASSERT_EQ(::mkdir(place.c_str(), 0777), 0);
    } else if (std::string(c.odd) == "fifo") {
      ASSERT_EQ(::mkfifo(place.c_str(), 0666), 0);
    } else if (std::string(c.odd) == "huge") {
      const int file = ::open(place.c_str(), O_WRONLY | O_CREAT, 0666);
      // 256 << 20 is 268435456, the limit in the expected message; the one byte more makes this
      // the smallest file that must be refused.
      ASSERT_EQ(::ftruncate(file, (256 << 20) + 1), 0) << "sparse: it takes no room";
      ::close(file);
    } else if (*c.odd != '\0') {
      ASSERT_EQ(::symlink(c.odd, place.c_str()), 0);
    }
    // Taken after the odd file is in place, so that the file itself does not count as a change
    // made by the host.
    const std::string before = host.Listing();
    std::vector<std::string> arguments = c.arguments;
    for (std::string& argument : arguments) {
      if (argument == "@") argument = place;
    }
    RunOptions quick;
    // Opening a FIFO to read waits for a writer, and /dev/zero never ends. A host that opened or
    // read them without looking would never return; the limit turns that into kTimedOut.
    quick.timeout_seconds = 20;
    const ProgramRun run = host.Run(arguments, quick);
    EXPECT_NE(run.status, kTimedOut) << "the host hung on it";
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(IsOneLine(run.err)) << run.err;
    EXPECT_TRUE(Contains(run.err, c.reason)) << run.err;
    EXPECT_EQ(host.Listing(), before);
  }
}

TEST(HostInput, AMissingPrefixIsRefusedUnlessItIsToBeMade) {
  HostProgram host;
  const std::string missing = host.root() + "/typo";
  const std::string empty = host.root() + "/empty";
  ASSERT_EQ(::mkdir(empty.c_str(), 0777), 0);
  const std::string home = host.root() + "/home";
  ASSERT_EQ(::mkdir(home.c_str(), 0777), 0);
  struct Case {
    const char* what;
    std::vector<std::string> arguments;
    std::vector<std::string> environment;
    std::string named;
  };
  // The prefix comes from the option, from WINEPREFIX, or, with WINEPREFIX set but empty, from
  // .wine below HOME. The last case names a folder that exists but holds nothing, which has a
  // message of its own.
  const Case cases[] = {
      {"--prefix", {"--prefix", missing, "create-group", "A"}, {}, "there is no Wine prefix " + missing},
      {"WINEPREFIX",
       {"add-item", "A", "B", "C:\\b.exe"},
       {"WINEPREFIX=" + missing},
       "there is no Wine prefix " + missing},
      {"~/.wine", {"tree"}, {"WINEPREFIX=", "HOME=" + home}, "there is no Wine prefix " + home + "/.wine"},
      {"a folder that is none",
       {"--prefix", empty, "create-group", "A"},
       {},
       "the folder " + empty + " is no Wine prefix"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RunOptions options;
    options.environment = c.environment;
    const ProgramRun run = host.RunPlain(c.arguments, options);
    EXPECT_EQ(run.status, 3);
    EXPECT_TRUE(IsOneLine(run.err)) << run.err;
    EXPECT_TRUE(Contains(run.err, c.named)) << run.err;
    EXPECT_TRUE(Contains(run.err, "--create-prefix")) << run.err;
  }
  // The folder "empty" was there from the start, so for it the sign of a prefix made by mistake is
  // drive_c inside, not the folder.
  struct stat info;
  EXPECT_NE(::stat(missing.c_str(), &info), 0) << "no prefix grew from a typo";
  EXPECT_NE(::stat((home + "/.wine").c_str(), &info), 0);
  EXPECT_NE(::stat((empty + "/drive_c").c_str(), &info), 0);

  // Has to come before the loop below, which makes a prefix at this very path; after it the probe
  // would no longer show that a hotkey is checked without one.
  const ProgramRun probe = host.RunPlain({"--prefix", missing, "hotkey", "ctrl+alt+f5"});
  EXPECT_EQ(probe.status, 0) << "a hotkey needs no prefix: " << probe.err;

  // The option must work both where there is no folder yet and where an empty one stands.
  for (const std::string& folder : {missing, empty}) {
    // Without a Wine at hand: the bare folder, with the Programs folder Wine's
    // first boot names (host_create_prefix_test boots it).
    RunOptions named;
    // The name given here comes back as users/someone in the path checked below.
    named.environment = {"USER=someone"};
    const ProgramRun run = host.RunPlain(
        {"--prefix", folder, "--wine", "/nonexistent/wine", "--create-prefix", "add-item", "A", "B", "C:\\b.exe"},
        named);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(
        ::stat(
            (folder + "/drive_c/users/someone/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/A/B.lnk").c_str(),
            &info),
        0);
  }
}

// Text that the library would get changed is refused where it is written,
// and nothing of the script runs.
TEST(HostInput, TextTheCodePageCannotHoldIsRefusedWithItsLineAndColumn) {
  const struct {
    const char* what;
    std::string script;
    // File, line and column, both counted from 1. In the first case "add-item Acme Caf" fills
    // columns 1 to 17, so the bad byte is at 18. The NUL case gives its length, as a string made
    // from the bare literal would end at the NUL.
    std::string where;
  } cases[] = {
      {"Latin-1, not UTF-8", "create-group Acme\nadd-item Acme Caf\xE9 C:\\cafe.exe\n",
       "text.tavlek:2:18: the byte 0xE9 is not UTF-8"},
      {"a NUL in a word", std::string("create-group Acme\ncreate-group Ac\0me\n", 36),
       "text.tavlek:2:16: a NUL character"},
      {"Japanese under 1252", "create-group Acme\ncreate-group \"\xE6\x97\xA5\xE6\x9C\xAC\"\n",
       "text.tavlek:2:15: the character U+65E5 has no place in the ANSI code page 1252"},
      {"a variable doubled",
       "set A 0123456789abcdef\n" +
           [] {
             std::string doubling;
             for (int i = 0; i < 12; ++i) doubling += "set A \"${A}${A}\"\n";
             return doubling + "create-group ${A}\n";
           }(),
       "text.tavlek:8:12: the word grows past 1024 bytes"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    HostProgram host;
    const ProgramRun run = host.Run({"run", host.WriteFile("text.tavlek", c.script)});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(IsOneLine(run.err)) << run.err;
    EXPECT_TRUE(Contains(run.err, c.where)) << run.err;
    EXPECT_FALSE(host.Exists("windows/Start Menu")) << "nothing of the script ran";
  }

  HostProgram host;
  // For a command given as arguments the place is the argument and the column within it: "Acme\"
  // takes columns 1 to 5, so the first Japanese character is at 6.
  ProgramRun run = host.Run({"create-group", "Acme\\\xE6\x97\xA5\xE6\x9C\xAC"});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Contains(run.err, "argument 1 of create-group, column 6: the character U+65E5 has no place")) << run.err;
  run = host.Run({"add-item", "Acme", "Caf\xE9", "C:\\cafe.exe"});
  EXPECT_EQ(run.status, 2);
  EXPECT_TRUE(Contains(run.err, "argument 2 of add-item, column 4: the byte 0xE9 is not UTF-8")) << run.err;
  EXPECT_FALSE(host.Exists("windows/Start Menu"));

  RunOptions japanese;
  // The same group as refused above; only the code page differs. The backslash makes two levels,
  // and the folder on disk has its name in UTF-8.
  japanese.environment = {"TAVLEK_CODEPAGE=932"};
  run = host.Run({"create-group", "Acme\\\xE6\x97\xA5\xE6\x9C\xAC"}, japanese);
  EXPECT_EQ(run.status, 0) << "code page 932 holds it: " << run.err;
  EXPECT_TRUE(host.Exists("windows/Start Menu/Programs/Acme/\xE6\x97\xA5\xE6\x9C\xAC"));
  // The letter refused above as the bare byte 0xE9, now in its UTF-8 form of two bytes. The
  // options with code page 932 are not passed here, so the default applies again.
  run = host.Run({"create-group", "Caf\xC3\xA9"});
  EXPECT_EQ(run.status, 0) << "code page 1252 holds it: " << run.err;
  EXPECT_TRUE(host.Exists("windows/Start Menu/Programs/Caf\xC3\xA9"));
}

}  // namespace
}  // namespace tavlek::cli
