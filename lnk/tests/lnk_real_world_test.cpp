// Links that Windows itself wrote (tests/data/lnk-real), each read field by
// field against what fields.tsv records beside it, then rewritten by the
// library's replace: keeping the target, under a new name, and with a new
// target. Each rewrite is read back by our reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "items_fixture.h"
#include "link_object.h"
#include "lnk/format.h"
#include "lnk/id_list.h"
#include "lnk/link_target.h"
#include "lnk/reader.h"
#include "lnk_test_files.h"
#include "prefix/code_page.h"

namespace tavlek::testing {
namespace {

const std::string kRealLinks = std::string(TAVLEK_FIXTURES_DIR) + "/lnk-real";

struct Recorded {
  std::string file;
  std::string raw_target;
  LinkValues values;
};

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, '\t')) fields.push_back(field);
  if (!line.empty() && line.back() == '\t') fields.emplace_back();
  return fields;
}

std::vector<Recorded> RecordedLinks() {
  std::vector<Recorded> links;
  std::ifstream in(kRealLinks + "/fields.tsv", std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> f = Split(line);
    if (f.size() != 10) {
      ADD_FAILURE() << "a record of " << f.size() << " fields: " << line;
      continue;
    }
    links.push_back({f[0],
                     f[2],
                     {f[1], f[3], f[4], f[5], std::stoi(f[6]), static_cast<std::uint16_t>(std::stoi(f[7])),
                      std::stoi(f[8]), f[9]}});
  }
  return links;
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::optional<lnk::LinkData> ReadLinkFile(const std::string& windows_path) {
  const auto bytes = FileBytes(windows_path);
  if (bytes.empty()) return std::nullopt;
  return lnk::ReadLink(bytes.data(), bytes.size());
}

// The blocks a new target leaves: those that do not name the target.
bool NamesTheTarget(const lnk::ExtraBlock& block) {
  switch (block.signature) {
    case lnk::kEnvironmentBlock:
    case lnk::kDarwinBlock:
    case lnk::kTrackerBlock:
    case lnk::kSpecialFolderBlock:
    case lnk::kKnownFolderBlock:
    case lnk::kAlternateIdListBlock: return true;
    default: return false;
  }
}

std::vector<lnk::Bytes> BlockBytes(const lnk::LinkData& link, bool keep_target_blocks) {
  std::vector<lnk::Bytes> blocks;
  for (const lnk::ExtraBlock& block : link.extra_blocks) {
    if (keep_target_blocks || !NamesTheTarget(block)) blocks.push_back(block.bytes);
  }
  return blocks;
}

// The flags that say nothing of the layout, which the writer works out anew.
std::uint32_t MeaningFlags(std::uint32_t flags) {
  return flags & ~lnk::kLayoutFlags;
}

// One writer (mslinks) sets HasExpString without the block: a rewrite drops
// a flag whose block is not there.
std::uint32_t ConsistentFlags(const lnk::LinkData& link) {
  const bool environment = std::any_of(link.extra_blocks.begin(), link.extra_blocks.end(),
                                       [](const lnk::ExtraBlock& b) { return b.signature == lnk::kEnvironmentBlock; });
  return MeaningFlags(link.flags) & (environment ? ~0u : ~(lnk::kHasExpString | lnk::kPreferEnvironmentPath));
}

class RealWorldLinkTest : public ItemsTest {
 protected:
  RealWorldLinkTest() { CreateGroupFolder(); }

  // The link's own arguments as a replace is given them: the target quoted,
  // the arguments right after it, the hotkey kept as loaded.
  static ItemArguments SameAs(const LinkValues& v) {
    ItemArguments a;
    a.command_line = "\"" + v.path + "\"" + v.arguments;
    a.working_directory = v.working_directory;
    a.icon_file = v.icon_file;
    a.icon_index = v.icon_index;
    a.show_command = v.show_command;
    return a;
  }

  bool Place(const Recorded& r) {
    const std::string bytes = FileText(kRealLinks + "/" + r.file);
    std::ofstream out(HostPath(LinkPath(r.file)), std::ios::binary | std::ios::trunc);
    out << bytes;
    return !bytes.empty() && static_cast<bool>(out);
  }

  static std::string Item(const std::string& file) { return file.substr(0, file.size() - 4); }
};

TEST_F(RealWorldLinkTest, EveryLinkReadsAsRecorded) {
  const std::vector<Recorded> links = RecordedLinks();
  std::size_t files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(kRealLinks)) {
    files += entry.path().extension() == ".lnk" ? 1 : 0;
  }
  EXPECT_EQ(links.size(), files) << "a link without its record, or a record without its link";
  for (const Recorded& r : links) {
    SCOPED_TRACE(r.file);
    ASSERT_TRUE(Place(r));
    LinkObject link;
    ASSERT_EQ(link.Load(scratch.WidePath("Games\\" + r.file)), platform::kOk);
    const LinkValues got = link.Get();
    EXPECT_EQ(got, r.values);
    char raw[1024] = "";
    link->GetPath(raw, sizeof raw, platform::kRawPath);
    EXPECT_EQ(raw, r.raw_target);
  }
}

