/*
 * Finds an executable and launches it through a short-lived child, reporting the outcome as a
 * program-start code. SpawnDetached prepares argv and SpawnSetup, then forks; the child calls
 * posix_spawn and exits with the code from StartResultOf, which WaitForIntermediate reads back in
 * the caller. FindExecutable belongs before it, because posix_spawn takes the path as given and
 * does not search PATH.
 */
#include "platform/posix/spawn_detached.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

extern char** environ;

#include "platform/posix/system_errors.h"

namespace tavlek::platform::posix {
namespace {

// Directories can pass X_OK as well, so the regular-file test is what keeps them out.
bool IsExecutableFile(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The code travels as an exit status, which keeps only eight bits, so each must stay below 256.
// ENOEXEC, for example, maps to kGeneralFailure and so ends here as 11.
unsigned StartResultOf(int error) {
  switch (WindowsErrorOf(error)) {
    case WindowsError::kNone: return kStarted;
    case WindowsError::kFileNotFound: return kStartFileNotFound;
    case WindowsError::kPathNotFound: return kStartPathNotFound;
    case WindowsError::kAccessDenied: return kStartAccessDenied;
    case WindowsError::kOutOfMemory: return kStartOutOfResources;
    default: return kStartBadFormat;
  }
}

// Everything the intermediate child needs is made before it exists: after a
// fork only plain system calls are safe.
struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;

  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, /*mode=*/0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, /*mode=*/0);
    // Actions run in the order added, so standard output must already be open when it is copied to
    // standard error.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // An inherited pipe would keep whoever reads it waiting for as long as
    // the started program lives.
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);

    posix_spawnattr_init(&attributes);
    sigset_t no_signals;
    sigemptyset(&no_signals);
    sigset_t all_signals;
    sigfillset(&all_signals);
    posix_spawnattr_setsigmask(&attributes, &no_signals);
    posix_spawnattr_setsigdefault(&attributes, &all_signals);
    // Blocked and ignored signals survive an exec; the two sets above undo that, but take effect
    // only with their flags given here.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSID);
  }
  ~SpawnSetup() {
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

unsigned WaitForIntermediate(pid_t intermediate) {
  int status = 0;
  while (::waitpid(intermediate, &status, 0) < 0) {
    // A caller that ignores SIGCHLD has its children reaped for it: the
    // outcome is lost, and the program was found and executable.
    if (errno != EINTR) return errno == ECHILD ? kStarted : kStartOutOfResources;
  }
  return WIFEXITED(status) ? static_cast<unsigned>(WEXITSTATUS(status)) : kStartOutOfResources;
}

}  // namespace

std::optional<std::string> FindExecutable(const std::string& program) {
  if (program.empty()) return std::nullopt;
  if (program.find('/') != std::string::npos) {
    if (IsExecutableFile(program)) return program;
    return std::nullopt;
  }
  const char* search = std::getenv("PATH");
  const std::string path = search != nullptr ? search : "/bin:/usr/bin";
  std::string::size_type start = 0;
  // The inclusive bound lets an empty last entry count: with "/bin:" start reaches 5, the size,
  // and "." is tried.
  while (start <= path.size()) {
    std::string::size_type end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    const std::string directory = end == start ? "." : path.substr(start, end - start);
    const std::string candidate = directory + "/" + program;
    if (IsExecutableFile(candidate)) return candidate;
    start = end + 1;
  }
  return std::nullopt;
}

unsigned SpawnDetached(const std::string& executable, const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  const SpawnSetup setup;

  const pid_t intermediate = ::fork();
  if (intermediate == 0) {
    pid_t program = 0;
    // posix_spawn returns its error instead of setting errno; _exit then skips the exit handlers
    // and stdio buffers copied from the caller.
    const int error =
        ::posix_spawn(&program, executable.c_str(), &setup.actions, &setup.attributes, argv.data(), environ);
    ::_exit(static_cast<int>(StartResultOf(error)));
  }
  if (intermediate < 0) return kStartOutOfResources;
  return WaitForIntermediate(intermediate);
}

}  // namespace tavlek::platform::posix
