#include "items/link_hotkey.h"

#include <cstdlib>

#include "hotkey/hotkey_parser.h"

namespace tavlek::items {
namespace {
constexpr int kDecimalTextSize = 264;
}  // namespace

HotkeySetting HotkeyFromText(char* hotkey_text) {
  if (hotkey_text[0] == '\0') return {false, 0};
  char decimal[kDecimalTextSize] = "";
  if (hotkey::ParseHotkeyText(hotkey_text, decimal) == 0) return {false, 0};
  // The parser hands the value over as decimal text; only its low 16 bits
  // are a hotkey value.
  const long number = std::strtol(decimal, /*str_end=*/nullptr, /*base=*/10);
  return {true, static_cast<std::uint16_t>(static_cast<unsigned long>(number) & 0xFFFFu)};
}

}  // namespace tavlek::items
