// Cutting a shortcut's command line into program path and arguments.
#include <cstring>
#include <string>

#include "items/command_line.h"
#include "library_fixture.h"

namespace tavlek::testing {
namespace {

using CommandLineTest = LibraryTest;

// One command line with the two parts it has to give.
struct SplitCase {
  const char* command_line;
  const char* program_path;
  const char* arguments;
};

// Without an opening quote the first blank cuts and is dropped; with one, the closing quote cuts
// and is dropped. What follows goes into the arguments untouched, so two blanks leave " /S" and a
// quoted path keeps the blank after its quote. A quote that is not closed takes the whole rest as
// path, and a leading blank gives an empty path.
TEST_F(CommandLineTest, OnlyTheFirstDelimiterCutsAndNothingIsTrimmed) {
  BindAndResolve();
  const SplitCase cases[] = {
      {"C:\\WINDOWS\\NOTEPAD.EXE README.TXT", "C:\\WINDOWS\\NOTEPAD.EXE", "README.TXT"},
      {"C:\\APP\\SETUP.EXE /S /V", "C:\\APP\\SETUP.EXE", "/S /V"},
      {"C:\\APP\\RUN.EXE", "C:\\APP\\RUN.EXE", ""},
      {"C:\\APP\\RUN.EXE  /S", "C:\\APP\\RUN.EXE", " /S"},
      {"C:\\PROGRAM FILES\\APP.EXE", "C:\\PROGRAM", "FILES\\APP.EXE"},
      {"\"C:\\PROGRAM FILES\\APP\\APP.EXE\" /S", "C:\\PROGRAM FILES\\APP\\APP.EXE", " /S"},
      {"\"C:\\PROGRAM FILES\\APP\\APP.EXE\"", "C:\\PROGRAM FILES\\APP\\APP.EXE", ""},
      {"\"C:\\APP\\APP.EXE /S", "C:\\APP\\APP.EXE /S", ""},
      {" C:\\APP\\RUN.EXE", "", "C:\\APP\\RUN.EXE"},
      {" \"C:\\A B\\RUN.EXE\"", "", "\"C:\\A B\\RUN.EXE\""},
      {"\"\" /S", "", " /S"},
      {"", "", ""},
  };
  for (const SplitCase& c : cases) {
    SCOPED_TRACE(c.command_line);
    // Both buffers start with old text, so a part that is expected to be empty passes only if the
    // split really writes an empty string.
    char program_path[items::kCommandBufferSize] = "stale";
    char arguments[items::kCommandBufferSize] = "stale";
    ASSERT_TRUE(items::SplitCommandLine(c.command_line, program_path, arguments));
    EXPECT_STREQ(program_path, c.program_path);
    EXPECT_STREQ(arguments, c.arguments);
  }
}

TEST_F(CommandLineTest, TheHostNormalisesTheProgramTextBeforeTheCut) {
  BindAndResolve();
  // A host that expands a short form into a path with a blank: the blank cuts.
  host.normalize_command_text = [](char* text) {
    if (std::strncmp(text, "%P%", 3) == 0) {
      // The result is built in a string of its own because the text grows, from the 3 characters
      // of "%P%" to 16, and writing straight into the buffer would overwrite the tail still to be
      // read.
      const std::string expanded = "C:\\PROGRAM FILES" + std::string(text + 3);
      // The extra byte copies the terminator. The change is made in place, so the split goes on
      // with the longer text.
      std::memcpy(text, expanded.c_str(), expanded.size() + 1);
    }
  };
  char program_path[items::kCommandBufferSize];
  char arguments[items::kCommandBufferSize];
  // Unquoted, the blank that the expansion brought in becomes the first delimiter, and half the
  // folder name ends up in the arguments.
  ASSERT_TRUE(items::SplitCommandLine("%P%\\RUN.EXE", program_path, arguments));
  EXPECT_STREQ(program_path, "C:\\PROGRAM");
  EXPECT_STREQ(arguments, "FILES\\RUN.EXE");
  EXPECT_EQ(host.calls, std::vector<std::string>{"NormalizeCommandText(%P%\\RUN.EXE)"});

  host.calls.clear();
  // The same expansion inside quotes stays whole, as the cut is then made at the closing quote,
  // which is still in the text when the host changes it.
  ASSERT_TRUE(items::SplitCommandLine("\"%P%\\RUN.EXE\" /S", program_path, arguments));
  EXPECT_EQ(host.calls, std::vector<std::string>{"NormalizeCommandText(%P%\\RUN.EXE\" /S)"})
      << "the host sees the text after the opening quote";
  EXPECT_STREQ(program_path, "C:\\PROGRAM FILES\\RUN.EXE");
  EXPECT_STREQ(arguments, " /S");
}

TEST_F(CommandLineTest, ACommandLineLongerThan263CharactersIsRefusedBeforeTheHostSeesIt) {
  BindAndResolve();
  // The limit is on the whole line, with quotes and arguments. Quoted, 1 + 3 + 258 + 1 makes 263
  // and fits. The last line has a short path but 11 + 300 = 311 characters, and is refused.
  const struct {
    std::string command_line;
    bool fits;
  } cases[] = {
      {"C:\\" + std::string(260, 'x'), true},            // 263
      {"C:\\" + std::string(261, 'x'), false},           // 264
      {"\"C:\\" + std::string(258, 'x') + "\"", true},   // 263, quoted
      {"\"C:\\" + std::string(259, 'x') + "\"", false},  // 264, quoted: the same limit
      {"C:\\RUN.EXE " + std::string(300, 'a'), false},   // long arguments count too
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command_line.size());
    host.calls.clear();
    char program_path[items::kCommandBufferSize] = "stale";
    char arguments[items::kCommandBufferSize] = "stale";
    EXPECT_EQ(items::SplitCommandLine(c.command_line.c_str(), program_path, arguments), c.fits);
    // The host is asked exactly when the line fits, so a line that is too long does not reach code
    // that edits it in place.
    EXPECT_EQ(host.WasCalled("NormalizeCommandText"), c.fits);
    // A refused line still empties both outputs, so a caller that ignores the result does not read
    // old text.
    if (!c.fits) {
      EXPECT_STREQ(program_path, "");
      EXPECT_STREQ(arguments, "");
    }
  }
}

}  // namespace
}  // namespace tavlek::testing
