// Every command's --json report, parsed, against the tables of docs/json.md:
// each member documented with its type, each member the page calls "always"
// there; failures too; and run's totals the same as its text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>

#include "cli/command.h"
#include "cli/help_text.h"
#include "host_program.h"

namespace tavlek::cli {
namespace {

using nlohmann::json;
using testing::HostProgram;
using testing::ProgramRun;

struct Member {
  std::string type;
  bool always;
};
using Table = std::map<std::string, Member>;

// "## `tree`" or "### `tree` entries" -> "tree" and "tree entries"; each
// "| `member` | type | present | meaning |" row into that heading's table.
std::map<std::string, Table> DocumentedTables() {
  std::ifstream file(TAVLEK_SOURCE_DIR "/docs/json.md");
  std::map<std::string, Table> tables;
  std::string heading;
  const std::regex row(R"(^\| `([a-z_]+)` \| ([a-z]+) \| ([^|]+) \|)");
  for (std::string line; std::getline(file, line);) {
    if (line.rfind("#", 0) == 0) {
      heading = std::regex_replace(line, std::regex("^#+ |`"), "");
      continue;
    }
    std::smatch match;
    if (std::regex_search(line, match, row)) tables[heading][match[1]] = {match[2], match[3] == "always"};
  }
  return tables;
}

bool HasType(const json& value, const std::string& type) {
  if (type == "number") return value.is_number();
  if (type == "string") return value.is_string();
  if (type == "boolean") return value.is_boolean();
  if (type == "array") return value.is_array();
  if (type == "object") return value.is_object();
  return false;
}

class HostJson : public ::testing::Test {
 protected:
  // The object's members all in `tables` with their types; the "always" ones
  // there, of the first `required` tables.
  void ExpectDocumented(const json& object, const std::vector<std::string>& headings, std::size_t required = 99) {
    ASSERT_TRUE(object.is_object()) << object;
    Table known;
    Table always;
    for (std::size_t i = 0; i < headings.size(); ++i) {
      ASSERT_EQ(tables_.count(headings[i]), 1u) << "docs/json.md has no table for " << headings[i];
      const Table& table = tables_[headings[i]];
      known.insert(table.begin(), table.end());
      for (const auto& [name, member] : table) {
        if (member.always && i < required) always.insert({name, member});
      }
    }
    for (const auto& [name, value] : object.items()) {
      const auto found = known.find(name);
      if (found == known.end()) {
        ADD_FAILURE() << "undocumented member " << name << " in " << object.dump();
        continue;
      }
      EXPECT_TRUE(HasType(value, found->second.type)) << name << " is no " << found->second.type;
    }
    for (const auto& [name, member] : always) {
      EXPECT_TRUE(object.contains(name)) << "no member " << name << " in " << object.dump();
    }
  }

  void ExpectEvents(const json& report) {
    for (const json& event : report.value("events", json::array())) ExpectDocumented(event, {"Events"});
  }

  // A command's report, parsed and checked; the run keeps its exit status.
  json Report(const std::vector<std::string>& arguments, int status = 0) {
    std::vector<std::string> all{"--json"};
    all.insert(all.end(), arguments.begin(), arguments.end());
    const ProgramRun run = host_.Run(all);
    EXPECT_EQ(run.status, status) << run.err;
    json report;
    try {
      report = json::parse(run.out);
    } catch (const json::exception& error) {
      ADD_FAILURE() << error.what() << "\n" << run.out;
      return json::object();
    }
    std::string command;
    for (const std::string& word : arguments) {
      if (command.empty() && FindCommand(word) != nullptr) command = word;
    }
    SCOPED_TRACE(command);
    // A failure stops before some of its command's members.
    ExpectDocumented(report, {"Every report", command}, status == 0 ? 2 : 1);
    ExpectEvents(report);
    EXPECT_EQ(report.value("version", 0), 1);
    EXPECT_EQ(report.value("status", -1), status);
    EXPECT_EQ(report.value("ok", status == 0), status == 0);
    EXPECT_EQ(report.contains("error"), status != 0) << report.dump();
    return report;
  }

