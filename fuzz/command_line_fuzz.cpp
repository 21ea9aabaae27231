// Any command line: the split never reads or writes outside its 264-byte
// buffers, refuses exactly the texts longer than 263 characters, and (with a
// host that leaves the text as it is) loses nothing but the one delimiter.
// Under a double-byte code page the delimiter is a character: a trail byte
// that happens to be 0x20 or 0x22 is none.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "items/command_line.h"
#include "prefix/ansi_text.h"
#include "tavlek.h"

namespace {

using tavlek::fuzzing::BoundHost;
using tavlek::fuzzing::Require;

bool HoldsCharacter(const std::string& text, char wanted) {
  for (const char* at = text.c_str(); *at != '\0'; at = tavlek::prefix::NextCharacter(at)) {
    if (*at == wanted && tavlek::prefix::NextCharacter(at) == at + 1) return true;
  }
  return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  BoundHost().calls.clear();
  const std::string command_line(reinterpret_cast<const char*>(data),
                                 strnlen(reinterpret_cast<const char*>(data), size));

  // Exactly the buffers' size on the heap, so that any overrun is caught.
  std::vector<char> program(tavlek::items::kCommandBufferSize);
  std::vector<char> arguments(tavlek::items::kCommandBufferSize);
  const bool split = tavlek::items::SplitCommandLine(command_line.c_str(), program.data(), arguments.data());
  Require(split == (command_line.size() <= 263));
  if (!split) {
    Require(program[0] == '\0' && arguments[0] == '\0');
    return 0;
  }

  const bool quoted = !command_line.empty() && command_line[0] == '"';
  const char delimiter = quoted ? '"' : ' ';
  const std::string start = quoted ? "\"" : "";
  const std::string path = program.data();
  const std::string rest = arguments.data();
  Require(!HoldsCharacter(path, delimiter));
  Require(command_line == start + path || command_line == start + path + delimiter + rest);
  Require(rest.empty() || command_line == start + path + delimiter + rest);
  return 0;
}
