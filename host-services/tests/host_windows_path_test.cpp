// Windows paths as the host splits and joins them.
#include <gtest/gtest.h>

#include <string>

#include "host-services/windows_path.h"

namespace tavlek::cli {
namespace {

// FolderExists lets CreateFolder answer from its look only for a path that
// splits and joins back to itself; IsJoinedForm tells that without doing it.
TEST(HostWindowsPaths, TheJoinedFormIsTheTextSplitAndJoinedGivesBack) {
  const std::string paths[] = {
      "C:\\",
      "C:",
      "C:\\\\",
      "C:/",
      "c:\\Acme",
      "C:\\Acme",
      "C:\\Acme\\",
      "C:\\Acme/x",
      "C:\\Acme\\\\x",
      "C:\\.",
      "C:\\..",
      "C:\\...",
      "C:\\.a",
      "C:\\a.",
      "C:\\A\\.\\B",
      "C:\\A\\..\\B",
      "C:x",
      "\\Acme",
      "\\\\srv\\x",
      "Acme",
      "",
      "1:\\Acme",
      "C:\\Program Files\\Acme Tools\\Bench Group 01",
      "C:\\A\\B\\C\\D\\E",
      std::string("C:\\A\0B", 6),
      std::string("C:\\\0", 4),
  };
  for (const std::string& path : paths) {
    SCOPED_TRACE(path);
    const auto split = paths::Split(path);
    EXPECT_EQ(paths::IsJoinedForm(path), split && paths::Join(*split) == path);
  }
}

}  // namespace
}  // namespace tavlek::cli
