// Every command's --json report, parsed, against the tables of docs/json.md:
// each member documented with its type, each member the page calls "always"
// there; failures too; and run's totals the same as its text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "cli/help_text.h"
#include "command/command.h"
#include "host_program.h"

namespace tavlek::cli {
namespace {

using nlohmann::json;
using testing::HostProgram;
using testing::ProgramRun;

// One row of a table: the type as the page spells it, and whether the "present" cell is exactly
// "always". Any other text in that cell makes the member optional.
struct Member {
  std::string type;
  bool always;
};
using Table = std::map<std::string, Member>;

// "## `tree`" or "### `tree` entries" -> "tree" and "tree entries"; each
// "| `member` | type | present | meaning |" row into that heading's table.
std::map<std::string, Table> DocumentedTables() {
  // The path is joined from two literals when compiling. If the page cannot be opened, the loop
  // reads nothing and the tables stay empty, which the tests report as missing tables.
  std::ifstream file(TAVLEK_SOURCE_DIR "/docs/json.md");
  std::map<std::string, Table> tables;
  std::string heading;
  // Only rows whose first cell is a name in backticks match, so a table's title row and its rule
  // of dashes are passed over. The third group gives back its last space to the pattern, so it
  // holds "always" and not "always ".
  const std::regex row(R"(^\| `([a-z_]+)` \| ([a-z]+) \| ([^|]+) \|)");
  for (std::string line; std::getline(file, line);) {
    // Each line that starts with # opens a new heading, and the rows after it belong there until
    // the next one.
    if (line.rfind("#", 0) == 0) {
      heading = std::regex_replace(line, std::regex("^#+ |`"), "");
      continue;
    }
    std::smatch match;
    if (std::regex_search(line, match, row)) tables[heading][match[1]] = {match[2], match[3] == "always"};
  }
  return tables;
}

// A type word not listed here matches no value, so a misspelt type in the page fails the test
// instead of being passed over. A null value matches none of them.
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
    // An ASSERT leaves only this function, not the test that called it; it also needs the function
    // to return void.
    ASSERT_TRUE(object.is_object()) << object;
    // The members allowed and the members required are gathered apart, since an object may be
    // described by several tables at once. Where two tables name the same member, insert() keeps
    // the one from the earlier heading.
    Table known;
    Table always;
    for (std::size_t i = 0; i < headings.size(); ++i) {
      // Checked before the [] below, which would otherwise add an empty table under the missing
      // heading.
      ASSERT_EQ(tables_.count(headings[i]), 1u) << "docs/json.md has no table for " << headings[i];
      const Table& table = tables_[headings[i]];
      known.insert(table.begin(), table.end());
      for (const auto& [name, member] : table) {
        // The default of 99 is above the number of headings any caller passes, so all their tables
        // are required; with 1, the members of the later tables are still known but may be absent.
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
    // A report without events gives an empty array here; whether the member may be absent is for
    // its command's table to say.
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
      // An empty object lets a caller go on without a parse error, but its next at() throws, which
      // ends that test as failed.
      return json::object();
    }
    std::string command;
    for (const std::string& word : arguments) {
      // The first word that is a command decides which table applies: {"--log", log, "run",
      // script} gives "run", and {"help", "tree"} gives "help". Options before the command are
      // skipped as they are no command names.
      if (command.empty() && FindCommand(word) != nullptr) command = word;
    }
    SCOPED_TRACE(command);
    // A failure stops before some of its command's members.
    ExpectDocumented(report, {"Every report", command}, status == 0 ? 2 : 1);
    ExpectEvents(report);
    // The fallbacks 0 and -1 make a missing version or status fail. A missing "ok" falls back to
    // the expected value, so only the tables can demand its presence.
    EXPECT_EQ(report.value("version", 0), 1);
    EXPECT_EQ(report.value("status", -1), status);
    EXPECT_EQ(report.value("ok", status == 0), status == 0);
    EXPECT_EQ(report.contains("error"), status != 0) << report.dump();
    return report;
  }

