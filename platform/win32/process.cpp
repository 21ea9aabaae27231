/*
 * Starts programs through WinExec, whose result above 31 means success.
 */
#include "platform/process.h"

#include <windows.h>

namespace tavlek::platform {

unsigned StartProgram(const char* commandLine, int showCommand) {
  return WinExec(commandLine, static_cast<UINT>(showCommand));
}

}  // namespace tavlek::platform
