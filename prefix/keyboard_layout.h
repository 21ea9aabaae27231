// The keyboard of a Wine prefix: the US English layout (00000409), its
// default. Every ASCII character, control characters included, has a key
// there; no byte above 0x7F has one.
#pragma once

#include <cstdint>

namespace tavlek::prefix {

// What VkKeyScanA gives: the virtual-key code (low byte) and shift state
// (high byte) of the key that types `character`; -1 when no key types it.
std::int16_t KeyForCharacter(char character);

}  // namespace tavlek::prefix
