// A shortcut's command line cut into the program path and its arguments.
#pragma once

namespace tavlek::items {

inline constexpr int kCommandBufferSize = 264;

// A command line that starts with a double quote is cut at the next double
// quote, any other at its first blank; only that one delimiter is consumed and
// nothing is trimmed. The host's NormalizeCommandText rewrites the program text
// (in `program_path`, in place) before the cut. Both outputs are 264-byte
// buffers. False, with both left empty and the host not asked, when the
// command line is longer than 263 characters (quoted or not).
bool SplitCommandLine(const char* command_line, char* program_path, char* arguments);

}  // namespace tavlek::items
