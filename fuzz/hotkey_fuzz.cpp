// Any text given as a hotkey: the parser never reads or writes
// out of bounds, answers 0 or 1, writes a value that the language can make or
// nothing at all, and leaves the text upper-cased.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz_support.h"
#include "hotkey/hotkey_parser.h"
#include "platform/text.h"
#include "tavlek.h"

namespace {

constexpr char kUntouched[] = "????";

using tavlek::fuzzing::BoundHost;
using tavlek::fuzzing::Require;

// Decimal digits without sign or leading zero, three or four of them, for a
// value with Control and Alt or Shift.
void RequireHotkeyValue(const char* out) {
  const std::size_t length = std::strlen(out);
  Require(length == 3 || length == 4);
  Require(out[0] != '0');
  long value = 0;
  for (std::size_t i = 0; i < length; ++i) {
    Require(out[i] >= '0' && out[i] <= '9');
    value = value * 10 + (out[i] - '0');
  }
  Require(value >= 769 && value <= 2047);
  Require((value & 0x200) != 0 && (value & 0x500) != 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavlek::testing::FakeHost& host = BoundHost();
  host.calls.clear();

  std::vector<char> text(data, data + size);
  text.push_back('\0');
  std::vector<char> expected_text = text;
  tavlek::platform::UpperCaseInPlace(expected_text.data());

  char out[8];
  std::memcpy(out, kUntouched, sizeof kUntouched);
  const std::int32_t result = tavlek::hotkey::ParseHotkeyText(text.data(), out);
  Require(result == 0 || result == 1);
  Require(std::strcmp(text.data(), expected_text.data()) == 0);
  if (result == 0) {
    Require(std::memcmp(out, kUntouched, sizeof kUntouched) == 0);
    return 0;
  }
  RequireHotkeyValue(out);

  // The upper-cased text means the same.
  char again[8];
  Require(tavlek::hotkey::ParseHotkeyText(text.data(), again) == 1);
  Require(std::strcmp(out, again) == 0);
  return 0;
}
