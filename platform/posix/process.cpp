#include "platform/process.h"

namespace tavlek::platform {

// Starting programs natively comes with the group window; until then nothing
// can be started.
unsigned StartProgram(const char*, int) { return 2; }

}  // namespace tavlek::platform