  std::map<std::string, Table> tables_ = DocumentedTables();
  HostProgram host_;
};

TEST_F(HostJson, EveryCommandHasItsTableAndEveryTableItsCommand) {
  for (const CommandDefinition* definition : VisibleCommands()) {
    EXPECT_EQ(tables_.count(definition->name), 1u) << definition->name;
  }
  for (const auto& [heading, table] : tables_) {
    const std::string command = heading.substr(0, heading.find(' '));
    const bool general =
        heading == "Every report" || heading == "Events" || heading == "Usage errors" || heading == "--version";
    EXPECT_TRUE(general || FindCommand(command) != nullptr) << "a table for no command: " << heading;
  }
}

TEST_F(HostJson, EachCommandsReportHasTheDocumentedMembers) {
  EXPECT_EQ(Report({"create-group", "Acme\\Tools"}).at("events").size(), 1u);
  const json added = Report({"add-item", "Acme", "Draw", "C:\\draw.exe", "--hotkey", "CTRL+F5"});
  EXPECT_EQ(added.at("warnings").size(), 1u) << "the refused hotkey";
  EXPECT_EQ(added.at("message"), "added item \"Draw\" to group \"Acme\"");
  Report({"replace-item", "Acme", "Draw", "Draw 2", "C:\\draw2.exe"});
  Report({"show", "Acme"});
  EXPECT_EQ(Report({"groups"}).at("groups"), json::array({"Acme"}));

  const json tree = Report({"tree"});
  const json& acme = tree.at("entries").at(0);
  ExpectDocumented(acme, {"tree entries"});
  ASSERT_EQ(acme.at("kind"), "folder");
  int shortcuts = 0;
  for (const json& entry : acme.at("entries")) {
    ExpectDocumented(entry, {"tree entries"});
    if (entry.at("kind") != "shortcut") continue;
    ExpectDocumented(entry.at("shortcut"), {"tree shortcuts"});
    ++shortcuts;
  }
  EXPECT_EQ(shortcuts, 1);

  EXPECT_EQ(Report({"hotkey", "ctrl+alt+f5"}).at("normal_form"), "CTRL+ALT+F5");
  EXPECT_TRUE(Report({"hotkey", "CTRL+F5"}, 1).contains("rule"));
  Report({"delete-item", "Acme", "Draw 2"});
  Report({"delete-group", "Acme"});
  EXPECT_NE(Report({"help", "tree"}).at("text").get<std::string>().find("usage: tavlek"), std::string::npos);
  Report({"help"});

  host_.SetEnvironment("HOME", host_.root());  // no prefix of the user's own
  const json listed = Report({"prefixes"});
  ASSERT_EQ(listed.at("prefixes").size(), 1u) << listed;
  ExpectDocumented(listed.at("prefixes").at(0), {"prefixes prefixes"});
  std::filesystem::create_directories(host_.data_home() + "/applications/wine/Programs");
  host_.WriteFile("xdg-data/applications/wine/Programs/gone.desktop",
                  "[Desktop Entry]\nExec=env WINEPREFIX=/nonexistent/prefix wine C:\\\\x.lnk\n");
  const json pruned = Report({"menu", "prune", "--dry-run"});
  ASSERT_EQ(pruned.at("prefixes").size(), 1u) << pruned;
  ExpectDocumented(pruned.at("prefixes").at(0), {"menu prefixes"});
  const ProgramRun all =
      host_.RunPlain({"--json", "menu", "sync", "--all"}, {"", 60, {"WINEPREFIX=" + host_.prefix()}});
  ASSERT_EQ(all.status, 0) << all.err;
  const json every = json::parse(all.out);
  ExpectDocumented(every, {"Every report", "menu"});
  ASSERT_EQ(every.at("runs").size(), 1u) << every;
  ExpectDocumented(every.at("runs").at(0), {"menu runs"});
  ExpectDocumented(every.at("runs").at(0).at("report"), {"Every report", "menu"});
}

TEST_F(HostJson, RunAndUninstallReportTheTotalsOfTheirText) {
  const std::string log = host_.WriteFile("install.log", "");
  const std::string script = TAVLEK_EXAMPLES_DIR "/acme-studio.tavlek";
  const json run = Report({"--log", log, "run", script});
  for (const json& command : run.at("commands")) ExpectDocumented(command, {"run commands"});
  EXPECT_EQ(run.at("ran"), run.at("commands").size());
  const std::string totals = std::to_string(run.at("groups_created").get<int>()) + " group(s) created, " +
                             std::to_string(run.at("items_added").get<int>()) + " item(s) added, " +
                             std::to_string(run.at("items_replaced").get<int>()) + " replaced";
  EXPECT_EQ(totals, "4 group(s) created, 10 item(s) added, 1 replaced");
  EXPECT_EQ(run.at("message"), "ran 13 command(s) from " + script + ": " + totals);

  const json uninstall = Report({"uninstall", log});
  EXPECT_EQ(uninstall.at("failures"), 0);
  // Each item and group, and the folders made on the way (the Programs folder's too).
  EXPECT_EQ(uninstall.at("actions").size(), uninstall.at("removed").get<std::size_t>());
  EXPECT_EQ(uninstall.at("message"), "uninstalled " + log + ": " + std::to_string(uninstall.at("removed").get<int>()) +
                                         " removed, 0 could not be removed");
}

TEST_F(HostJson, FailuresAreReportsWithTheReason) {
  EXPECT_TRUE(Report({"delete-item", "Acme", "Gone"}, 1).at("error").get<std::string>().find("there is no") !=
              std::string::npos);
  const std::string broken = host_.WriteFile("broken.tavlek", "create-group A\nadd-item A\n");
  const json run = Report({"run", broken}, 2);
  EXPECT_EQ(run.at("line"), 2);
  const json failed = Report({"run", host_.WriteFile("failing.tavlek", "create-group A\ndelete-item A Gone\n")}, 1);
  EXPECT_EQ(failed.at("line"), 2);
  EXPECT_EQ(failed.at("ran"), 2);
  EXPECT_EQ(failed.at("commands").at(1).at("ok"), false);
  Report({"uninstall", host_.WriteFile("none.log", "") + ".missing"}, 3);
  Report({"--library", "/nonexistent/libtavlek.so", "groups"}, 3);
}

TEST_F(HostJson, UsageErrorsAndTheVersionHaveTheirOwnTables) {
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--json", "frob"}, {"--json", "add-item", "A"}, {"--json", "--bogus"}}) {
    const ProgramRun run = host_.Run(arguments);
    EXPECT_EQ(run.status, 2);
    ExpectDocumented(json::parse(run.out), {"Usage errors"});
  }
  ExpectDocumented(json::parse(host_.RunPlain({"--json", "--version"}).out), {"--version"});
}

}  // namespace
}  // namespace tavlek::cli
