// Hotkey texts and the values they give.
//
// Single-character keys are looked up on the keyboard layout in force. These
// cases assume the US English layout (00000409): the posix backend has it
// built in, and the Windows tests run in a Wine prefix whose layout it is
// (keyboard_layout_test checks both). Texts are in code page 1252.
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "hotkey/hotkey_parser.h"
#include "library_fixture.h"

namespace tavlek::testing {
namespace {

constexpr char kUntouched[] = "????";

struct HotkeyCase {
  std::string text;
  const char* value;  // null: refused
};

std::string AsciiUpperCase(std::string text) {
  for (char& character : text) {
    if (character >= 'a' && character <= 'z') character = static_cast<char>(character - 'a' + 'A');
  }
  return text;
}

class HotkeyTest : public LibraryTest {
 protected:
  void SetUp() override { Bind(); }

  // Parses a copy of `text`, checks the output buffer against `value` (untouched
  // when refused), and gives back the text as the parser left it.
  std::string ExpectParse(const std::string& text, const char* value) {
    std::vector<char> caller_text(text.begin(), text.end());
    caller_text.push_back('\0');
    char out[8];
    std::memcpy(out, kUntouched, sizeof kUntouched);
    const std::int32_t result = hotkey::ParseHotkeyText(caller_text.data(), out);
    if (value != nullptr) {
      EXPECT_EQ(result, 1);
      EXPECT_STREQ(out, value);
    } else {
      EXPECT_EQ(result, 0);
      EXPECT_STREQ(out, kUntouched) << "a refusal leaves the output alone";
    }
    return caller_text.data();
  }
};

const HotkeyCase kCases[] = {
    // Modifiers, letter case and white space.
    {"CTRL+ALT+F5", "1652"},
    {"ctrl+alt+f5", "1652"},
    {"Ctrl + Alt + Insert", "1581"},
    {"\tctrl\t+\talt\t+\tf1\t", "1648"},
    {"ctrl+shift+a", "833"},
    {"CTRL+ALT+1", "1585"},
    {"CTRL+SHIFT+LEFT", "805"},
    {"CTRL+ALT+SHIFT+F5", "1908"},
    {"CTRL+SHIFT+ALT+F5", "1908"},
    {"CTRL+SHIFT+ALT+PAGE DOWN", "1826"},
    {"CTRL+ALT+SHIFT+F16", "1919"},
    {"CTRL ALT+SHIFT+X", "856"},    // only a piece's first word counts
    {"CTRL+ALT+F5+SHIFT", "1652"},  // the two-modifier form ignores what follows the key
    {"CTRL+ALT+SHIFT+F5 X", "1908"},
    {"CTRL+F5", nullptr},
    {"ALT+CTRL+F5", nullptr},
    {"ALT+F5", nullptr},
    {"", nullptr},
    {"+CTRL+ALT+F5", nullptr},
    {"CTRL", nullptr},
    {"CTRL+ALT", nullptr},
    {"CTRL+ALT+", nullptr},
    {"CTRL+ALT+   ", nullptr},
    {"CTRL+ALT+SHIFT", nullptr},
    {"CTRL+ALT+SHIFT+", nullptr},
    {"CTRL+ALTSHIFT+F5", nullptr},
    {"CTRL+ALT+ALT+X", nullptr},
    {"CTRL+ALT+CTRL+X", nullptr},
    {"CTRL+SHIFT+SHIFT+X", nullptr},
    {"CTRL+ALT+SHIFT+CTRL", nullptr},
    {"CTRL+SHIFT+ALT+SHIFT", nullptr},
    {"CTRL+ALT+SHIFT+F5+X", nullptr},  // the key text runs to the end: "F5+X" is one word
    // Named keys.
    {"CTRL+ALT+F10", "1657"},
    {"CTRL+ALT+UP", "1574"},
    {"ctrl+alt+right", "1575"},
    {"CTRL+SHIFT+DOWN", "808"},
    {"CTRL+ALT+HOME", "1572"},
    {"CTRL+ALT+END", "1571"},
    {"CTRL+ALT+PAGE UP", "1569"},
    {"ctrl+alt+page   down", "1570"},
    {"CTRL+ALT+PAGEUP", nullptr},
    {"CTRL+ALT+PAGE", nullptr},
    {"CTRL+ALT+PAGE+UP", nullptr},
    {"CTRL+ALT+PAGE LEFT", nullptr},
    {"CTRL+ALT+F17", nullptr},
    {"CTRL+ALT+F0", nullptr},
    {"CTRL+ALT+F05", nullptr},
    // The numeric keypad.
    {"CTRL+ALT+NUM +", "1643"},
    {"CTRL+ALT+SHIFT+NUM +", "1899"},
    {"CTRL+ALT+SHIFT+NUM 5", "1893"},
    {"CTRL+SHIFT+NUM 0", "864"},
    {"CTRL+ALT+NUM -", "1645"},
    {"CTRL+SHIFT+NUM *", "874"},
    {"ctrl+alt+num 9", "1641"},
    {"CTRL+ALT+NUM", nullptr},
    {"CTRL+ALT+NUM /", nullptr},
    {"CTRL+ALT+NUM .", nullptr},
    {"CTRL+ALT+NUM5", nullptr},
    {"CTRL+ALT+NUM+5", nullptr},
    {"CTRL+ALT+NUM 12", nullptr},
    {"CTRL+ALT+NUM 5+SHIFT", nullptr},  // the rest of the text: "5+SHIFT" is one word
    {"CTRL+ALT+SHIFT+NUM", nullptr},
    {"CTRL+ALT+SHIFT+NUM X", nullptr},
    // Single characters, from the layout.
    {"CTRL+ALT+\"", "1758"},
    {"CTRL+ALT+;", "1722"},
    {"CTRL+ALT+/", "1727"},
    {"CTRL+ALT+=", "1723"},
    {"CTRL+ALT+\x01", "1601"},  // typed as Control+A
    {"CTRL+ALT+!", nullptr},
    {"CTRL+SHIFT+*", nullptr},
    {"CTRL+ALT+XY", nullptr},
};

TEST_F(HotkeyTest, GivesTheValueOfEveryValidTextAndRefusesTheRest) {
  for (const HotkeyCase& c : kCases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    EXPECT_EQ(ExpectParse(c.text, c.value), AsciiUpperCase(c.text)) << "the caller's text is upper-cased in place";
  }
}

TEST_F(HotkeyTest, EveryShiftedPunctuationCharacterIsRefusedButTheSameKeyOnTheKeypadIsNot) {
  for (const char* refused :
       {"~", "!", "@", "#", "$", "%", "^", "&", "*", "(", ")", "_", "+", "{", "}", "|", ":", "?", ">", "<"}) {
    SCOPED_TRACE(refused);
    ExpectParse(std::string("CTRL+ALT+SHIFT+") + refused, nullptr);
  }
  ExpectParse("CTRL+ALT+SHIFT+NUM *", "1898");
}

TEST_F(HotkeyTest, CharactersBeyondAsciiAreUpperCasedByTheCodePageAndHaveNoKey) {
  EXPECT_EQ(ExpectParse("ctrl+alt+\xE4", nullptr), "CTRL+ALT+\xC4");
  EXPECT_EQ(ExpectParse("ctrl+shift+\xFF", nullptr), "CTRL+SHIFT+\x9F");
}

TEST_F(HotkeyTest, PiecesAreTakenByTheHostAndTheThreeModifierKeyTextIsNot) {
  ExpectParse("CTRL+ALT+F5", "1652");
  EXPECT_EQ(host.CallsTo("TakePiece"),
            (std::vector<std::string>{"TakePiece(CTRL+ALT+F5, +)", "TakePiece(ALT+F5, +)", "TakePiece(F5, +)"}));
  host.calls.clear();
  ExpectParse("CTRL+SHIFT+ALT+NUM +", "1899");
  EXPECT_EQ(host.CallsTo("TakePiece"),
            (std::vector<std::string>{"TakePiece(CTRL+SHIFT+ALT+NUM +, +)", "TakePiece(SHIFT+ALT+NUM +, +)",
                                      "TakePiece(ALT+NUM +, +)"}));
}

// A host that trims the white space around each piece.
const char* TAVLEK_CALL TrimmingTakePiece(const char* text, char* piece, const char* delimiters) {
  const std::size_t length = std::strcspn(text, delimiters);
  std::size_t begin = 0;
  std::size_t end = length;
  while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
  while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
  std::memcpy(piece, text + begin, end - begin);
  piece[end - begin] = '\0';
  return text + length;
}

TEST_F(HotkeyTest, AHostThatTrimsPiecesGivesTheSameResults) {
  host.table().TakePiece = &TrimmingTakePiece;
  Bind();
  for (const HotkeyCase& c : kCases) {
    SCOPED_TRACE("\"" + c.text + "\"");
    ExpectParse(c.text, c.value);
  }
}

// Every working text holds 1023 characters: a longer one is refused, never cut
// or overrun (the sanitizer build would see an overrun of the host's copy).
TEST_F(HotkeyTest, PiecesAndKeyTextsOfMoreThan1023CharactersAreRefused) {
  const auto spaces = [](std::size_t count) { return std::string(count, ' '); };
  const struct {
    const char* what;
    std::string text;
    const char* value;
  } cases[] = {
      {"first piece of 1023", "CTRL" + spaces(1019) + "+ALT+F5", "1652"},
      {"first piece of 1024", "CTRL" + spaces(1020) + "+ALT+F5", nullptr},
      {"second piece of 1023", "CTRL+ALT" + spaces(1020) + "+F5", "1652"},
      {"second piece of 1024", "CTRL+ALT" + spaces(1021) + "+F5", nullptr},
      {"key piece of 1023", "CTRL+ALT+F5" + spaces(1021), "1652"},
      {"key piece of 1024", "CTRL+ALT+F5" + spaces(1022), nullptr},
      {"ignored long tail", "CTRL+ALT+F5+" + std::string(3000, 'x'), "1652"},
      {"third-modifier piece of 1024", "CTRL+ALT+SHIFT" + spaces(1019) + "+F5", nullptr},
      {"key text of 1023", "CTRL+ALT+SHIFT+F5 " + std::string(1020, '+'), "1908"},
      {"key text of 1024", "CTRL+ALT+SHIFT+F5 " + std::string(1021, '+'), nullptr},
      {"keypad rest of 1023", "CTRL+ALT+NUM 5 +" + std::string(1023 - 7, 'x'), "1637"},
      {"keypad rest of 1024", "CTRL+ALT+NUM 5 +" + std::string(1024 - 7, 'x'), nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ExpectParse(c.text, c.value);
  }
}

}  // namespace
}  // namespace tavlek::testing