  // The fixture is built anew for each test, so each reads the page again and has a host of its
  // own.
  std::map<std::string, Table> tables_ = DocumentedTables();
  HostProgram host_;
};

TEST_F(HostJson, EveryCommandHasItsTableAndEveryTableItsCommand) {
  for (const CommandDefinition* definition : VisibleCommands()) {
    EXPECT_EQ(tables_.count(definition->name), 1u) << definition->name;
  }
  for (const auto& [heading, table] : tables_) {
    // "tree entries" belongs to the command "tree". A heading without a space is taken whole,
    // since find() then gives npos.
    const std::string command = heading.substr(0, heading.find(' '));
    const bool general =
        heading == "Every report" || heading == "Events" || heading == "Usage errors" || heading == "--version";
    EXPECT_TRUE(general || FindCommand(command) != nullptr) << "a table for no command: " << heading;
  }
}

TEST_F(HostJson, EachCommandsReportHasTheDocumentedMembers) {
  EXPECT_EQ(Report({"create-group", "Acme\\Tools"}).at("events").size(), 1u);
  // The item is added although its hotkey is refused: the status stays 0 and the refusal shows
  // only as a warning.
  const json added = Report({"add-item", "Acme", "Draw", "C:\\draw.exe", "--hotkey", "CTRL+F5"});
  EXPECT_EQ(added.at("warnings").size(), 1u) << "the refused hotkey";
  EXPECT_EQ(added.at("message"), "added item \"Draw\" to group \"Acme\"");
  Report({"replace-item", "Acme", "Draw", "Draw 2", "C:\\draw2.exe"});
  Report({"show", "Acme"});
  // The group Tools made above is missing on purpose: it lies inside Acme, and only the top level
  // is listed.
  EXPECT_EQ(Report({"groups"}).at("groups"), json::array({"Acme"}));

  const json tree = Report({"tree"});
  const json& acme = tree.at("entries").at(0);
  ExpectDocumented(acme, {"tree entries"});
  ASSERT_EQ(acme.at("kind"), "folder");
  // Acme holds the folder Tools and one link, as the replace turned Draw into "Draw 2". The count
  // also proves that the loop did reach a shortcut's own table.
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
  // An entry whose WINEPREFIX leads nowhere is what prune looks for; without it the list would be
  // empty and its table would go unchecked.
  std::filesystem::create_directories(host_.data_home() + "/applications/wine/Programs");
  host_.WriteFile("xdg-data/applications/wine/Programs/gone.desktop",
                  "[Desktop Entry]\nExec=env WINEPREFIX=/nonexistent/prefix wine C:\\\\x.lnk\n");
  const json pruned = Report({"menu", "prune", "--dry-run"});
  ASSERT_EQ(pruned.at("prefixes").size(), 1u) << pruned;
  ExpectDocumented(pruned.at("prefixes").at(0), {"menu prefixes"});
  // Run directly, as the prefix has to come from the environment here. The report then holds one
  // whole report for each run, which must satisfy the same two tables as the outer one.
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
  // The text is rebuilt from the numbers, then compared with fixed totals and with the message, so
  // neither can drift alone. The totals add up to 15 from 13 commands, so a command can count more
  // than once, such as an item that makes its group.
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

// What is below a folder: each path (a folder's with a final "/") and the
// content of each regular file.
using Tree = std::map<std::string, std::string>;

Tree TreeOf(const std::string& root) {
  namespace fs = std::filesystem;
  Tree tree;
  // The menu's folders may not exist before the first entry is written; that counts as an empty
  // tree, where the iterator would throw.
  if (!fs::exists(root)) return tree;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    // Cuts the root off and keeps the slash after it: for the root /r, /r/a/b becomes /a/b. The
    // root must therefore come without a final slash.
    const std::string path = entry.path().string().substr(root.size());
    // is_directory() follows links, so a link to a folder is recorded as a folder, but the
    // iterator does not go down into it.
    if (entry.is_directory()) {
      tree[path + "/"] = "";
    } else {
      std::ifstream file(entry.path(), std::ios::binary);
      std::ostringstream bytes;
      bytes << file.rdbuf();
      tree[path] = bytes.str();
    }
  }
  return tree;
}

// The paths that are new, gone or hold other bytes in `after`.
struct TreeChange {
  std::set<std::string> added, removed, rewritten;
  std::size_t size() const { return added.size() + removed.size() + rewritten.size(); }
  // Only files, or only what `keep` says.
  TreeChange Where(bool (*keep)(const std::string&)) const {
    TreeChange kept;
    // Each set is filtered into its counterpart, so a kept path stays what it was: added, removed
    // or rewritten.
    for (const auto& [from, to] :
         {std::pair{&added, &kept.added}, {&removed, &kept.removed}, {&rewritten, &kept.rewritten}}) {
      for (const std::string& path : *from) {
        if (keep(path)) to->insert(path);
      }
    }
    return kept;
  }
};

// Compares paths and bytes only, so a file written again with the same content is no change.
// Folders hold no bytes and can only come or go; a file that becomes a folder is one path removed
// and another added, because of the final slash.
TreeChange Compare(const Tree& before, const Tree& after) {
  TreeChange change;
  for (const auto& [path, bytes] : after) {
    const auto was = before.find(path);
    if (was == before.end()) {
      change.added.insert(path);
    } else if (was->second != bytes) {
      change.rewritten.insert(path);
    }
  }
  for (const auto& [path, bytes] : before) {
    if (after.count(path) == 0) change.removed.insert(path);
  }
  return change;
}

bool IsFolder(const std::string& path) {
  return !path.empty() && path.back() == '/';
}
bool IsFile(const std::string& path) {
  return !IsFolder(path);
}
bool IsLink(const std::string& path) {
  return path.size() > 4 && path.compare(path.size() - 4, 4, ".lnk") == 0;
}
bool IsGroupFolder(const std::string& path) {  // below the Programs folder
  // The path must be longer than this one, so the Programs folder itself, which the first run may
  // make on the way, is not counted as a group.
  const std::string programs = "/drive_c/windows/Start Menu/Programs/";
  return IsFolder(path) && path.size() > programs.size() && path.compare(0, programs.size(), programs) == 0;
}

std::set<std::string> Strings(const json& list) {
  // A set drops order and repeats, so lists can be compared with the paths found on disk whatever
  // order the report uses.
  std::set<std::string> strings;
  for (const json& text : list) strings.insert(text.get<std::string>());
  return strings;
}

// The desktop menu's files, from the data and config folders both, as the
// report names them.
class HostJsonCounts : public HostJson {
 protected:
  Tree Menu() const {
    Tree menu;
    for (const std::string& root : {host_.data_home(), host_.config_home()}) {
      for (auto& [path, bytes] : TreeOf(root)) {
        // The full path is the key, as in the reports, where Prefix() keeps paths relative.
        // Folders are left out, so an empty map means no file is left even if bare folders remain.
        if (IsFile(path)) menu[root + path] = bytes;
      }
    }
    return menu;
  }
  Tree Prefix() const { return TreeOf(host_.prefix()); }
};

// Each count and list of a report, against the files that changed on disk.
TEST_F(HostJsonCounts, EveryCountIsWhatChangedOnDisk) {
  // Each later run that passes this log adds to it, so the uninstall near the end takes back all
  // of them together.
  const std::string log = host_.WriteFile("install.log", "");
  Tree prefix = Prefix();
  Tree menu = Menu();
  const json run = Report({"--menu", "--log", log, "run",
                           host_.WriteFile("setup.tavlek",
                                           "create-group Acme\n"
                                           "add-item Acme Draw C:\\draw.exe\n"
                                           "add-item Acme\\Tools Convert C:\\convert.exe\n"
                                           "add-item Acme Notes C:\\notes.exe\n"
                                           "add-item Acme Old C:\\old.exe\n")});
  TreeChange change = Compare(prefix, Prefix());
  EXPECT_EQ(change.Where(&IsGroupFolder).added.size(), run.at("groups_created").get<std::size_t>());
  EXPECT_EQ(change.Where(&IsLink).added.size(), run.at("items_added").get<std::size_t>());
  EXPECT_EQ(run.at("items_replaced"), 0);
  EXPECT_GT(Compare(menu, Menu()).size(), 4u) << "the entries' files";

  prefix = Prefix();
  const json replaced = Report({"--log", log, "run",
                                host_.WriteFile("update.tavlek",
                                                "replace-item Acme Draw Draw C:\\draw2.exe\n"
                                                "replace-item Acme Notes \"Read Me\" C:\\notes.exe\n")});
  change = Compare(prefix, Prefix()).Where(&IsLink);
  // Draw keeps its name, so its link is rewritten; Notes becomes "Read Me", so a link is added: 1
  // + 1 for two replaces. The removed Notes link is left out, or the rename would count twice.
  EXPECT_EQ(change.rewritten.size() + change.added.size(), replaced.at("items_replaced").get<std::size_t>());
  EXPECT_EQ(replaced.at("items_added"), 0);

  // Sync writes Read Me's entry (the rename took Notes' away), rewrites
  // Draw's, and removes Old's, whose link went behind its back.
  ASSERT_TRUE(std::filesystem::remove(host_.DrivePath("windows/Start Menu/Programs/Acme/Old.lnk")));
  menu = Menu();
  const json sync = Report({"menu", "sync"});
  change = Compare(menu, Menu());
  // All three kinds of change must occur, or the comparisons below would leave one of them
  // untested.
  EXPECT_FALSE(change.added.empty() || change.removed.empty() || change.rewritten.empty()) << sync.dump();
  EXPECT_EQ(change.size(), sync.at("changed").get<std::size_t>());
  // The files named by the single actions must together be just those that changed, whichever way
  // they changed.
  std::set<std::string> listed;
  for (const json& action : sync.at("actions")) {
    for (const std::string& file : Strings(action.at("files"))) listed.insert(file);
  }
  std::set<std::string> changed = change.added;
  changed.insert(change.removed.begin(), change.removed.end());
  changed.insert(change.rewritten.begin(), change.rewritten.end());
  EXPECT_EQ(listed, changed);
  EXPECT_EQ(Report({"menu", "sync"}).at("changed"), 0) << "nothing left to do";

  menu = Menu();
  const json deleted = Report({"delete-item", "Acme", "Read Me"});
  EXPECT_EQ(Strings(deleted.at("menu_removed")), Compare(menu, Menu()).removed);
  // Without this, two empty sets would count as equal and the check above would prove nothing.
  EXPECT_FALSE(deleted.at("menu_removed").empty());

  menu = Menu();
  const json renamed = Report({"--log", log, "replace-item", "Acme", "Draw", "Paint", "C:\\paint.exe"});
  EXPECT_EQ(Strings(renamed.at("menu_removed")), Compare(menu, Menu()).removed) << "Draw's entry goes";
  EXPECT_FALSE(renamed.at("menu_removed").empty());

  menu = Menu();
  const json group = Report({"delete-group", "Acme\\Tools"});
  EXPECT_EQ(Strings(group.at("menu_removed")), Compare(menu, Menu()).removed);
  EXPECT_FALSE(group.at("menu_removed").empty());

  // The rename ran without --menu, so Draw's entry went but none came for Paint; this sync writes
  // it.
  menu = Menu();
  const std::size_t paint = Report({"menu", "sync"}).at("changed").get<std::size_t>();
  EXPECT_EQ(paint, Compare(menu, Menu()).size()) << "Paint's entry, its menu file and the folders' files";
  prefix = Prefix();
  menu = Menu();
  const json uninstall = Report({"uninstall", log});
  // Unfiltered, because "removed" counts folders as well as links. Old, "Read Me" and Tools went
  // earlier without the log being told, and that must not count as a failure.
  EXPECT_EQ(Compare(prefix, Prefix()).removed.size(), uninstall.at("removed").get<std::size_t>());
  EXPECT_EQ(uninstall.at("failures"), 0);
  EXPECT_EQ(Strings(uninstall.at("menu_removed")), Compare(menu, Menu()).removed);
  EXPECT_TRUE(Menu().empty()) << "every file went with the last entry";

  ASSERT_EQ(Report({"--menu", "add-item", "Other", "Notes", "C:\\notes.exe"}).at("result"), 1);
  menu = Menu();
  // The dry run has to come first: it must change nothing and still name the same files that the
  // real removal then takes.
  const json would = Report({"menu", "remove", "--dry-run"});
  EXPECT_EQ(Compare(menu, Menu()).size(), 0u);
  const json remove = Report({"menu", "remove"});
  EXPECT_EQ(Strings(remove.at("removed")), Compare(menu, Menu()).removed);
  EXPECT_EQ(Strings(remove.at("removed")), Strings(would.at("removed")));
  EXPECT_TRUE(Menu().empty());
}

TEST_F(HostJson, FailuresAreReportsWithTheReason) {
  EXPECT_TRUE(Report({"delete-item", "Acme", "Gone"}, 1).at("error").get<std::string>().find("there is no") !=
              std::string::npos);
  const std::string broken = host_.WriteFile("broken.tavlek", "create-group A\nadd-item A\n");
  const json run = Report({"run", broken}, 2);
  EXPECT_EQ(run.at("line"), 2);
  // Unlike the broken script above, this one reads well and fails while running: status 1 instead
  // of 2, and "ran" counts the failing command too.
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
    // Report() would demand the "Every report" table and a known command; these have neither, so
    // the output is parsed here.
    const ProgramRun run = host_.Run(arguments);
    EXPECT_EQ(run.status, 2);
    ExpectDocumented(json::parse(run.out), {"Usage errors"});
  }
  ExpectDocumented(json::parse(host_.RunPlain({"--json", "--version"}).out), {"--version"});
}

}  // namespace
}  // namespace tavlek::cli
