// Any text given as a hotkey: the host's own reading (which explains a
// refusal to its user) accepts exactly what the library accepts, with the
// same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "cli/hotkey_reading.h"
#include "fuzz_support.h"
#include "hotkey/hotkey_parser.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tavlek::fuzzing::BoundHost().calls.clear();
  std::string text(reinterpret_cast<const char*>(data), size);
  text = text.substr(0, text.find('\0'));
  if (text.size() > 1023) return 0;  // the library refuses these before reading them

  std::vector<char> library_text(text.begin(), text.end());
  library_text.push_back('\0');
  char out[8] = "";
  const bool library_accepts = tavlek::hotkey::ParseHotkeyText(library_text.data(), out) == 1;

  const tavlek::cli::HotkeyReading host = tavlek::cli::ReadHotkeyText(text);
  tavlek::fuzzing::Require(host.accepted == library_accepts);
  if (library_accepts) tavlek::fuzzing::Require(host.value == std::strtol(out, nullptr, 10));
  return 0;
}
