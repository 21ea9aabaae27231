/*
 * Starts programs with posix_spawn and waits for them to end. RunThisProgram gives the child two
 * pipes and reads both before it waits for the exit status, while RunQuietly sends the output to
 * /dev/null and only waits. Both build argv from pointers into their own strings, which must stay
 * unchanged until the spawn returns. ProgramAtHand starts nothing and only looks.
 */
#include "prefixes/program_run.h"

#include <fcntl.h>
#include <limits.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace tavlek::prefixes {

ProgramRun RunThisProgram(const std::vector<std::string>& arguments, const std::string& program) {
  ProgramRun run;
  char self[PATH_MAX];
  const ssize_t length =
      program.empty() ? ::readlink("/proc/self/exe", self, sizeof self - 1) : program.copy(self, sizeof self - 1);
  if (length <= 0) {
    run.err = std::string("this program cannot be found: ") + std::strerror(errno);
    return run;
  }
  self[length] = '\0';
  int out[2];
  int err[2];
  // O_CLOEXEC closes these ends when the child's program starts; the copies made by dup2 as 1 and
  // 2 stay open.
  if (::pipe2(out, O_CLOEXEC) != 0) return run;
  if (::pipe2(err, O_CLOEXEC) != 0) {
    ::close(out[0]), ::close(out[1]);
    return run;
  }
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  ::posix_spawn_file_actions_adddup2(&actions, err[1], 2);
  std::vector<std::string> words = {self};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  pid_t child = 0;
  // Our write ends are closed right after this, started or not: while one is open, read would
  // never report the end.
  const int spawned = ::posix_spawn(&child, self, &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  ::close(out[1]);
  ::close(err[1]);
  // posix_spawn returns the error number itself, so strerror takes `spawned`, not errno.
  if (spawned != 0) {
    ::close(out[0]), ::close(err[0]);
    run.err = std::string("this program did not start: ") + std::strerror(spawned);
    return run;
  }
  // Both streams at once: a child that fills one while we wait on the other would hang.
  pollfd streams[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
  std::string* texts[2] = {&run.out, &run.err};
  // `open` counts the streams that have not ended.
  for (int open = 2; open > 0;) {
    if (::poll(streams, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // Any event leads to a read, not just POLLIN: a closed pipe may report only POLLHUP, and the
      // read's 0 then ends the stream.
      if (streams[i].fd < 0 || streams[i].revents == 0) continue;
      char block[65536];
      const ssize_t got = ::read(streams[i].fd, block, sizeof block);
      if (got > 0) {
        texts[i]->append(block, static_cast<std::size_t>(got));
      } else if (got == 0 || errno != EINTR) {
        ::close(streams[i].fd);
        // poll passes over a negative descriptor, so the other stream can go on alone.
        streams[i].fd = -1;
        --open;
      }
    }
  }
  for (pollfd& stream : streams) {
    if (stream.fd >= 0) ::close(stream.fd);
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  // An exit with 3 gives 3; death by a signal gives -1.
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

// Taken by value because argv needs writable characters.
int RunQuietly(std::vector<std::string> words, std::string* why) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  ::posix_spawn_file_actions_init(&actions);
  ::posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  ::posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t child = 0;
  const int spawned = ::posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ);
  ::posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    *why = words[0] + " did not start: " + std::strerror(spawned);
    return -1;
  }
  int status = 0;
  while (::waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) {
      *why = words[0] + ": " + std::strerror(errno);
      return -1;
    }
  }
  if (!WIFEXITED(status)) {
    *why = words[0] + " was killed";
    return -1;
  }
  return WEXITSTATUS(status);
}

bool ProgramAtHand(const std::string& program) {
  // A name with a slash is not searched for in PATH, just as posix_spawnp treats it.
  if (program.find('/') != std::string::npos) return ::access(program.c_str(), X_OK) == 0;
  const char* path = std::getenv("PATH");
  const std::string folders = path != nullptr ? path : "/usr/bin:/bin";
  for (std::size_t start = 0; start <= folders.size();) {
    const std::size_t colon = std::min(folders.find(':', start), folders.size());
    const std::string folder = folders.substr(start, colon - start);
    // Empty parts are skipped: "/a::/b" tries /a and /b.
    if (!folder.empty() && ::access((folder + "/" + program).c_str(), X_OK) == 0) return true;
    start = colon + 1;
  }
  return false;
}

}  // namespace tavlek::prefixes
