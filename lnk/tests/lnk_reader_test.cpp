// Links the native object reads: the files the system's object wrote (each
// fixture's .txt records what was set), and the variants other writers make.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "link_object.h"
#include "lnk/link_info.h"
#include "lnk_test_files.h"
#include "prefix/code_page.h"
#include "scratch_folder.h"

namespace tavlek::testing {
namespace {

// Reads in binary mode so that no byte is translated. A file that cannot be opened gives an empty
// string, which the caller has to check for.
std::string Fixture(const std::string& name) {
  std::ifstream in(std::string(TAVLEK_FIXTURES_DIR) + "/lnk/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Loads each sample through the link object and compares what its getters return with the table.
// The table must also cover the folder, so a new .lnk file without a row here fails the test.
TEST(LinkFixtureTest, EveryFixtureReadsBackWhatWasSetInIt) {
  // Texts in code page 1252; Cyrillic becomes '?' through the ANSI interface,
  // as it does from the system's own object.
  const struct {
    const char* file;
    LinkValues expected;
  } fixtures[] = {
      {"run-full.lnk", {"C:\\APP\\RUN.EXE", "/S /V", "C:\\APP", "C:\\APP\\RUN.EXE", 2, 0x0674, 3, ""}},
      {"with-description.lnk",
       {"C:\\APP\\RUN.EXE", "/S", "C:\\APP", "C:\\APP\\RUN.EXE", 1, 0x0352, 1, "Runs the application"}},
      {"quoted-spaces.lnk",
       {"C:\\PROGRAM FILES\\MY APP\\APP.EXE", " /S", "C:\\PROGRAM FILES\\MY APP", "C:\\PROGRAM FILES\\MY APP\\APP.EXE",
        0, 0x0641, 1, ""}},
      {"no-args.lnk", {"C:\\APP\\RUN.EXE", "", "C:\\APP", "C:\\APP\\RUN.EXE", 0, 0, 7, ""}},
      {"non-ascii-ansi.lnk",
       {"C:\\APP\\CAF\xC9\\MEN\xDC.EXE",
        "-lang=fran\xE7"
        "ais",
        "C:\\APP\\CAF\xC9", "C:\\APP\\CAF\xC9\\MEN\xDC.EXE", 0, 0x0670, 1, ""}},
      {"non-ascii-wide.lnk",
       {"C:\\APP\\???\\????.EXE",
        "/????"
        "=???",
        "C:\\APP\\???", "C:\\APP\\???\\????.EXE", 0, 0x0652, 3, "????"}},
      {"missing-target.lnk",
       {"C:\\NOWHERE\\GHOST.EXE", "-x", "C:\\NOWHERE", "C:\\NOWHERE\\GHOST.EXE", 0, 0x0541, 7, ""}},
  };
  std::size_t samples = 0;
  for (const auto& entry : std::filesystem::directory_iterator(std::string(TAVLEK_FIXTURES_DIR) + "/lnk")) {
    // Counts the .lnk files and passes over the .txt records beside them.
    samples += entry.path().extension() == ".lnk" ? 1 : 0;
  }
  EXPECT_EQ(samples, std::size(fixtures)) << "a sample link without its recorded values here";
  ScratchFolder scratch;
  for (const auto& f : fixtures) {
    SCOPED_TRACE(f.file);
    const std::string bytes = Fixture(f.file);
    // Stops here on a missing sample, before an empty file is written and loaded in its place.
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(scratch.WriteFile(f.file, bytes));
    LinkObject link;
    ASSERT_EQ(link.Load(scratch.WidePath(f.file)), platform::kOk);
    const LinkValues got = link.Get();
    EXPECT_EQ(got, f.expected);  // the show command is the stored value, unlike under Wine
  }
  const auto wide = Read(AsBytes(Fixture("non-ascii-wide.lnk")));
  ASSERT_TRUE(wide.has_value());
  EXPECT_EQ(wide->text(lnk::StringField::kName), u"\u041F\u0443\u0441\u043A");
}

TEST(LinkReaderTest, AnsiStringsAreReadInTheCodePageUpToTheirFirstNul) {
  // Without kIsUnicode the counts are in bytes and the text is in the ANSI code page. The strings
  // must follow in file order; the relative path has no flag, so not even a count is written for
  // it.
  constexpr std::uint32_t flags = lnk::kHasName | lnk::kHasWorkingDir | lnk::kHasArguments | lnk::kHasIconLocation;
  // The arguments need the explicit length 3: built from the bare literal, the std::string would
  // stop at the NUL and the case under test would be lost.
  const Bytes file = Header(flags) + CountedAnsi("Caf\xE9") + CountedAnsi("C:\\APP") +
                     CountedAnsi(std::string("/S\0", 3)) + CountedAnsi("") + Hex("00000000");
  const auto link = Read(file);
  ASSERT_TRUE(link.has_value());
  EXPECT_EQ(link->text(lnk::StringField::kName), u"Caf\u00E9");
  EXPECT_EQ(link->text(lnk::StringField::kWorkingDir), u"C:\\APP");
  EXPECT_EQ(link->text(lnk::StringField::kArguments), u"/S");
  EXPECT_EQ(link->text(lnk::StringField::kIconLocation), u"");
  // The strings do not supply a target: with no link info it stays empty, even though a working
  // directory is set.
  EXPECT_EQ(link->target_path, u"");
  EXPECT_FALSE(link->id_list || link->link_info);
}

TEST(LinkReaderTest, UnicodeStringsReplaceUnpairedSurrogates) {
  // A lone high surrogate, a letter, a valid pair and a lone low surrogate. The two lone ones
  // become U+FFFD each and the pair stays, so five units give five units.
  const Bytes file = Header(lnk::kHasArguments | lnk::kIsUnicode) +
                     CountedUtf16(std::u16string{0xD800, u'a', 0xD83D, 0xDE00, 0xDC00}) + Hex("00000000");
  const auto link = Read(file);
  ASSERT_TRUE(link.has_value());
  EXPECT_EQ(link->text(lnk::StringField::kArguments), (std::u16string{0xFFFD, u'a', 0xD83D, 0xDE00, 0xFFFD}));
}

TEST(LinkReaderTest, TheTargetComesFromLinkInfoInAnyOfItsForms) {
  // The code page cannot hold these letters, so the ANSI copy of the path cannot match; the case
  // passes when the UTF-16 copy is the one read.
  const std::u16string cyrillic = u"C:\\\u0414\u041E\u041C\\RUN.EXE";
  // Local path first, then the volume id, then the suffix: not in field order.
  const Bytes reordered =
      Hex("35000000 1C000000 01000000 23000000 1C000000 00000000 34000000"
          "433A5C41505000"                          // C:\APP at 0x1C
          "11000000 03000000 00000000 10000000 00"  // volume id at 0x23
          "00");                                    // suffix at 0x34
  const Bytes network =
      Hex("4B000000 1C000000 02000000 00000000 00000000 1C000000 3F000000"
          "23000000 02000000 14000000 00000000 00000200"  // network link at 0x1C
          "5C5C5345525645525C534841524500"                // \\SERVER\SHARE
          "4150505C52554E2E45584500");                    // suffix at 0x3F
  // In the hand-made layouts the offsets have to agree with the bytes. The reordered one has its
  // path at 0x1C (7 bytes), volume id at 0x23 (0x11 bytes) and suffix at 0x34 (1 byte), in all
  // 0x35. In the network case the backslash between "SHARE" and "APP" is in neither stored part:
  // the reader puts it in.
  const struct {
    const char* label;
    Bytes link_info;
    std::u16string path;
  } cases[] = {
      {"ANSI local path", lnk::BuildLinkInfo(u"C:\\APP\\RUN.EXE", lnk::kDriveFixed), u"C:\\APP\\RUN.EXE"},
      {"UTF-16 local path preferred", lnk::BuildLinkInfo(cyrillic, lnk::kDriveFixed), cyrillic},
      {"parts out of order", reordered, u"C:\\APP"},
      {"network share and suffix", network, u"\\\\SERVER\\SHARE\\APP\\RUN.EXE"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const auto link = Read(Header(lnk::kHasLinkInfo | lnk::kIsUnicode) + c.link_info + Hex("00000000"));
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->target_path, c.path);
    // The structure is kept as stored, odd part order included, so that a rewrite can carry it
    // over.
    EXPECT_EQ(link->link_info, c.link_info);
  }
}

TEST(LinkReaderTest, ExtraDataIsKeptWhateverItSaysAndEndsAtTheTerminalBlockOrTheEnd) {
  Bytes body = BasicLinkFile();
  body.resize(kBasicTerminal);
  // An unknown signature, a property store block with 4 bytes after its header, and a console
  // block of 0xCC bytes: the reader keeps them without interpreting what they hold.
  const Bytes blocks = Block(0xA0001234, 12) + Block(lnk::kPropertyStoreBlock, 0x0C) + Block(lnk::kConsoleBlock, 0xCC);
  // Three ways to end the blocks: a zero size, a size of 2, which also counts as terminal because
  // it is below 4, and the end of the file right after a whole block.
  const struct {
    const char* label;
    Bytes file;
  } files[] = {
      {"terminated", body + blocks + Hex("00000000")},
      {"bytes after the terminal block", body + blocks + Hex("02000000") + AsBytes("anything at all")},
      {"no terminal block", body + blocks},
  };
  for (const auto& f : files) {
    SCOPED_TRACE(f.label);
    const auto link = Read(f.file);
    ASSERT_TRUE(link.has_value());
    ASSERT_EQ(link->extra_blocks.size(), 3u);
    EXPECT_EQ(link->extra_blocks[0].signature, 0xA0001234u);
    // The kept bytes are the whole block, with its size and signature.
    EXPECT_EQ(link->extra_blocks[2].bytes, Block(lnk::kConsoleBlock, 0xCC));
  }
}

TEST(LinkReaderTest, ZeroCountsAndEmptyStructuresAreLegal) {
  // The list size 2 covers just the terminator, and the name has a count of 0. The file then ends
  // without a terminal block, which is legal too.
  const Bytes file = Header(lnk::kHasIdList | lnk::kHasName | lnk::kIsUnicode) + Hex("0200 0000") + CountedUtf16(u"");
  const auto link = Read(file);
  ASSERT_TRUE(link.has_value());
  // An empty list is still present and holds its terminator, unlike a link without the flag, where
  // `id_list` has no value.
  EXPECT_EQ(link->id_list, Hex("0000"));
  EXPECT_EQ(link->text(lnk::StringField::kName), u"");
}

}  // namespace
}  // namespace tavlek::testing
