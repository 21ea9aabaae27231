#include "host-services/system.h"

namespace tavlek::cli::sys {

// Consoles before Windows 10 print colour sequences as text, and Wine's
// console as it pleases: plain text everywhere is the one safe form.
bool TerminalShowsColour(std::FILE*) {
  return false;
}

}  // namespace tavlek::cli::sys
