// Waiting for a child process of a test with a time limit, so that code
// that blocks fails its test instead of hanging the suite.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>

namespace tavlek::testing {

struct ChildEnd {
  bool timed_out = false;  // still running at the limit: it was killed
  int status = 0;          // as waitpid gives it
};

// Waits for `child`, polling every `poll`; kills it at `limit`.
ChildEnd WaitWithin(pid_t child, std::chrono::milliseconds limit,
                    std::chrono::milliseconds poll = std::chrono::milliseconds(20));

// Polls `condition` every `poll` until it holds (true) or `limit` passes
// (false): how a test waits for a marker another process leaves.
bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit,
               std::chrono::milliseconds poll = std::chrono::milliseconds(5));

enum class ChildOutcome { kSucceeded, kFailed, kTimedOut };

// `work` run in a forked child that ends with its answer; kFailed also when
// the child could not be made or died otherwise.
ChildOutcome RunInChildWithin(const std::function<bool()>& work, std::chrono::milliseconds limit);

}  // namespace tavlek::testing