// Set back to what it read, a link stays what it was: every structure and
// block byte for byte, every string as stored (characters the code page
// lacks included), the flags that mean something. Then the same under a new
// name: the old file goes, the new one holds the same bytes.
TEST_F(RealWorldLinkTest, AReplaceThatKeepsTheTargetKeepsEveryPartAndARenameMovesIt) {
  for (const Recorded& r : RecordedLinks()) {
    SCOPED_TRACE(r.file);
    ASSERT_TRUE(Place(r));
    const auto before = ReadLinkFile(LinkPath(r.file));
    ASSERT_TRUE(before.has_value());
    ASSERT_EQ(Replace(Item(r.file), Item(r.file), SameAs(r.values)), 1);
    const auto after = ReadLinkFile(LinkPath(r.file));
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(after->id_list, before->id_list);
    EXPECT_EQ(after->link_info, before->link_info);
    EXPECT_EQ(after->strings, before->strings);
    EXPECT_EQ(BlockBytes(*after, true), BlockBytes(*before, true));
    EXPECT_EQ(MeaningFlags(after->flags), ConsistentFlags(*before));
    EXPECT_EQ(after->file_attributes, before->file_attributes);
    EXPECT_EQ(after->write_time, before->write_time);
    EXPECT_EQ(after->hotkey, before->hotkey);
    EXPECT_EQ(after->show_command, before->show_command);
    EXPECT_EQ(after->icon_index, before->icon_index);

    const std::vector<unsigned char> kept = FileBytes(LinkPath(r.file));
    const std::string renamed = "Renamed " + r.file;
    ASSERT_EQ(Replace(Item(r.file), Item(renamed), SameAs(r.values)), 1);
    EXPECT_FALSE(IsFile(LinkPath(r.file)));
    EXPECT_EQ(FileBytes(LinkPath(renamed)), kept);
  }
}

// A new target: ID list and link info built anew, the parts that named the
// old target gone, everything else kept as it was.
TEST_F(RealWorldLinkTest, ANewTargetDropsWhatNamedTheOldOneAndKeepsTheRest) {
  for (const Recorded& r : RecordedLinks()) {
    SCOPED_TRACE(r.file);
    ASSERT_TRUE(Place(r));
    const auto before = ReadLinkFile(LinkPath(r.file));
    ASSERT_TRUE(before.has_value());
    ItemArguments a = SameAs(r.values);
    a.command_line = "C:\\NEW\\TOOL.EXE /new";
    ASSERT_EQ(Replace(Item(r.file), Item(r.file), a), 1);
    const auto after = ReadLinkFile(LinkPath(r.file));
    ASSERT_TRUE(after.has_value());
    EXPECT_EQ(lnk::TargetOf(*after), u"C:\\NEW\\TOOL.EXE");
    EXPECT_EQ(after->text(lnk::StringField::kArguments), u"/new");
    EXPECT_TRUE(after->id_list && after->link_info);
    EXPECT_TRUE(after->text(lnk::StringField::kRelativePath).empty());
    EXPECT_EQ(after->text(lnk::StringField::kName), before->text(lnk::StringField::kName));
    EXPECT_EQ(after->text(lnk::StringField::kIconLocation), before->text(lnk::StringField::kIconLocation));
    EXPECT_EQ(BlockBytes(*after, false), BlockBytes(*before, false));
    constexpr std::uint32_t kTargetFlags =
        lnk::kHasExpString | lnk::kPreferEnvironmentPath | lnk::kHasDarwinId | lnk::kForceNoLinkInfo;
    EXPECT_EQ(after->flags & kTargetFlags, 0u);
    EXPECT_EQ(MeaningFlags(after->flags) | kTargetFlags, MeaningFlags(before->flags) | kTargetFlags);
    EXPECT_EQ(after->file_attributes, 0u);
  }
}

