// Load, change fields, save: what a replace does. What the change does not
// touch is carried over byte for byte; what still names the old target or
// icon goes with it.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <vector>

#include "link_object.h"
#include "lnk/format.h"
#include "lnk/id_list.h"
#include "lnk/link_info.h"
#include "lnk/writer.h"
#include "lnk_test_files.h"
#include "prefix/code_page.h"
#include "scratch_folder.h"

namespace tavlek::testing {
namespace {

constexpr std::uint32_t kRunAsUser = 0x2000;
constexpr std::uint32_t kAllBlocks[] = {lnk::kEnvironmentBlock,
                                        lnk::kDarwinBlock,
                                        lnk::kTrackerBlock,
                                        lnk::kSpecialFolderBlock,
                                        lnk::kKnownFolderBlock,
                                        lnk::kAlternateIdListBlock,
                                        lnk::kIconEnvironmentBlock,
                                        lnk::kConsoleBlock,
                                        lnk::kShimBlock,
                                        lnk::kPropertyStoreBlock,
                                        0xA0001234};

std::uint32_t BlockSize(std::uint32_t signature) {
  switch (signature) {
    case lnk::kEnvironmentBlock:
    case lnk::kDarwinBlock:
    case lnk::kIconEnvironmentBlock: return 0x314;
    case lnk::kTrackerBlock: return 0x60;
    case lnk::kSpecialFolderBlock: return 0x10;
    case lnk::kKnownFolderBlock: return 0x1C;
    case lnk::kConsoleBlock: return 0xCC;
    case lnk::kShimBlock: return 0x90;
    default: return 0x0C;
  }
}

// The basic link with a description, a relative path, every kind of block
// and the flags that go with them.
Bytes RichLink() {
  const Bytes basic = BasicLinkFile();
  constexpr std::uint32_t flags = 0xF3 | lnk::kHasName | lnk::kHasRelativePath | lnk::kHasExpString |
                                  lnk::kHasDarwinId | lnk::kHasExpIcon | lnk::kForceNoLinkInfo | kRunAsUser;
  Bytes file(basic.begin(), basic.begin() + kBasicStrings);
  Put32(file, lnk::kFlagsOffset, flags);
  file = file + CountedUtf16(u"Kept description") + CountedUtf16(u".\\RUN.EXE") +
         Bytes(basic.begin() + kBasicStrings, basic.begin() + kBasicTerminal);
  for (std::uint32_t signature : kAllBlocks) file = file + Block(signature, BlockSize(signature));
  return file + Hex("00000000");
}

std::vector<std::uint32_t> Signatures(const lnk::LinkData& link) {
  std::vector<std::uint32_t> signatures;
  for (const auto& block : link.extra_blocks) signatures.push_back(block.signature);
  return signatures;
}

class LinkRewriteTest : public ::testing::Test {
 protected:
  LinkRewriteTest() { scratch.WriteFile("item.lnk", AsString(RichLink())); }

  // Loads item.lnk, lets `change` work on it, saves it and reads it back.
  template <typename Change>
  lnk::LinkData Rewrite(Change change, Bytes* file = nullptr) {
    LinkObject link;
    EXPECT_EQ(link.Load(scratch.WidePath("item.lnk")), platform::kOk);
    change(link);
    EXPECT_EQ(link.Save(scratch.WidePath("item.lnk")), platform::kOk);
    const Bytes saved = AsBytes(scratch.ReadFile("item.lnk").value_or(""));
    if (file != nullptr) *file = saved;
    auto read = Read(saved);
    EXPECT_TRUE(read.has_value());
    if (!read) return lnk::LinkData();
    return std::move(*read);
  }

