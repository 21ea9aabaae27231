// The folder slots of the host table over the real file system.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host-services/folder_tree.h"
#include "host-services/host_table.h"
#include "host-services/system.h"
#include "host_scratch.h"

namespace tavlek::cli {
namespace {

// Calls the folder slots through a real table and checks their effect twice: on disk through
// Exists, and in made_, which collects the folders the host reports as made by itself, in order.
class HostFolderServices : public ::testing::Test {
 protected:
  HostFolderServices() : table_(MakeHostTable()) {
    // The callback holds this fixture's address while the context lives on after the test, so the
    // destructor has to take it out again.
    HostContext::Current().on_folder_made = [this](const std::string& folder) { made_.push_back(folder); };
  }
  ~HostFolderServices() override { HostContext::Current().on_folder_made = nullptr; }

  // Asks the file system directly instead of the table, so a wrong answer from FolderExists cannot
  // hide a wrong result. True for files as well as folders.
  bool Exists(const std::string& name) const { return sys::KindOf(space_.Path(name)).has_value(); }
  // The tests hand folders to the table with a trailing backslash, but made_ and the hooks get
  // them without one, hence Path in the expected values.
  std::string Slash(const std::string& name) const { return space_.Path(name) + "\\"; }

  testing::ScratchSpace space_;
  TavlekHostServices table_;
  std::vector<std::string> made_;
};

TEST_F(HostFolderServices, CreateFolderMakesEveryMissingLevelInOneCall) {
  const std::string nested = Slash("Acme\\Tools\\Extra");
  EXPECT_EQ(table_.FolderExists(nested.c_str()), 0);
  EXPECT_NE(table_.CreateFolder(nested.c_str()), 0);
  EXPECT_NE(table_.FolderExists(nested.c_str()), 0);
  EXPECT_EQ(made_, (std::vector<std::string>{space_.Path("Acme"), space_.Path("Acme\\Tools"),
                                             space_.Path("Acme\\Tools\\Extra")}));
  // Without this the three reports from the first call would still be there, and the check for no
  // new report would fail.
  made_.clear();
  EXPECT_NE(table_.CreateFolder(nested.c_str()), 0) << "a folder that is there counts as created";
  EXPECT_TRUE(made_.empty());
}

// CreateFolder may answer from the look FolderExists just took at the same
// folder; a removal in between, or a look at another folder, must not let a
// missing folder pass for made.
TEST_F(HostFolderServices, AFolderFoundThenRemovedIsMadeAgainAndALookSaysNothingOfAnother) {
  const std::string acme = Slash("Acme");
  // The two slots signal success in opposite ways, RemoveFolder with nonzero and RemoveFolderTree
  // with zero; the lambdas turn both into true for success.
  const struct {
    const char* way;
    bool (*remove)(TavlekHostServices&, const char*);
  } removals[] = {
      {"RemoveFolder", [](TavlekHostServices& table, const char* folder) { return table.RemoveFolder(folder) != 0; }},
      {"RemoveFolderTree",
       [](TavlekHostServices& table, const char* folder) { return table.RemoveFolderTree(folder, 0) == 0; }},
  };
  for (const auto& removal : removals) {
    SCOPED_TRACE(removal.way);
    ASSERT_NE(table_.CreateFolder(acme.c_str()), 0);
    // The first round makes Acme here, the second finds it left over from the first. Clearing
    // drops that difference, so the check at the end of the round sees the remaking alone.
    made_.clear();
    // This look finds the folder and is the one that must no longer count once the removal below
    // has run.
    ASSERT_NE(table_.FolderExists(acme.c_str()), 0);
    ASSERT_TRUE(removal.remove(table_, acme.c_str()));
    ASSERT_FALSE(Exists("Acme"));
    EXPECT_NE(table_.CreateFolder(acme.c_str()), 0);
    EXPECT_TRUE(Exists("Acme"));
    EXPECT_EQ(made_, std::vector<std::string>{space_.Path("Acme")});
  }
  // Acme still stands from the last round. The look at it succeeds, and the request for Acme\Tools
  // must not borrow that answer: Tools has to be made and reported.
  made_.clear();
  ASSERT_NE(table_.FolderExists(acme.c_str()), 0);
  EXPECT_NE(table_.CreateFolder(Slash("Acme\\Tools").c_str()), 0);
  EXPECT_EQ(made_, std::vector<std::string>{space_.Path("Acme\\Tools")});
}

// A folder FolderExists found missing is made where that look found it,
// heard of once; what stands there by the time CreateFolder comes counts
// as it would without the look, and a name Windows shortens is made short.
TEST_F(HostFolderServices, AFolderFoundMissingIsMadeFromThatLook) {
  // Each row runs look, meanwhile, create. For "Acme." the reports carry the path as it was asked
  // for, while the listing shows the folder as Acme.
  const struct {
    const char* label;
    const char* name;
    std::function<bool(const testing::ScratchSpace&)> meanwhile;
    bool created;
    const char* listed;  // in the space afterwards
    bool ours;           // reported as made here
  } cases[] = {
      {"nothing meanwhile", "Acme", [](auto&) { return true; }, true, "Acme", true},
      {"a folder made meanwhile", "Acme", [](auto& space) { return space.MakeFolder("Acme"); }, true, "Acme", false},
      {"a file put there meanwhile", "Acme", [](auto& space) { return space.WriteFile("Acme"); }, false, "Acme", false},
      {"a name with a dot to drop", "Acme.", [](auto&) { return true; }, true, "Acme", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A space of its own for each row, apart from the fixture's space_, so that the listing at the
    // end can demand exactly one entry.
    testing::ScratchSpace space;
    const std::string folder = space.Path(c.name) + "\\";
    std::vector<std::string> heard;
    made_.clear();
    // Called with the path before a folder is made; answering true lets the making go ahead. It
    // captures the local heard, so it is taken out again before the row ends.
    HostContext::Current().before_making_folder = [&](const std::string& path) {
      heard.push_back(path);
      return true;
    };
    ASSERT_EQ(table_.FolderExists(folder.c_str()), 0);
    ASSERT_TRUE(c.meanwhile(space));
    EXPECT_EQ(table_.CreateFolder(folder.c_str()) != 0, c.created);
    HostContext::Current().before_making_folder = nullptr;
    // What stands there may be seen before or after hearing (natively the look
    // holds and the folder is heard of; Windows looks again): never twice.
    if (c.ours) {
      EXPECT_EQ(heard, std::vector<std::string>{space.Path(c.name)});
    } else {
      EXPECT_LE(heard.size(), 1u);
    }
    EXPECT_EQ(made_, c.ours ? std::vector<std::string>{space.Path(c.name)} : std::vector<std::string>{});
    const auto entries = sys::ListFolder(space.Path());
    ASSERT_TRUE(entries.has_value());
    ASSERT_EQ(entries->size(), 1u);
    EXPECT_EQ(entries->front().name, c.listed);
    // Tells the file row from the others: there the single entry is still the file and
    // CreateFolder has failed, so both sides are false.
    EXPECT_EQ(entries->front().kind == sys::EntryKind::kFolder, c.created);
  }
}

TEST_F(HostFolderServices, AFolderAnotherProcessMakesMeanwhileIsSuccessAndNotOurs) {
  // Another host makes "Acme" between the look and the making, as a race would.
  std::vector<std::string> heard;
  // The hook runs after the host has found Acme missing and before it makes it, which is just the
  // gap the race needs. Making the folder here forces the collision on every run.
  HostContext::Current().before_making_folder = [&](const std::string& folder) {
    heard.push_back(folder);
    if (folder == space_.Path("Acme")) space_.MakeFolder("Acme");
    return true;
  };
  EXPECT_NE(table_.CreateFolder(Slash("Acme\\Tools").c_str()), 0);
  // Both levels are heard of, because hearing comes before the making; made_ has Tools alone,
  // because Acme turned out to be there already.
  EXPECT_EQ(heard, (std::vector<std::string>{space_.Path("Acme"), space_.Path("Acme\\Tools")}));
  EXPECT_EQ(made_, std::vector<std::string>{space_.Path("Acme\\Tools")}) << "only what this host made";

  // A false answer from the hook vetoes the folder: the slot fails and nothing appears on disk.
  HostContext::Current().before_making_folder = [](const std::string&) { return false; };
  EXPECT_EQ(table_.CreateFolder(Slash("Other").c_str()), 0) << "a folder the log cannot record is not made";
  EXPECT_FALSE(Exists("Other"));
  HostContext::Current().before_making_folder = nullptr;
}

TEST_F(HostFolderServices, CreateFolderFailsWhereAFileStands) {
  // The file stands where a parent level is needed, so the call fails at Acme and never gets to
  // Tools.
  ASSERT_TRUE(space_.WriteFile("Acme"));
  EXPECT_EQ(table_.CreateFolder(Slash("Acme\\Tools").c_str()), 0);
  EXPECT_EQ(table_.FolderExists(Slash("Acme").c_str()), 0) << "a file is no folder";
}

// Both hosts make a group folder only under a name Windows accepts, and
// drop the dots and blanks it drops; under Wine the system is the reference.
TEST_F(HostFolderServices, CreateFolderKeepsWindowsNameRules) {
  // Device names are refused in any letter case and with an extension, even with a blank before
  // the dot as in "CON .lnk"; COM0 and CONX are ordinary names. Mixed endings go completely, so "b
  // . " becomes b. The control character's literal is split because \x01b would be read as the
  // single character 0x1B.
  const struct {
    const char* name;
    const char* made;  // nullptr: nothing is made
  } cases[] = {
      {"a|b", nullptr},
      {"a<b", nullptr},
      {"a>b", nullptr},
      {"a\"b", nullptr},
      {"a?b", nullptr},
      {"a*b", nullptr},
      {"a\x01"
       "b",
       nullptr},
      {"CON", nullptr},
      {"con.txt", nullptr},
      {"Prn", nullptr},
      {"LPT2", nullptr},
      {"COM7.x", nullptr},
      {"CON .lnk", nullptr},
      {"COM0", "COM0"},
      {"CONX", "CONX"},
      {"a.", "a"},
      {"b . ", "b"},
      {"c...", "c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing::ScratchSpace space;
    const std::string folder = space.Path(c.name) + "\\";
    EXPECT_EQ(table_.CreateFolder(folder.c_str()) != 0, c.made != nullptr);
    // Reads back what is really on disk: a refused name must leave the space empty, and a
    // shortened one must show up under its short form and nothing else.
    const auto entries = sys::ListFolder(space.Path());
    ASSERT_TRUE(entries.has_value());
    std::vector<std::string> names;
    for (const sys::Entry& entry : *entries) names.push_back(entry.name);
    EXPECT_EQ(names, c.made != nullptr ? std::vector<std::string>{c.made} : std::vector<std::string>{});
  }
}

TEST_F(HostFolderServices, EmptinessAndRemovalOfOneFolder) {
  ASSERT_TRUE(space_.MakeFolder("Empty"));
  ASSERT_TRUE(space_.WriteFile("Full\\Draw.lnk"));
  EXPECT_NE(table_.FolderIsEmpty(Slash("Empty").c_str()), 0);
  EXPECT_EQ(table_.FolderIsEmpty(Slash("Full").c_str()), 0);
  EXPECT_EQ(table_.FolderIsEmpty(Slash("Missing").c_str()), 0) << "a missing folder is not an empty one";
  // A folder with something in it is not removed, and the shortcut inside must survive the failed
  // attempt.
  EXPECT_EQ(table_.RemoveFolder(Slash("Full").c_str()), 0);
  EXPECT_TRUE(Exists("Full\\Draw.lnk"));
  EXPECT_NE(table_.RemoveFolder(Slash("Empty").c_str()), 0);
  EXPECT_FALSE(Exists("Empty"));
}

TEST_F(HostFolderServices, RemoveFolderTreeRemovesEverythingAndAnswersZero) {
  ASSERT_TRUE(space_.WriteFile("Acme\\Draw.lnk"));
  ASSERT_TRUE(space_.WriteFile("Acme\\Tools\\Deep\\notes.txt"));
  ASSERT_TRUE(space_.MakeFolder("Acme\\Empty"));
  ASSERT_TRUE(space_.WriteFile("Other.lnk"));
  // Zero is success for this slot, unlike its neighbours. The tree has a nested file, a file that
  // is no shortcut and an empty folder, so removal has to work from the bottom up; Other.lnk
  // beside it must stay.
  EXPECT_EQ(table_.RemoveFolderTree(Slash("Acme").c_str(), 1), 0);
  EXPECT_FALSE(Exists("Acme"));
  EXPECT_TRUE(Exists("Other.lnk"));
  EXPECT_NE(table_.RemoveFolderTree(Slash("Acme").c_str(), 1), 0) << "nothing to remove is a failure";
}

TEST_F(HostFolderServices, SetHostOptionAnswersThePreviousValue) {
  // Sets 0 and gets the old value back; the next call restores that value and so answers the 0
  // just set.
  const std::int32_t original = table_.SetHostOption(kReportFolderFailures, 0);
  EXPECT_EQ(original, 1) << "folder failures are reported unless the library says otherwise";
  EXPECT_EQ(table_.SetHostOption(kReportFolderFailures, original), 0);
  // A number the host has no use for is still stored: unset it answers 0, then it gives back the
  // 5. The second call also leaves it at 0 again.
  EXPECT_EQ(table_.SetHostOption(77, 5), 0);
  EXPECT_EQ(table_.SetHostOption(77, 0), 5);
}

TEST_F(HostFolderServices, AFailingFolderServiceKeepsItsReasonOnlyWhileOptionOneAsks) {
  // The context is shared between tests, so text from an earlier failure could otherwise make the
  // check for an empty reason fail.
  HostContext::Current().last_failure.clear();
  table_.SetHostOption(kReportFolderFailures, 0);
  EXPECT_EQ(table_.RemoveFolder(Slash("Missing").c_str()), 0);
  EXPECT_TRUE(HostContext::Current().last_failure.empty());
  // The slot's answer is 0 either way; the option decides just whether the reason, with the
  // folder's path in it, is kept.
  table_.SetHostOption(kReportFolderFailures, 1);
  EXPECT_EQ(table_.RemoveFolder(Slash("Missing").c_str()), 0);
  EXPECT_NE(HostContext::Current().last_failure.find("Missing"), std::string::npos);
}

}  // namespace
}  // namespace tavlek::cli
