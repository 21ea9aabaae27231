// What the host lets the library delete: only folders of shortcuts strictly
// below the Programs folder in force.
#include <gtest/gtest.h>

#include <string>

#include "host-services/deletion_policy.h"
#include "host_scratch.h"

namespace tavlek::cli {
namespace {

// Every test starts from a fresh tree. Acme holds nothing but shortcuts and folders, with one
// extension in capitals and one empty folder; Mixed hides a text file one level down; Plain.lnk is
// a file right in Programs; Documents lies outside.
class DeletionPolicy : public ::testing::Test {
 protected:
  DeletionPolicy() {
    EXPECT_TRUE(space_.WriteFile("Start Menu\\Programs\\Acme\\Draw.lnk"));
    EXPECT_TRUE(space_.WriteFile("Start Menu\\Programs\\Acme\\Tools\\Picker.LNK"));
    EXPECT_TRUE(space_.MakeFolder("Start Menu\\Programs\\Acme\\Empty"));
    EXPECT_TRUE(space_.WriteFile("Start Menu\\Programs\\Mixed\\Run.lnk"));
    EXPECT_TRUE(space_.WriteFile("Start Menu\\Programs\\Mixed\\Data\\notes.txt"));
    EXPECT_TRUE(space_.WriteFile("Start Menu\\Programs\\Plain.lnk"));
    EXPECT_TRUE(space_.WriteFile("Documents\\letter.doc"));
    rules_.programs_folder = space_.Path("Start Menu\\Programs\\");
  }

  // Sets force on a copy, so a forced call leaves rules_ as it was for the next one. An empty
  // optional means the deletion is allowed; otherwise the text gives the reason.
  std::optional<std::string> Refusal(const std::string& name, bool force = false) {
    DeletionRules rules = rules_;
    rules.force = force;
    return DeletionRefusal(name, rules);
  }

  testing::ScratchSpace space_;
  DeletionRules rules_;
};

TEST_F(DeletionPolicy, AllowsFoldersOfShortcutsBelowTheProgramsFolderNamedEitherWay) {
  // Relative names count from the Programs folder. Dot parts that stay inside do no harm:
  // Acme\..\Acme comes back to Acme. A folder that does not exist is allowed too.
  const std::string allowed[] = {
      "Acme",
      "Acme\\Tools",
      "Acme\\Empty",
      "acme\\",
      "Not There",
      "Acme\\.\\Tools",
      space_.Path("Start Menu\\Programs\\Acme") + "\\",
      space_.Path("Start Menu\\Programs\\Acme\\..\\Acme"),
  };
  for (const std::string& name : allowed) {
    SCOPED_TRACE(name);
    EXPECT_EQ(Refusal(name), std::nullopt);
  }
}

TEST_F(DeletionPolicy, RefusesEverythingThatIsNotStrictlyBelowTheProgramsFolderEvenWhenForced) {
  // Dot parts are judged by where they lead: Acme\..\.. climbs from Acme to Programs and on to
  // Start Menu, which is outside. Plain.lnk lies below Programs but is no folder.
  const std::string refused[] = {
      "",
      "Programs",
      "..",
      "Acme\\..\\..",
      "Acme\\..\\..\\..\\Documents",
      space_.Path("Start Menu\\Programs"),
      space_.Path("Start Menu"),
      space_.Path("Documents"),
      "C:\\windows",
      "C:\\",
      "\\windows",
      "Acme.",
      "Acme \\Tools",
      "...",
      "Plain.lnk",
  };
  for (const std::string& name : refused) {
    SCOPED_TRACE(name);
    EXPECT_NE(Refusal(name), std::nullopt);
    EXPECT_NE(Refusal(name, /*force=*/true), std::nullopt);
  }
}

TEST_F(DeletionPolicy, RefusesAFolderHoldingMoreThanShortcutsUnlessForced) {
  const auto refusal = Refusal("Mixed");
  // Must stop the test on failure, because the next line reads the refusal's text. That text names
  // a file in Mixed\Data, so the search has to go below the top level.
  ASSERT_NE(refusal, std::nullopt);
  EXPECT_NE(refusal->find("notes.txt"), std::string::npos) << *refusal;
  EXPECT_EQ(Refusal("Mixed", /*force=*/true), std::nullopt);
  EXPECT_NE(Refusal("Mixed\\Data"), std::nullopt);
}

TEST_F(DeletionPolicy, AnUnknownProgramsFolderRefusesEverything) {
  rules_.programs_folder = "";
  EXPECT_NE(Refusal("Acme"), std::nullopt);
  rules_.programs_folder = "Start Menu\\Programs";
  EXPECT_NE(Refusal("Acme"), std::nullopt) << "a relative Programs folder is no folder";
}

}  // namespace
}  // namespace tavlek::cli