  ScratchFolder scratch;
};

TEST_F(LinkRewriteTest, LoadAndSaveGiveBackTheSameBytes) {
  Bytes file;
  Rewrite([](LinkObject&) {}, &file);
  EXPECT_EQ(file, RichLink());
}

TEST_F(LinkRewriteTest, SettingTheSameTargetAndIconKeepsEverything) {
  Bytes file;
  const auto link = Rewrite(
      [](LinkObject& link) {
        link.Set({"C:\\APP\\RUN.EXE", "/NEW", "C:\\APP", "C:\\APP\\RUN.EXE", 5, 0, 1, ""});
      },
      &file);
  const auto original = Read(RichLink());
  ASSERT_TRUE(original.has_value());
  // Only what was set differs; every kept part (flags, ID list, link info,
  // relative path, description, each block) stays byte for byte.
  lnk::LinkData expected = *original;
  expected.text(lnk::StringField::kArguments) = u"/NEW";
  expected.icon_index = 5;
  expected.show_command = 1;
  EXPECT_EQ(link, expected);
  EXPECT_EQ(link.hotkey, 0x0674);  // not set, so as loaded
}

TEST_F(LinkRewriteTest, ANewTargetDropsWhatNamesTheOldOne) {
  const auto link = Rewrite([](LinkObject& link) {
    link.Set({"C:\\OTHER\\NEW.EXE", "/S /V", "C:\\APP", "C:\\APP\\RUN.EXE", 2, 0, 3, ""});
  });
  EXPECT_EQ(link.target_path, u"C:\\OTHER\\NEW.EXE");
  EXPECT_EQ(link.text(lnk::StringField::kRelativePath), u"");
  EXPECT_EQ(link.text(lnk::StringField::kName), u"Kept description");
  EXPECT_EQ(link.flags & (lnk::kHasExpString | lnk::kHasDarwinId | lnk::kForceNoLinkInfo | lnk::kHasRelativePath), 0u);
  EXPECT_EQ(link.flags & (kRunAsUser | lnk::kHasExpIcon | lnk::kHasName),
            kRunAsUser | lnk::kHasExpIcon | lnk::kHasName);
  EXPECT_EQ(Signatures(link), (std::vector<std::uint32_t>{lnk::kIconEnvironmentBlock, lnk::kConsoleBlock,
                                                          lnk::kShimBlock, lnk::kPropertyStoreBlock, 0xA0001234}));
}

TEST_F(LinkRewriteTest, ANewIconFileDropsTheIconEnvironmentBlock) {
  const auto link = Rewrite([](LinkObject& link) { link->SetIconLocation("C:\\APP\\OTHER.ICO", 2); });
  EXPECT_EQ(link.flags & lnk::kHasExpIcon, 0u);
  EXPECT_EQ(link.flags & lnk::kHasExpString, lnk::kHasExpString);
  const auto signatures = Signatures(link);
  EXPECT_EQ(std::count(signatures.begin(), signatures.end(), lnk::kIconEnvironmentBlock), 0);
  EXPECT_EQ(signatures.size(), std::size(kAllBlocks) - 1);
}

// A link the system object wrote: its own ID list and link info stay when
// the target does, and its strings lose the NUL it counted into them.
TEST_F(LinkRewriteTest, ASystemWrittenLinkKeepsItsIdListAndLinkInfo) {
  std::ifstream in(std::string(TAVLEK_FIXTURES_DIR) + "/lnk/with-description.lnk", std::ios::binary);
  const std::string fixture((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_TRUE(scratch.WriteFile("item.lnk", fixture));
  const auto link = Rewrite([](LinkObject& link) {
    link.Set({"C:\\APP\\RUN.EXE", "/S", "C:\\APP", "C:\\APP\\RUN.EXE", 1, 0, 1, ""});
  });
  const auto original = Read(AsBytes(fixture));
  ASSERT_TRUE(original.has_value());
  EXPECT_EQ(link.id_list, original->id_list);
  EXPECT_EQ(link.link_info, original->link_info);
  EXPECT_EQ(link.text(lnk::StringField::kName), u"Runs the application");
  EXPECT_EQ(link.hotkey, 0x0352);
}

}  // namespace
}  // namespace tavlek::testing

namespace tavlek::testing {
namespace {

// A link whose every text holds characters code page 1252 lacks: the
// getters give them as '?'.
Bytes CyrillicLink() {
  const std::u16string target = u"C:\\\u041F\u0440\u043E\u0433\\\u041F\u0443\u0441\u043A.exe";
  lnk::LinkData link;
  lnk::Retarget(link, target, lnk::BuildIdList(target, false), lnk::BuildLinkInfo(target, lnk::kDriveFixed));
  link.text(lnk::StringField::kName) = u"\u041E\u043F\u0438\u0441\u0430\u043D\u0438\u0435";
  link.text(lnk::StringField::kWorkingDir) = u"C:\\\u041F\u0440\u043E\u0433";
  link.text(lnk::StringField::kArguments) = u"/\u044F\u0437\u044B\u043A";
  link.text(lnk::StringField::kIconLocation) = target;
  link.flags |= lnk::kHasExpIcon;
  link.extra_blocks.push_back({lnk::kIconEnvironmentBlock, Block(lnk::kIconEnvironmentBlock, 0x314)});
  return *lnk::WriteLink(link);
}

TEST(LinkCodePageTest, WhatAGetterGaveIsSetBackWithoutLosingACharacter) {
  ScratchFolder scratch;
  ASSERT_TRUE(scratch.WriteFile("item.lnk", AsString(CyrillicLink())));
  LinkObject link;
  ASSERT_EQ(link.Load(scratch.WidePath("item.lnk")), platform::kOk);
  const LinkValues read = link.Get();
  EXPECT_EQ(read.path, "C:\\????\\????.exe");
  link.Set(read);
  ASSERT_EQ(link.Save(scratch.WidePath("item.lnk")), platform::kOk);
  EXPECT_EQ(Read(AsBytes(*scratch.ReadFile("item.lnk"))), Read(CyrillicLink()));
}

TEST(LinkCodePageTest, ANewValueTheCodePageCannotHoldIsRefusedAndNothingIsSaved) {
  ScratchFolder scratch;
  const Bytes file = CyrillicLink();  // made under 1252
  ASSERT_TRUE(scratch.WriteFile("item.lnk", AsString(file)));
  struct CodePage932 {
    CodePage932() { prefix::testing::SetActiveCodePage(prefix::CodePage::kShiftJis932); }
    ~CodePage932() { prefix::testing::SetActiveCodePage(saved); }
    prefix::CodePage saved = prefix::ActiveCodePage();
  } code_page;
  LinkObject link;
  ASSERT_EQ(link.Load(scratch.WidePath("item.lnk")), platform::kOk);
  // 0x81 0x20 is a lead byte before a byte no character has as its second.
  EXPECT_EQ(link->SetArguments("/x \x81\x20y"), platform::kInvalidArgument);
  EXPECT_EQ(link->SetDescription("\xA0\x81\x7F"), platform::kInvalidArgument);
  EXPECT_EQ(link->SetPath("C:\\\x81\x20.exe"), platform::kInvalidArgument);
  EXPECT_EQ(link->SetIconLocation("C:\\\x81\x20.ico", 0), platform::kInvalidArgument);
  EXPECT_EQ(link.Save(scratch.WidePath("item.lnk")), platform::kInvalidArgument);
  EXPECT_EQ(AsBytes(*scratch.ReadFile("item.lnk")), file);
  // A '?' the caller means is a character like any other.
  EXPECT_EQ(link->SetArguments("/what?"), platform::kOk);
  EXPECT_EQ(link->SetDescription("Why?"), platform::kOk);
  EXPECT_EQ(link->SetPath("C:\\\x8C\x9F\\RUN.EXE"), platform::kFalse);  // a real character, a missing file
  EXPECT_EQ(link->SetIconLocation("C:\\APP\\RUN.EXE", 0), platform::kOk);
  EXPECT_EQ(link.Save(scratch.WidePath("item.lnk")), platform::kOk);
}

}  // namespace
}  // namespace tavlek::testing
