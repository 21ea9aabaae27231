#include "items/command_line.h"

#include <cstddef>

#include "host/host_services.h"
#include "platform/bounded_text.h"
#include "platform/text.h"

namespace tavlek::items {

bool SplitCommandLine(const char* command_line, char* program_path, char* arguments) {
  program_path[0] = '\0';
  arguments[0] = '\0';
  // One limit for quoted and unquoted command lines alike, although a quoted
  // one copies a character less.
  const auto length = static_cast<std::size_t>(platform::TextLength(command_line));
  if (!platform::LengthFits(length, kCommandBufferSize)) return false;
  const bool quoted = command_line[0] == '"';
  const char delimiter = quoted ? '"' : ' ';
  platform::CopyText(program_path, quoted ? command_line + 1 : command_line);
  host::NormalizeCommandText(program_path);
  for (char* at = program_path; *at != '\0'; at = platform::NextChar(at)) {
    if (*at != delimiter) continue;
    *at = '\0';
    // The rest is shorter than the buffer it came from.
    platform::CopyText(arguments, at + 1);
    break;
  }
  return true;
}

}  // namespace tavlek::items
