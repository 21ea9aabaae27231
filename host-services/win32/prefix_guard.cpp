// Windows has no prefix: nothing to check, name or lock.
#include "host-services/system.h"

namespace tavlek::cli::sys {

std::string PrefixIdentity() {
  return "";
}
bool CheckPrefix(bool) {
  return true;
}
bool LockPrefix(double, void (*)(const std::string&)) {
  return true;
}

}  // namespace tavlek::cli::sys
