/*
 * Keeps one service table in a function-local static that binding, reading and resetting share.
 */
#include "host/host_table.h"

#include <cstring>

namespace tavlek::host {
namespace {

TavlekHostServices& Bound() {
  static TavlekHostServices table{};
  return table;
}

}  // namespace

void Bind(const TavlekHostServices& services) {
  // Overwrites in place, so references Table() already returned see the new slots.
  std::memcpy(&Bound(), &services, sizeof(TavlekHostServices));
}

const TavlekHostServices& Table() {
  return Bound();
}

namespace testing {
void Unbind() {
  Bound() = TavlekHostServices{};
}
}  // namespace testing

}  // namespace tavlek::host
