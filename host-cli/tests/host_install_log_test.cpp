// The install log's records: written one a line, read back the same.
#include <gtest/gtest.h>

#include <string>

#include "cli/install_log.h"

namespace tavlek::cli {
namespace {

// The fields hold what could break a line-based format: the percent sign that starts an escape,
// the tab that separates fields, a line feed, an empty last field and bytes outside ASCII.
TEST(InstallLog, RecordsSurviveTheirTextWithAwkwardCharacters) {
  const std::vector<LogRecord> records = {
      {LogKind::kProgramsFolder, {"C:\\windows\\Start Menu\\Programs\\"}},
      {LogKind::kFolderMade, {"C:\\windows\\Start Menu\\Programs\\100% Acme"}},
      {LogKind::kGroupCreated, {"100% Acme"}},
      {LogKind::kItemAdded, {"100% Acme", "Tab\there"}},
      {LogKind::kItemReplaced, {"100% Acme", "Old", "New\nline"}},
      {LogKind::kItemReplaced, {"G", "Old", ""}},
      {LogKind::kPrefix, {"/home/zo\xC3\xAB/.wine\tx"}},  // a Linux path, UTF-8 as it is
      {LogKind::kMakingFolder, {"C:\\Apps"}},
      {LogKind::kCreatingGroup, {"Acme", kWasMissing}},
      {LogKind::kAddingItem, {"Acme", "Draw", kWasThere}},
      {LogKind::kReplacingItem, {"Acme", "Draw", "Draw 2", kWasMissing}},
      {LogKind::kGroupNotCreated, {"Acme"}},
      {LogKind::kItemNotAdded, {"Acme", "Draw"}},
      {LogKind::kItemNotReplaced, {"Acme", "Draw", "Draw 2"}},
  };
  // The heading must add no record, and the carriage return before each line feed must not end up
  // in the last field.
  std::string text = "# heading\n";
  for (const LogRecord& record : records) text += FormatLogRecord(record) + "\r\n";
  // Pins the written form, which the round trip alone would not: any reversible escape would pass
  // that.
  EXPECT_NE(text.find("100%25 Acme\tTab%09here"), std::string::npos) << text;
  std::string error;
  const auto parsed = ParseInstallLog(text, &error);
  ASSERT_TRUE(parsed) << error;
  ASSERT_EQ(parsed->size(), records.size());
  for (std::size_t i = 0; i < records.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ((*parsed)[i].kind, records[i].kind);
    EXPECT_EQ((*parsed)[i].fields, records[i].fields);
  }
}

TEST(InstallLog, ALineThatIsNoRecordIsNamed) {
  const struct {
    std::string text;
    std::string error;
  } cases[] = {
      {"group-created\tA\nitem-added\tA\n", "2: item-added takes 2 field(s)"},
      {"\n# c\nfolder-gone\tC:\\x\n", "3: unknown record \"folder-gone\""},
      {"group-created\tA%2\n", "1: a bad %XX escape"},
      {"group-created\tA%zz\n", "1: a bad %XX escape"},
      {"adding-item\tA\tB\tmaybe\n", "1: adding-item ends in \"new\" or \"existing\""},
      {"group-created\tA\nprefix\n", "2: prefix takes 1 field(s)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string error;
    EXPECT_FALSE(ParseInstallLog(c.text, &error));
    EXPECT_EQ(error, c.error);
  }
}

// The cut line has both fields that item-added takes and would pass as an item named "Dra". Only
// the missing line end tells it from a whole record, and it is dropped without an error.
TEST(InstallLog, ALastLineWithoutItsLineEndIsACutRecordAndLeftOut) {
  std::string error;
  const auto parsed = ParseInstallLog("group-created\tA\nitem-added\tA\tDra", &error);
  ASSERT_TRUE(parsed) << error;
  ASSERT_EQ(parsed->size(), 1u);
  EXPECT_EQ((*parsed)[0].kind, LogKind::kGroupCreated);
}

}  // namespace
}  // namespace tavlek::cli
