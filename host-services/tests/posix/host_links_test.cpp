// Symbolic links below the Programs folder: never followed, never a way out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "host-services/deletion_policy.h"
#include "host-services/host_table.h"
#include "host-services/system.h"
#include "host_scratch.h"
#include "prefix/drive_mapping.h"

namespace tavlek::cli {
namespace {

// Documents stands beside Programs and holds nothing but a shortcut, so its contents give no
// ground for refusal: when a link leads there, the link itself has to be the reason.
class HostLinks : public ::testing::Test {
 protected:
  HostLinks() {
    EXPECT_TRUE(space_.WriteFile("Programs\\Acme\\Draw.lnk"));
    EXPECT_TRUE(space_.WriteFile("Documents\\letter.lnk"));
    rules_.programs_folder = space_.Path("Programs\\");
  }
  // Windows paths are turned into host paths first, since symlink works on the host's file system.
  // The link gets a full path as its target, so it does not depend on where it stands.
  void Link(const std::string& target, const std::string& at) {
    ASSERT_EQ(::symlink(Host(target).c_str(), Host(at).c_str()), 0);
  }
  std::string Host(const std::string& name) const { return *prefix::ToHostPath(space_.Path(name)); }

  testing::ScratchSpace space_;
  DeletionRules rules_;
};

TEST_F(HostLinks, AGroupReachedThroughALinkIsRefusedAlsoWhenForced) {
  Link("Documents", "Programs\\Letters");
  rules_.force = true;
  EXPECT_NE(DeletionRefusal("Letters", rules_), std::nullopt);
  EXPECT_NE(DeletionRefusal(space_.Path("Programs\\Letters\\"), rules_), std::nullopt);
}

TEST_F(HostLinks, AGroupHoldingALinkIsRefusedAndAForcedTreeRemovalLeavesItsTarget) {
  Link("Documents", "Programs\\Acme\\Letters");
  EXPECT_NE(DeletionRefusal("Acme", rules_), std::nullopt);
  const TavlekHostServices table = MakeHostTable();
  // Calls the slot directly, without asking the policy, to show that the removal itself takes away
  // the link and does not go through it.
  EXPECT_EQ(table.RemoveFolderTree((space_.Path("Programs\\Acme") + "\\").c_str(), 1), 0);
  EXPECT_FALSE(sys::KindOf(space_.Path("Programs\\Acme")));
  EXPECT_TRUE(sys::KindOf(space_.Path("Documents\\letter.lnk"))) << "the link's target stays";
}

}  // namespace
}  // namespace tavlek::cli
