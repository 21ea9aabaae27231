// A plain host for the benchmarks: every service works on the real file system
// of the Wine prefix in $WINEPREFIX (through the library's own Windows-path
// mapping), the string lists live in memory, and there is no registry, so the
// Programs folder is C:\windows\Start Menu\Programs\ of whatever prefix is in
// force when a path is used.
#pragma once

#include "tavlek.h"

namespace tavlek::bench {

const TavlekHostServices& FileSystemHost();

// Events the library has reported since the start of the process.
long EventsRecorded();

}  // namespace tavlek::bench
