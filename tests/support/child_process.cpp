/*
 * Bounds each wait by polling against a steady-clock deadline, which changes to the system time do
 * not move. Forked work hands its answer back as an exit code, 0 for true, which the child wait
 * collects. A child past its limit is reaped after the kill, so no zombie stays.
 */
#include "child_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <thread>

namespace tavlek::testing {

ChildEnd WaitWithin(pid_t child, std::chrono::milliseconds limit, std::chrono::milliseconds poll) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  ChildEnd end;
  while (::waitpid(child, &end.status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > deadline) {
      ::kill(child, SIGKILL);
      ::waitpid(child, &end.status, 0);
      end.timed_out = true;
      break;
    }
    std::this_thread::sleep_for(poll);
  }
  return end;
}

bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit,
               std::chrono::milliseconds poll) {
  const auto deadline = std::chrono::steady_clock::now() + limit;
  // Tested before the clock, so even a zero limit checks the condition once.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(poll);
  }
  return true;
}

ChildOutcome RunInChildWithin(const std::function<bool()>& work, std::chrono::milliseconds limit) {
  const pid_t child = ::fork();
  if (child < 0) return ChildOutcome::kFailed;
  // `_exit` skips the exit handlers and stdio buffers copied from the parent, which would
  // otherwise run or flush twice.
  if (child == 0) ::_exit(work() ? 0 : 1);
  const ChildEnd end = WaitWithin(child, limit);
  if (end.timed_out) return ChildOutcome::kTimedOut;
  // A child ended by a signal has no exit code, hence WIFEXITED first.
  return WIFEXITED(end.status) && WEXITSTATUS(end.status) == 0 ? ChildOutcome::kSucceeded : ChildOutcome::kFailed;
}

}  // namespace tavlek::testing
