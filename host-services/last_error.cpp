/*
 * Holds one process-wide reason text that each new failure overwrites; reading returns a copy and
 * does not clear it, so it outlasts later successes.
 */
#include "host-services/last_error.h"

#include <cerrno>
#include <cstring>

#include "host-services/system.h"

namespace tavlek::cli::sys {
namespace {

std::string& LastError() {
  static std::string last_error;
  return last_error;
}

}  // namespace

void RememberErrno() {
  LastError() = std::strerror(errno);
}

void RememberError(std::string reason) {
  LastError() = std::move(reason);
}

std::string LastSystemError() {
  return LastError();
}

}  // namespace tavlek::cli::sys
