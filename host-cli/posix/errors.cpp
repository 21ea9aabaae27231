/*
 * Keeps one text, the latest recorded failure reason, until another replaces it.
 */
#include "posix/errors.h"

#include <cerrno>
#include <cstring>

#include "system.h"

namespace tavlek::cli::sys {
namespace {
std::string last_error;
}  // namespace

// Call it right after the failing call, before another changes errno.
void RememberErrno() {
  last_error = std::strerror(errno);
}
void RememberError(std::string reason) {
  last_error = std::move(reason);
}
std::string LastSystemError() {
  return last_error;
}

}  // namespace tavlek::cli::sys
