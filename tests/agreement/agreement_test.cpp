// The host's own readings of the library's rules against the library itself:
// the hotkey grammar, the Programs folder, and group and item path
// composition. A row where they differ is a host that explains a refusal the
// library never made, or stays silent about one it did.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/hotkey_reading.h"
#include "cli/link_paths.h"
#include "folders/group_paths.h"
#include "folders/programs_folder.h"
#include "host-services/host_table.h"
#include "host-services/system.h"
#include "hotkey/hotkey_parser.h"
#include "tavlek.h"

namespace tavlek {
namespace {

// Bound once with the host's services, as the host binds it, in a throw-away
// space (natively a prefix of its own).
class AgreementTest : public ::testing::Test {
 protected:
  // Runs once for the suite. The steps depend on their order: each ASSERT leaves the function at
  // the first failure, so nothing is bound without a scratch space and no folder is resolved
  // without a bound library.
  static void SetUpTestSuite() {
    ASSERT_TRUE(cli::sys::MakeScratchSpace().has_value());
    // Static because TavlekSetup is given its address: the table outlives this function and stays
    // valid while the tests call the library.
    static const TavlekHostServices table = cli::MakeHostTable();
    ASSERT_EQ(TavlekSetup(&table, cli::HostContext::Current().use_registry), 1);
    ASSERT_TRUE(folders::ResolveProgramsFolder());
  }
  static void TearDownTestSuite() { cli::sys::RemoveScratchSpace(); }
};

TEST_F(AgreementTest, TheProgramsFolderIsTheOneTheLibraryFinds) {
  // An exact string comparison, so a difference in letter case or a trailing backslash alone fails
  // it.
  EXPECT_EQ(cli::HostContext::Current().ProgramsFolder(), folders::ProgramsFolderPath());
}

TEST_F(AgreementTest, HotkeyTextsAreAcceptedAndValuedAlike) {
  // No expected results stand here: a row passes when both sides refuse it, or both accept it with
  // the same value. The rows mix valid texts with near misses in modifiers, key names, white space
  // and bytes beyond ASCII.
  const std::vector<std::string> texts = {"CTRL+ALT+F5",
                                          "ctrl+shift+num 5",
                                          "CTRL+SHIFT+ALT+F12",
                                          "CTRL+ALT+SHIFT+PAGE UP",
                                          "CTRL+ALT+A",
                                          "CTRL+ALT+a",
                                          "CTRL+SHIFT+1",
                                          "CTRL+ALT+~",
                                          "CTRL+ALT+;",
                                          "CTRL+ALT+NUM +",
                                          "CTRL+ALT+NUM",
                                          "CTRL+ALT+F17",
                                          "CTRL+F5",
                                          "ALT+CTRL+F5",
                                          "CTRL+ALT+ALT+F5",
                                          "CTRL+ALT+",
                                          "CTRL+ALT+F5+",
                                          "CTRL ALT+F5",
                                          "CTRL+ALT X+F5",
                                          "CTRL+ALT+LEFT ARROW",
                                          "CTRL+ALT+PAGE",
                                          "CTRL+ALT+INSERT",
                                          "",
                                          "+",
                                          "CTRL",
                                          "CTRL+ALT+\x81\x40",
                                          "CTRL+ALT+\xe9",
                                          "CTRL+ALT+ ",
                                          "CTRL+ALT+\t"};
  for (const std::string& text : texts) {
    SCOPED_TRACE("hotkey text \"" + text + "\"");
    // The parser upper-cases its text in place, so it gets a writable, terminated copy, while the
    // host reads the original spelling.
    std::vector<char> library_text(text.begin(), text.end());
    library_text.push_back('\0');
    char out[8] = "";
    const bool library_accepts = hotkey::ParseHotkeyText(library_text.data(), out) == 1;
    const cli::HotkeyReading host = cli::ReadHotkeyText(text);
    EXPECT_EQ(host.accepted, library_accepts) << host.refusal;
    // A refused text has no value to compare; a disagreement about acceptance is already recorded
    // above.
    if (library_accepts && host.accepted) {
      // The library writes the value as decimal text: CTRL+ALT+F5 gives "1652", which is 6 * 256
      // for Control and Alt plus 116 for F5.
      EXPECT_EQ(host.value, std::strtol(out, nullptr, 10));
    }
  }
}

TEST_F(AgreementTest, GroupAndItemPathsAreComposedAlike) {
  // Both sides start from the library's folder, so a row here fails over composition and not over
  // where the folder is.
  const std::string programs = folders::ProgramsFolderPath();
  const std::string long_name(250, 'x');
  const struct {
    std::string group, item;
  } cases[] = {
      {"", "Read Me"},
      {"Programs", "Read Me.lnk"},
      {"PROGRAMS", "Read Me.LNK"},
      {"Acme", "Tool"},
      {"Acme\\Tools", "Tool.exe"},
      {"Acme\\", "Tool"},
      {"C:\\Elsewhere", "Tool"},
      {"C:\\Elsewhere\\", "Tool"},
      {"\\Rooted", "Tool"},
      {"Acme", "archive.tar.lnk"},
      {"Acme", "Dots."},
      {long_name, "Tool"},
      {"Acme", long_name},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("group \"" + c.group.substr(0, 40) + "\", item \"" + c.item.substr(0, 40) + "\"");
    char folder[folders::kPathBufferSize];
    char link[folders::kPathBufferSize];
    const bool composed = folders::ComposeGroupPaths(c.group.c_str(), c.item.c_str(), folder, link);
    const std::string host_folder = cli::GroupFolderPath(programs, c.group);
    const std::string host_link = cli::ItemLinkPath(programs, c.group, c.item);
    // The strict comparison leaves room for the terminator: a path of TAVLEK_PATH_BUFFER - 1
    // characters still fits. Both paths must fit, because the library gives one answer for the
    // pair.
    const bool host_fits = host_folder.size() < TAVLEK_PATH_BUFFER && host_link.size() < TAVLEK_PATH_BUFFER;
    EXPECT_EQ(host_fits, composed);
    // After a refusal on either side the paths are not compared, and the buffers are not read.
    if (!composed || !host_fits) continue;
    EXPECT_EQ(host_folder, folder);
    EXPECT_EQ(host_link, link);
  }
}

}  // namespace
}  // namespace tavlek
