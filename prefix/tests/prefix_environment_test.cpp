// The environment of a prefix: the defaults of a fresh prefix, what its
// registry files say instead, and expansion as ExpandEnvironmentStrings
// does it under Wine.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>

#include "child_process.h"
#include "prefix/code_page.h"
#include "prefix/drive_mapping.h"
#include "prefix/environment.h"
#include "scratch_folder.h"

namespace tavlek::prefix {
namespace {

void WriteHive(const std::string& name, const std::string& text) {
  std::ofstream(WinePrefix() + "/" + name, std::ios::binary | std::ios::trunc) << text;
}

// USER names the profile when the registry does not.
class UserName {
 public:
  explicit UserName(const char* name) {
    if (const char* old = std::getenv("USER")) previous_ = old;
    ::setenv("USER", name, 1);
  }
  ~UserName() {
    if (previous_) {
      ::setenv("USER", previous_->c_str(), 1);
    } else {
      ::unsetenv("USER");
    }
  }

 private:
  std::optional<std::string> previous_;
};

std::string Expanded(const char16_t* text) {
  return Utf16ToUtf8(ExpandEnvironmentText(text));
}

// Measured with ExpandEnvironmentStringsA under Wine 8.0 in a fresh prefix.
TEST(PrefixEnvironmentTest, ExpandsAsWindowsDoes) {
  tavlek::testing::ScratchFolder scratch;
  UserName user("me");
  const struct {
    const char16_t* text;
    const char* expanded;
  } cases[] = {
      {u"%windir%\\system32\\notepad.exe", "C:\\windows\\system32\\notepad.exe"},
      {u"%WINDIR%x", "C:\\windowsx"},
      {u"%SystemRoot%", "C:\\windows"},
      {u"%SystemDrive%", "C:"},
      {u"%ProgramFiles%", "C:\\Program Files"},
      {u"%CommonProgramFiles%", "C:\\Program Files\\Common Files"},
      {u"%ProgramFiles(x86)%", "%ProgramFiles(x86)%"},  // a 32-bit prefix has none
      {u"%USERPROFILE%", "C:\\users\\me"},
      {u"%HOMEDRIVE%%HOMEPATH%", "C:\\users\\me"},
      {u"%APPDATA%", "C:\\users\\me\\AppData\\Roaming"},
      {u"%ALLUSERSPROFILE%", "C:\\ProgramData"},
      {u"%PUBLIC%", "C:\\users\\Public"},
      {u"%TEMP%", "C:\\users\\me\\Temp"},
      {u"%UNKNOWN%windir%", "%UNKNOWN%windir%"},  // the scan goes on after the unknown name
      {u"a%unknown%%windir%b", "a%unknown%C:\\windowsb"},
      {u"%%", "%%"},
      {u"%windir", "%windir"},
      {u"100%", "100%"},
      {u"%windir%%", "C:\\windows%"},
      {u"%a b%", "%a b%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    EXPECT_EQ(Expanded(c.text), c.expanded);
  }
}

TEST(PrefixEnvironmentTest, TheRegistryFilesWinTheUsersValuesLast) {
  tavlek::testing::ScratchFolder scratch;
  WriteHive("system.reg",
            "WINE REGISTRY Version 2\n"
            "#arch=win64\n"
            "\n"
            "[Software\\\\Microsoft\\\\Windows NT\\\\CurrentVersion] 1\n"
            "\"SystemRoot\"=\"D:\\\\WinNT\"\n"
            "\n"
            "[Software\\\\Microsoft\\\\Windows\\\\CurrentVersion] 1\n"
            "\"ProgramFilesDir\"=\"C:\\\\Program Files\"\n"
            "\"ProgramFilesDir (x86)\"=\"C:\\\\Program Files (x86)\"\n"
            "\"CommonFilesDir\"=\"C:\\\\Program Files\\\\Common Files\"\n"
            "\n"
            "[System\\\\CurrentControlSet\\\\Control\\\\Session Manager\\\\Environment] 1\n"
            "\"TEMP\"=str(2):\"%SystemRoot%\\\\temp\"\n"
            "\"TOOLS\"=str(2):\"%SystemDrive%\\\\Tools\"\n"
            "\"SHARED\"=\"system\"\n");
  WriteHive("user.reg",
            "WINE REGISTRY Version 2\n"
            "\n"
            "[Volatile Environment] 1\n"
            "\"USERNAME\"=\"anna\"\n"
            "\n"
            "[Environment] 1\n"
            "\"SHARED\"=\"user\"\n"
            "\"MINE\"=str(2):\"%USERPROFILE%\\\\Mine\"\n");
  const struct {
    const char16_t* text;
    const char* expanded;
  } cases[] = {
      {u"%windir%", "D:\\WinNT"},
      {u"%SystemDrive%", "D:"},
      {u"%TEMP%", "D:\\WinNT\\temp"},  // user.reg sets none here
      {u"%TOOLS%", "D:\\Tools"},
      {u"%shared%", "user"},
      {u"%MINE%", "C:\\users\\anna\\Mine"},
      {u"%ProgramFiles%", "C:\\Program Files (x86)"},  // the 32-bit view of a 64-bit prefix
      {u"%ProgramFiles(x86)%", "C:\\Program Files (x86)"},
      {u"%ProgramW6432%", "C:\\Program Files"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf16ToUtf8(c.text));
    EXPECT_EQ(Expanded(c.text), c.expanded);
  }
  // A change to the files is seen at once.
  WriteHive("user.reg", "WINE REGISTRY Version 2\n\n[Environment] 2\n\"SHARED\"=\"changed\"\n");
  EXPECT_EQ(Expanded(u"%SHARED%"), "changed");
}

// A FIFO or a device where a registry file belongs gives no values of its
// own, and never blocks or floods the reader: the defaults stand. Run in a
// child with a time limit, so that a reader that blocks fails instead of
// hanging the suite.
TEST(PrefixEnvironmentTest, RegistryFilesThatAreNoRegularFilesGiveTheDefaults) {
  tavlek::testing::ScratchFolder scratch;
  ASSERT_EQ(::mkfifo((WinePrefix() + "/system.reg").c_str(), 0600), 0);
  ASSERT_EQ(::symlink("/dev/zero", (WinePrefix() + "/user.reg").c_str()), 0);
  const auto outcome = tavlek::testing::RunInChildWithin(
      [] {
        const auto root = testing::EnvironmentValue(u"SystemRoot");
        return root && *root == u"C:\\windows";
      },
      std::chrono::seconds(20));
  ASSERT_NE(outcome, tavlek::testing::ChildOutcome::kTimedOut) << "reading the environment blocked on a FIFO or device";
  EXPECT_EQ(outcome, tavlek::testing::ChildOutcome::kSucceeded);
}

}  // namespace
}  // namespace tavlek::prefix
