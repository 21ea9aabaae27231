/*
 * Hands every caller the same ProcessState, built on first use.
 */
#include "boundary/process_state.h"

namespace tavlek {

ProcessState& State() {
  static ProcessState state;
  return state;
}

}  // namespace tavlek
