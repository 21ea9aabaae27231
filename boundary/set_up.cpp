/*
 * Holds the one SetUpState, whose done flag starts false.
 */
#include "boundary/set_up.h"

namespace tavlek::boundary {

SetUpState& SetUp() {
  static SetUpState state;
  return state;
}

}  // namespace tavlek::boundary
