// Any bytes as a setup script: the reader never fails but with a line and a
// reason; what it plans reaches the library as written (the code page holds
// every character), no word is longer than the library's largest field, and
// the plan and the walk that runs it see the same commands.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "host-services/system.h"
#include "script/script_plan.h"

using tavlek::fuzzing::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tavlek::cli::PlanError error{0, ""};
  const auto plan = tavlek::cli::PlanScript(text, &error);
  std::size_t walked = 0;
  tavlek::cli::PlanError walk_error{0, ""};
  const bool whole = tavlek::cli::WalkScript(text, &walk_error, [&](const tavlek::cli::PlannedCommand&) {
    ++walked;
    return true;
  });
  Require(whole == plan.has_value());
  if (!plan) {
    Require(error.line >= 1 && !error.message.empty());
    Require(walk_error.line == error.line && walk_error.message == error.message && walk_error.column == error.column);
    Require(error.column <= text.size() + 1);  // a column of the line, or 0 for the whole line
    return 0;
  }
  Require(walked == plan->size());
  int previous = 0;
  for (const tavlek::cli::PlannedCommand& command : *plan) {
    Require(command.line > previous);
    previous = command.line;
    Require(command.definition != nullptr && command.definition->in_scripts);
    for (const std::string& argument : command.command.arguments) {
      Require(argument.size() <= TAVLEK_PIECE_BUFFER);
      Require(tavlek::cli::sys::AnsiFromUtf8(tavlek::cli::sys::Utf8FromAnsi(argument)) == argument);
    }
  }
  return 0;
}
