// Upper-casing under code page 932, as measured under Wine: only ASCII letters
// have case, and the second byte of a double-byte character is never changed,
// even when it is an ASCII letter.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "prefix/code_page.h"

namespace tavlek::testing {
namespace {

TEST(TextCase932Test, LeavesDoubleByteCharactersAloneAndUpperCasesAsciiOnly) {
  const prefix::CodePage before = prefix::ActiveCodePage();
  prefix::SetActiveCodePage(prefix::CodePage::kShiftJis932);
  char text[] =
      "\x82\x61x\x81\x7A"
      "a\xE4\xB1\x81";  // E4 B1 is a pair; a lead byte ends the text
  platform::UpperCaseInPlace(text);
  prefix::SetActiveCodePage(before);
  EXPECT_STREQ(text,
               "\x82\x61X\x81\x7A"
               "A\xE4\xB1\x81");
}

}  // namespace
}  // namespace tavlek::testing
