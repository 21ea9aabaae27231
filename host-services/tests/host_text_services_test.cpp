// The text slots of the host table, called through the table as the library
// calls them, on buffers of exactly the sizes tavlek.h gives, with guard bytes
// behind them that must stay untouched.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host-services/host_table.h"

namespace tavlek::cli {
namespace {

// Fills the whole buffer before a test, so one stray byte written past the capacity shows up,
// unless it happens to equal this value.
constexpr char kGuard = '\x5A';
constexpr std::size_t kGuardBytes = 32;

// A buffer that claims capacity bytes and really has 32 more behind them. A slot that writes
// slightly too far changes a guard byte instead of foreign memory, and GuardIntact reports it.
class GuardedBuffer {
 public:
  // The text and its closing zero must fit into capacity; a longer one would overwrite the guard
  // itself. Bytes after the text keep the guard value, so leftover zeros cannot stand in for a
  // terminator the slot forgot.
  GuardedBuffer(std::size_t capacity, const std::string& text)
      : bytes_(capacity + kGuardBytes, kGuard), capacity_(capacity) {
    std::memcpy(bytes_.data(), text.c_str(), text.size() + 1);
  }
  char* data() { return bytes_.data(); }
  std::string text() const { return bytes_.data(); }
  bool GuardIntact() const {
    for (std::size_t i = capacity_; i < bytes_.size(); ++i) {
      if (bytes_[i] != kGuard) return false;
    }
    return true;
  }

