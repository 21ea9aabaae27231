// A table of system calls for the host (host-services/system_calls.h) that
// counts each kind of call and fails the Nth call of one kind with a chosen
// errno: the seam the fault tests go through.
#pragma once

#include <array>
#include <ostream>
#include <string>

namespace tavlek::cli::testing {

enum class CallKind {
  kOpen,
  kOpenAt,
  kRead,
  kWrite,
  kClose,
  kMkdir,
  kRmdir,
  kUnlink,
  kRename,
  kStat,
  kLstat,
  kFstat,
  kOpendir,
  kFdopendir,
  kReaddir,
  kClosedir,
  kFsync,
  kFlock,
  kFtruncate,
  kFchmod,
  kMkstemp,
  kSyncfs,
  kLinkat,
  kCount,
};

const char* NameOf(CallKind kind);
inline void PrintTo(CallKind kind, std::ostream* out) {
  *out << NameOf(kind);
}

struct Fault {
  CallKind kind = CallKind::kCount;  // none
  int nth = 0;                       // 1 for the first call of that kind
  int error = 0;
};

using CallCounts = std::array<int, static_cast<std::size_t>(CallKind::kCount)>;

// Puts the counting table in force in this process, failing `fault`.
void UseFailingCalls(const Fault& fault);
// The calls of each kind made since UseFailingCalls.
const CallCounts& CallsMade();

}  // namespace tavlek::cli::testing
