// The keyboard layout and the case rules that hotkey texts are read by, the
// same natively and under Wine. The expected values were measured under Wine
// in a prefix with the default US English layout (00000409) and code page
// 1252: natively these check our tables, under Wine they check that the test
// process really runs with that layout and code page.
#include <gtest/gtest.h>

#include <cstdint>
#include <map>

#include "platform/text.h"

namespace tavlek::testing {
namespace {

// Virtual-key code (low byte) and shift state (high byte: 1 Shift, 2 Control)
// of bytes 0x00 to 0x7F; no key types a byte above.
constexpr std::uint16_t kUsLayoutKeys[0x80] = {
    0x0332, 0x0241, 0x0242, 0x0003, 0x0244, 0x0245, 0x0246, 0x0247,  //
    0x0008, 0x0009, 0x020D, 0x024B, 0x024C, 0x000D, 0x024E, 0x024F,  //
    0x0250, 0x0251, 0x0252, 0x0253, 0x0254, 0x0255, 0x0256, 0x0257,  //
    0x0258, 0x0259, 0x025A, 0x001B, 0x02DC, 0x02DD, 0x0336, 0x03BD,  //
    0x0020, 0x0131, 0x01DE, 0x0133, 0x0134, 0x0135, 0x0137, 0x00DE,  //  !"#$%&'
    0x0139, 0x0130, 0x0138, 0x01BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // ()*+,-./
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,  // 01234567
    0x0038, 0x0039, 0x01BA, 0x00BA, 0x01BC, 0x00BB, 0x01BE, 0x01BF,  // 89:;<=>?
    0x0132, 0x0141, 0x0142, 0x0143, 0x0144, 0x0145, 0x0146, 0x0147,  // @ABCDEFG
    0x0148, 0x0149, 0x014A, 0x014B, 0x014C, 0x014D, 0x014E, 0x014F,  // HIJKLMNO
    0x0150, 0x0151, 0x0152, 0x0153, 0x0154, 0x0155, 0x0156, 0x0157,  // PQRSTUVW
    0x0158, 0x0159, 0x015A, 0x00DB, 0x00DC, 0x00DD, 0x0136, 0x01BD,  // XYZ[\]^_
    0x00C0, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,  // `abcdefg
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,  // hijklmno
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,  // pqrstuvw
    0x0058, 0x0059, 0x005A, 0x01DB, 0x01DC, 0x01DD, 0x01C0, 0x0208,  // xyz{|}~ DEL
};

TEST(KeyboardLayoutTest, IsTheUsEnglishLayoutForEveryByte) {
  for (int byte = 0; byte <= 0xFF; ++byte) {
    SCOPED_TRACE(byte);
    const std::int16_t expected = byte < 0x80 ? static_cast<std::int16_t>(kUsLayoutKeys[byte]) : -1;
    EXPECT_EQ(platform::KeyForCharacter(static_cast<char>(byte)), expected);
  }
}

// Code page 1252: the bytes whose upper case differs from them.
std::map<int, int> UpperCase1252() {
  std::map<int, int> changed = {{0x9A, 0x8A}, {0x9C, 0x8C}, {0x9E, 0x8E}, {0xFF, 0x9F}};
  for (int byte = 'a'; byte <= 'z'; ++byte) changed[byte] = byte - 0x20;
  for (int byte = 0xE0; byte <= 0xFE; ++byte) {
    if (byte != 0xF7) changed[byte] = byte - 0x20;
  }
  return changed;
}

TEST(TextCaseTest, UpperCasesEveryByteByTheRulesOfCodePage1252) {
  const std::map<int, int> changed = UpperCase1252();
  for (int byte = 0x01; byte <= 0xFF; ++byte) {
    SCOPED_TRACE(byte);
    char text[] = {static_cast<char>(byte), 'a', '\0'};
    platform::UpperCaseInPlace(text);
    const auto found = changed.find(byte);
    EXPECT_EQ(static_cast<unsigned char>(text[0]), found == changed.end() ? byte : found->second);
    EXPECT_EQ(text[1], 'A');
  }
}

}  // namespace
}  // namespace tavlek::testing
