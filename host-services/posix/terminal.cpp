/*
 * Colour needs a terminal and TERM: unset means none, while an empty value passes.
 */
#include <cstdlib>
#include <cstring>

#include "host-services/system.h"

namespace tavlek::cli::sys {

bool TerminalShowsColour(std::FILE* stream) {
  const char* term = std::getenv("TERM");
  return IsTerminal(stream) && term != nullptr && std::strcmp(term, "dumb") != 0;
}

}  // namespace tavlek::cli::sys
