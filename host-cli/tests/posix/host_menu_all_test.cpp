// menu sync|list|remove --all over a scratch home: every prefix whose menu
// is kept, each in a run of its own; a prefix that cannot be read is reported
// and the others go on; a manager's prefix and a gone one are left alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "desktop_files.h"
#include "host_program.h"

namespace tavlek::cli {
namespace {

namespace fs = std::filesystem;
using namespace testing::desktop;
using nlohmann::json;
using testing::Contains;
using testing::HostProgram;
using testing::ProgramRun;

// Builds four prefixes in a scratch home, makes one unreadable, names that one and a missing one
// in the config file, then runs sync, list and remove with --all on the same home. The steps
// depend on their order: the list reads what the sync made, and the remove runs after the broken
// prefix is deleted. The exit status sums up the runs: 1 while a prefix fails, 0 once none does,
// and 2 when --all is given beside --prefix.
TEST(HostMenuAll, EveryKeptPrefixIsSyncedListedAndRemovedInItsOwnRun) {
  HostProgram host;
  const std::string home = host.root() + "/home";
  host.SetEnvironment("HOME", home);
  const std::string office = host.data_home() + "/wineprefixes/office";
  const std::string bottle = host.data_home() + "/bottles/bottles/Work";
  const std::string broken = host.root() + "/broken";
  for (const std::string& prefix : {home + "/.wine", office, bottle, broken}) {
    MakePrefix(prefix);
    // No --menu here, so the shortcut gets no desktop entry yet; the sync below has something to
    // create.
    ASSERT_EQ(host.RunPlain({"--prefix", prefix, "add-item", "Acme", "Draw", "C:\\x.exe"}).status, 0);
  }
  fs::remove(broken + "/system.reg");
  fs::create_directory(broken + "/user.reg");  // no registry file: the prefix cannot be read
  Write(host.config_home() + "/tavlek/config.toml",
        "[[prefix]]\npath = '" + broken + "'\n[[prefix]]\npath = '" + host.root() + "/gone'\n");
  const testing::RunOptions plain{"", 60, {"WINEPREFIX="}};

  ProgramRun run = host.RunPlain({"--json", "menu", "sync", "--all"}, plain);
  EXPECT_EQ(run.status, 1) << run.err;
  const json report = json::parse(run.out);
  std::map<std::string, json> runs;
  for (const json& each : report.at("runs")) runs[each.at("path")] = each;
  // Four of the five paths: ~/.wine, office, broken and gone, without the bottle. The count comes
  // before the lookups, since operator[] on the map would add a null value for a missing path.
  EXPECT_EQ(runs.size(), 4u) << report.dump(1);
  EXPECT_EQ(runs[home + "/.wine"].at("status"), 0);
  EXPECT_EQ(runs[office].at("status"), 0);
  const json& office_report = runs[office].at("report");
  ASSERT_EQ(office_report.at("actions").size(), 1u) << office_report.dump(1);
  EXPECT_EQ(office_report.at("actions")[0].at("action"), "create");
  EXPECT_EQ(office_report.at("changed"), office_report.at("actions")[0].at("files").size());
  EXPECT_EQ(runs[broken].at("status"), 3);
  EXPECT_TRUE(runs[host.root() + "/gone"].contains("reason"));
  EXPECT_EQ(runs.count(bottle), 0u) << "a manager's prefix keeps its own menu";
  EXPECT_TRUE(Contains(run.err, broken + ": ")) << run.err;
  // One entry each for ~/.wine and office.
  EXPECT_EQ(FilesEndingIn(host.data_home() + "/applications", ".desktop").size(), 2u);

  run = host.RunPlain({"menu", "list", "--all"}, plain);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(Contains(run.out, "== office (" + office + ")")) << run.out;
  EXPECT_TRUE(Contains(run.out, "   ok C:\\windows\\Start Menu\\Programs\\Acme\\Draw.lnk")) << run.out;

  // Once deleted, broken is a missing path like gone, which does not count as a failure, so the
  // status falls from 1 to 0.
  fs::remove_all(broken);
  run = host.RunPlain({"menu", "remove", "--all"}, plain);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(FilesEndingIn(host.data_home() + "/applications", ".desktop").size(), 0u);
  EXPECT_EQ(host.RunPlain({"--prefix", office, "menu", "sync", "--all"}, plain).status, 2);
}

}  // namespace
}  // namespace tavlek::cli
