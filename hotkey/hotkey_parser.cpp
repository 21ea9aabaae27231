#include "hotkey/hotkey_parser.h"

namespace tavlek::hotkey {

std::int32_t ParseHotkeyText(char*, char*) { return 0; }

}  // namespace tavlek::hotkey