 private:
  std::vector<char> bytes_;
  std::size_t capacity_;
};

// One row for a slot that takes a text: what goes in, what the buffer must hold afterwards, and
// the slot's return value, 1 for done and 0 for refused.
struct TextCase {
  std::string input;
  std::string expected;
  std::int32_t result;
};

const TavlekHostServices& Table() {
  static const TavlekHostServices table = MakeHostTable();
  return table;
}

std::string Repeat(char c, std::size_t count) {
  return std::string(count, c);
}

TEST(HostTextServices, JoinPathPutsOneBackslashBetweenAndRefusesWhatWouldNotFit) {
  // The longest path accepted has 3 + 200 + 1 + 59 = 263 characters, and the closing zero makes it
  // 264 bytes; one more b is refused. A refusal empties the output, so the earlier text cannot be
  // taken for a result.
  const struct {
    std::string folder, item, expected;
    std::int32_t result;
  } cases[] = {
      {"C:\\Start\\", "Notepad", "C:\\Start\\Notepad", 1},
      {"C:\\Start", "Notepad", "C:\\Start\\Notepad", 1},
      {"", "Notepad", "Notepad", 1},
      {"C:\\" + Repeat('a', 200) + "\\", Repeat('b', 59), "C:\\" + Repeat('a', 200) + "\\" + Repeat('b', 59), 1},
      {"C:\\" + Repeat('a', 200) + "\\", Repeat('b', 60), "", 0},  // 264 characters
      {"C:\\" + Repeat('a', 300), "x", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder + " + " + c.item);
    GuardedBuffer link(TAVLEK_PATH_BUFFER, "previous");
    EXPECT_EQ(Table().JoinPath(link.data(), c.folder.c_str(), c.item.c_str()), c.result);
    EXPECT_EQ(link.text(), c.expected);
    EXPECT_TRUE(link.GuardIntact());
  }
}

TEST(HostTextServices, InPlaceEditsStayInsideTheirBuffer) {
  using Edit = std::int32_t (*)(char*);
  // The lambdas capture nothing, as Table() is a function, and so convert to the plain Edit
  // pointer; this one also fixes the slot's second argument at 1.
  const Edit set_backslash = [](char* path) { return Table().SetTrailingBackslash(path, 1); };
  const Edit quote = [](char* path) { return Table().CommandLineForm(path); };
  const Edit remove_backslash = [](char* path) { return Table().RemoveTrailingBackslash(path); };
  const Edit normalize = [](char* command) { return Table().NormalizeCommandText(command); };
  const std::string almost_full = "C:\\" + Repeat('p', 259);  // 262 characters: room for one more
  const std::string full = "C:\\" + Repeat('p', 260);         // 263 characters: no room
  const struct {
    const char* slot;
    Edit edit;
    TextCase c;
  } cases[] = {
      {"SetTrailingBackslash", set_backslash, {"C:\\Games", "C:\\Games\\", 1}},
      {"SetTrailingBackslash", set_backslash, {"C:\\Games\\", "C:\\Games\\", 1}},
      {"SetTrailingBackslash", set_backslash, {"", "\\", 1}},
      {"SetTrailingBackslash", set_backslash, {almost_full, almost_full + "\\", 1}},
      {"SetTrailingBackslash", set_backslash, {full, full, 0}},
      {"CommandLineForm", quote, {"C:\\Program Files\\Acme", "\"C:\\Program Files\\Acme\"", 1}},
      {"CommandLineForm", quote, {"C:\\Acme\tTools", "\"C:\\Acme\tTools\"", 1}},
      {"CommandLineForm", quote, {"C:\\Acme", "C:\\Acme", 1}},
      {"CommandLineForm", quote, {"\"C:\\Program Files\"", "\"C:\\Program Files\"", 1}},
      // 262 characters and two quotes would not fit
      {"CommandLineForm", quote, {"C:\\ " + Repeat('q', 258), "C:\\ " + Repeat('q', 258), 0}},
      {"RemoveTrailingBackslash", remove_backslash, {"C:\\Games\\", "C:\\Games", 1}},
      {"RemoveTrailingBackslash", remove_backslash, {"C:\\Games", "C:\\Games", 1}},
      {"RemoveTrailingBackslash", remove_backslash, {"C:\\", "C:\\", 1}},
      {"RemoveTrailingBackslash", remove_backslash, {"\\", "\\", 1}},
      {"RemoveTrailingBackslash", remove_backslash, {"", "", 1}},
      {"NormalizeCommandText", normalize, {"  C:\\APP\\RUN.EXE /S \t", "C:\\APP\\RUN.EXE /S", 1}},
      {"NormalizeCommandText", normalize, {"C:\\Program Files\\App.exe\" /S", "C:\\Program Files\\App.exe\" /S", 1}},
      {"NormalizeCommandText", normalize, {" \t ", "", 1}},
  };
  for (const auto& row : cases) {
    // Cut to 40 characters, since some inputs fill the whole buffer and would swamp the trace.
    SCOPED_TRACE(std::string(row.slot) + " " + row.c.input.substr(0, 40));
    GuardedBuffer buffer(TAVLEK_PATH_BUFFER, row.c.input);
    EXPECT_EQ(row.edit(buffer.data()), row.c.result);
    EXPECT_EQ(buffer.text(), row.c.expected);
    EXPECT_TRUE(buffer.GuardIntact());
  }
}

TEST(HostTextServices, NamePartsAreTakenFromTheEndAndRefusedWhenTooLongForTheirBuffer) {
  const TextCase last_component[] = {
      {"C:\\Start\\Games", "Games", 1}, {"C:\\Start\\Games\\", "Games", 1}, {"C:\\", "C:", 1}, {"Games", "Games", 1},
      {"C:\\A\\\\B\\\\", "B", 1},
  };
  for (const TextCase& c : last_component) {
    SCOPED_TRACE("LastPathComponent " + c.input);
    GuardedBuffer out(TAVLEK_PATH_BUFFER, "previous");
    EXPECT_EQ(Table().LastPathComponent(c.input.c_str(), out.data()), c.result);
    EXPECT_EQ(out.text(), c.expected);
    EXPECT_TRUE(out.GuardIntact());
  }
  // A dot counts only after the last backslash, so a.b\Notepad has no extension. Having none is
  // success with an empty text; an extension of 132 characters is a failure with an empty text, so
  // the return value tells them apart.
  const TextCase extension[] = {
      {"Notepad.lnk", "lnk", 1},
      {"Notepad.LNK", "LNK", 1},
      {"Notepad", "", 1},
      {"a.b\\Notepad", "", 1},
      {"x.tar.gz", "gz", 1},
      {"Notepad.", "", 1},
      {"x." + Repeat('e', 131), Repeat('e', 131), 1},
      {"x." + Repeat('e', 132), "", 0},
  };
  for (const TextCase& c : extension) {
    SCOPED_TRACE("FileExtension " + c.input);
    GuardedBuffer out(TAVLEK_EXTENSION_BUFFER, "previous");
    EXPECT_EQ(Table().FileExtension(c.input.c_str(), out.data()), c.result);
    EXPECT_EQ(out.text(), c.expected);
    EXPECT_TRUE(out.GuardIntact());
  }
  // A drive is a letter, in either case, followed by a colon; a digit before the colon does not
  // count.
  const struct {
    const char* group;
    std::int32_t has_drive;
  } drives[] = {{"C:\\Apps", 1}, {"z:", 1}, {"\\Apps", 0}, {"1:\\", 0}, {"Games", 0}, {"", 0}};
  for (const auto& c : drives) {
    SCOPED_TRACE(c.group);
    EXPECT_EQ(Table().HasDrive(c.group), c.has_drive);
  }
}

TEST(HostTextServices, TakePieceEndsAtTheFirstDelimiterAndRefusesAPieceThatWouldNotFit) {
  // One character too long for the buffer once the closing zero is counted. The piece is refused
  // and left empty, yet the returned end still points at the delimiter, so a caller can go on
  // behind it.
  const std::string long_piece = Repeat('K', TAVLEK_PIECE_BUFFER) + "+ALT";
  const struct {
    std::string text;
    std::string piece;
    std::size_t end;
  } cases[] = {
      {"CTRL+ALT+F5", "CTRL", 4},
      {"F5", "F5", 2},
      {"", "", 0},
      {"+X", "", 0},
      {"Ctrl + Alt", "Ctrl ", 5},
      {Repeat('K', TAVLEK_PIECE_BUFFER - 1) + "+", Repeat('K', 1023), 1023},
      {long_piece, "", TAVLEK_PIECE_BUFFER},
  };
  // Blanks are not trimmed: "Ctrl + Alt" gives "Ctrl " with the blank, ending at 5. Without a
  // delimiter the end is the text's closing zero, as for F5 at 2.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 20));
    GuardedBuffer piece(TAVLEK_PIECE_BUFFER, "previous");
    const char* end = Table().TakePiece(c.text.c_str(), piece.data(), "+");
    // The slot returns a pointer into the input text, not into the piece, so the distance from the
    // start is the delimiter's position.
    EXPECT_EQ(static_cast<std::size_t>(end - c.text.c_str()), c.end);
    EXPECT_EQ(piece.text(), c.piece);
    EXPECT_TRUE(piece.GuardIntact());
  }
}

}  // namespace
}  // namespace tavlek::cli