// A replace that is refused (here: arguments with bytes that name no
// character of code page 932) leaves the group as it was: the old link byte
// for byte under its old name, nothing under the new one.
TEST_F(RealWorldLinkTest, ARefusedReplaceLeavesTheGroupAsItWas) {
  struct CodePage932 {
    CodePage932() { prefix::testing::SetActiveCodePage(prefix::CodePage::kShiftJis932); }
    ~CodePage932() { prefix::testing::SetActiveCodePage(saved); }
    prefix::CodePage saved = prefix::ActiveCodePage();
  } code_page;
  for (const Recorded& r : RecordedLinks()) {
    SCOPED_TRACE(r.file);
    ASSERT_TRUE(Place(r));
    const std::vector<unsigned char> before = FileBytes(LinkPath(r.file));
    ItemArguments a;
    a.command_line = "C:\\APP\\RUN.EXE /x \x81\x20";
    EXPECT_EQ(Replace(Item(r.file), "Renamed", a), 0);
    EXPECT_EQ(FileBytes(LinkPath(r.file)), before);
    EXPECT_FALSE(IsFile(LinkPath("Renamed.lnk")));
    EXPECT_EQ(Replace(Item(r.file), Item(r.file), a), 0);
    EXPECT_EQ(FileBytes(LinkPath(r.file)), before);
  }
}

// Where a link names its target both ways, the ID list read as a drive path
// says what the link info says: the check on the ID list reader that the
// links naming their target only so cannot give.
TEST(RealWorldIdListTest, AnIdListReadsAsTheLinkInfoPathBesideIt) {
  int compared = 0;
  for (const Recorded& r : RecordedLinks()) {
    const std::string text = FileText(kRealLinks + "/" + r.file);
    const auto link = lnk::ReadLink(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    ASSERT_TRUE(link.has_value()) << r.file;
    if (!link->id_list || link->target_path.empty() || link->target_path[0] == u'\\') continue;
    const auto path = lnk::IdListPath(*link->id_list);
    if (!path) continue;  // a shell folder or another namespace on the way
    SCOPED_TRACE(r.file);
    ++compared;
    EXPECT_EQ(prefix::Utf16ToUtf8(*path), prefix::Utf16ToUtf8(link->target_path));
  }
  EXPECT_GT(compared, 0);
}

// Cut anywhere, a link is refused without a byte read past the cut (the
// sanitizer build would see one), or, cut between two extra blocks, read as
// the same link with the blocks before the cut.
TEST(RealWorldLinkCutTest, ACutLinkIsRefusedOrReadsAsTheSameLinkUpToTheCut) {
  for (const Recorded& r : RecordedLinks()) {
    SCOPED_TRACE(r.file);
    const std::string text = FileText(kRealLinks + "/" + r.file);
    const Bytes whole(text.begin(), text.end());
    const auto full = lnk::ReadLink(whole.data(), whole.size());
    ASSERT_TRUE(full.has_value());
    for (std::size_t size = 0; size < whole.size(); ++size) {
      const std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
      const auto read = lnk::ReadLink(cut.data(), cut.size());
      if (!read) continue;
      SCOPED_TRACE(size);
      EXPECT_EQ(read->strings, full->strings);
      EXPECT_EQ(read->link_info, full->link_info);
      EXPECT_EQ(read->id_list, full->id_list);
      ASSERT_LE(read->extra_blocks.size(), full->extra_blocks.size());
      EXPECT_TRUE(std::equal(read->extra_blocks.begin(), read->extra_blocks.end(), full->extra_blocks.begin()));
    }
  }
}

}  // namespace
}  // namespace tavlek::testing
