/*
 * Runs the program in child processes and gives back their status and output, and looks at the
 * prefix they work on. Every start goes through Spawn, which sends standard output and standard
 * error to files named after a tag, and Wait reads those files once the child has ended, so it
 * needs the same tag. Run, RunPlain and RunShell do both steps under the tag "run". Start and
 * StartPlain return at once, so that a caller can follow the output or use KillAt before it calls
 * Wait.
 */
#include "host_program.h"

#include <fcntl.h>
#include <ftw.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "child_process.h"

namespace tavlek::cli::testing {
namespace {

// nftw hands its callback no pointer of the caller's, so Listing passes its vector through this
// global. It is set only during the walk, and two walks at the same time would share it.
std::vector<std::string>* listing_sink = nullptr;

// Returning 0 tells nftw to go on; any other value would end the walk.
int Collect(const char* path, const struct stat*, int, struct FTW*) {
  listing_sink->push_back(path);
  return 0;
}

// A file that is missing or still empty gives "", with no error.
std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

tavlek::testing::PrefixLayout FreshPrefix() {
  tavlek::testing::PrefixLayout layout;
  layout.windows_folder = true;  // as a fresh prefix has it
  layout.in_force = false;
  return layout;
}

}  // namespace

// prefix_ is taken from scratch_, which is declared before it and so is built first. Without a
// scratch folder there is nothing to run against, so the whole test program stops.
HostProgram::HostProgram() : scratch_("e2e", FreshPrefix(), "prefix"), prefix_(scratch_.prefix()) {
  if (!scratch_.ok()) std::abort();
}

HostProgram::~HostProgram() = default;

// Multiplying before dividing makes the last point exact: before 10, made 7 and count 4 give 10,
// 12, 14 and 17. The max keeps a count of 1 from dividing by zero and yields `before` alone.
std::vector<std::size_t> KillPoints(std::size_t before, std::size_t made, int count) {
  std::vector<std::size_t> points;
  for (int i = 0; i < count; ++i) points.push_back(before + made * i / std::max(count - 1, 1));
  return points;
}

ProgramRun HostProgram::Run(const std::vector<std::string>& arguments, const RunOptions& options) const {
  std::vector<std::string> all{"--prefix", prefix_};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return RunPlain(all, options);
}

ProgramRun HostProgram::RunPlain(const std::vector<std::string>& arguments, const RunOptions& options) const {
  std::vector<std::string> words{TAVLEK_HOST_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  int input = -1;
  const pid_t child = Spawn(words, options, "run", &input);
  // Written while the program runs; one that stops reading early breaks the pipe, which is no error here.
  for (std::size_t done = 0; done < options.input.size();) {
    // Output goes to files and not to pipes, so the child cannot get stuck on a full pipe while
    // this end is still writing. Spawn has set SIGPIPE to be ignored, so a broken pipe shows as -1
    // here. Closing the pipe afterwards is what gives the program its end of input.
    const ssize_t written = ::write(input, options.input.data() + done, options.input.size() - done);
    if (written <= 0) break;
    done += static_cast<std::size_t>(written);
  }
  ::close(input);
  return Wait(child, "run", options.timeout_seconds);
}

// The prefix reaches bash as a variable and is expanded inside quotes, so blanks in its path do no
// harm. The pipe is closed at once: commands read end of file unless the command line feeds them.
ProgramRun HostProgram::RunShell(const std::string& command_line, const RunOptions& options) const {
  RunOptions shell = options;
  shell.environment.push_back(std::string("TAVLEK=") + TAVLEK_HOST_PROGRAM);
  shell.environment.push_back("PREFIX=" + prefix_);
  int input = -1;
  const pid_t child =
      Spawn({"/bin/bash", "-c", "cd \"$(dirname \"$PREFIX\")\" && " + command_line}, shell, "run", &input);
  ::close(input);
  return Wait(child, "run", options.timeout_seconds);
}

// The caller must Wait for the child. Runs that overlap need different tags, since Spawn empties
// the tag's files when it opens them.
pid_t HostProgram::Start(const std::vector<std::string>& arguments, const std::string& tag) const {
  std::vector<std::string> words{TAVLEK_HOST_PROGRAM, "--prefix", prefix_};
  words.insert(words.end(), arguments.begin(), arguments.end());
  int input = -1;
  const pid_t child = Spawn(words, {}, tag, &input);
  ::close(input);
  return child;
}

// Of the options only environment and own_group take effect here; the time limit is the one given
// to Wait.
pid_t HostProgram::StartPlain(const std::vector<std::string>& arguments, const std::string& tag,
                              const RunOptions& options) const {
  std::vector<std::string> words{TAVLEK_HOST_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  int input = -1;
  const pid_t child = Spawn(words, options, tag, &input);
  ::close(input);
  return child;
}

// The caller owns the write end put in `input` and must close it, or the program waits for more
// input.
pid_t HostProgram::Spawn(const std::vector<std::string>& words, const RunOptions& options, const std::string& tag,
                         int* input) const {
  const std::string out_file = root() + "/" + tag + ".out";
  const std::string err_file = root() + "/" + tag + ".err";
  // execv wants pointers to writable characters, so they point into this copy, which has to
  // outlive the call.
  std::vector<std::string> copy = words;
  std::vector<char*> argv;
  for (std::string& word : copy) argv.push_back(word.data());
  argv.push_back(nullptr);
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) std::abort();
  ::signal(SIGPIPE, SIG_IGN);

  const pid_t child = ::fork();
  // An ignored signal stays ignored across exec, so the child puts SIGPIPE back to its default
  // before it becomes the program. If execv fails, the child ends with 127, and _exit keeps it
  // from flushing buffers copied from the test.
  if (child == 0) {
    if (options.own_group) ::setpgid(0, 0);
    ::dup2(pipe_ends[0], 0);
    ::close(pipe_ends[0]);
    ::close(pipe_ends[1]);
    ::dup2(::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666), 1);
    ::dup2(::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666), 2);
    ::setenv("TAVLEK_FOLDER_OPENER", "true", 1);  // show opens nothing on the test's desktop
    ::setenv("XDG_DATA_HOME", data_home().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config_home().c_str(), 1);
    ::unsetenv("TAVLEK_WINE");
    // Later settings win: the defaults above, then SetEnvironment's, then those of this one run.
    for (const auto& [name, value] : environment_) ::setenv(name.c_str(), value.c_str(), 1);
    for (const std::string& setting : options.environment) {
      // Split at the first "=", so a value may hold more of them. "NAME=" sets the variable to
      // nothing and does not remove it.
      const auto equals = setting.find('=');
      ::setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
    }
    ::signal(SIGPIPE, SIG_DFL);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  ::close(pipe_ends[0]);
  *input = pipe_ends[1];
  return child;
}

ProgramRun HostProgram::Wait(pid_t child, const std::string& tag, int timeout_seconds) const {
  const tavlek::testing::ChildEnd end =
      tavlek::testing::WaitWithin(child, std::chrono::seconds(timeout_seconds), std::chrono::milliseconds(2));
  // The time limit is asked about first, because a run killed at its limit has also ended by a
  // signal and would otherwise count as kKilled.
  const int code = end.timed_out ? kTimedOut : WIFEXITED(end.status) ? WEXITSTATUS(end.status) : kKilled;
  return {code, ReadAll(root() + "/" + tag + ".out"), ReadAll(root() + "/" + tag + ".err")};
}

std::string HostProgram::ErrorsSoFar(const std::string& tag) const {
  return ReadAll(root() + "/" + tag + ".err");
}

std::string HostProgram::OutputSoFar(const std::string& tag) const {
  return ReadAll(root() + "/" + tag + ".out");
}

// lstat does not follow links, so a link whose target is missing still counts as there.
bool HostProgram::Exists(const std::string& relative) const {
  struct stat info;
  return ::lstat(DrivePath(relative).c_str(), &info) == 0;
}

// Links are listed but not followed. The prefix itself is one of the paths and becomes an empty
// line, so a prefix with just drive_c/windows has three lines.
std::string HostProgram::Listing() const {
  std::vector<std::string> paths;
  listing_sink = &paths;
  ::nftw(prefix_.c_str(), &Collect, 16, FTW_PHYS);
  listing_sink = nullptr;
  // nftw goes by the order the folder is stored in, which may differ between equal trees.
  std::sort(paths.begin(), paths.end());
  std::string listing;
  for (const std::string& path : paths) listing += path.substr(prefix_.size()) + "\n";
  return listing;
}

std::size_t HostProgram::PathCount() const {
  const std::string listing = Listing();
  return static_cast<std::size_t>(std::count(listing.begin(), listing.end(), '\n'));
}

void HostProgram::KillAt(pid_t child, std::size_t paths) const {
  const auto ended = [child] {
    // WNOWAIT leaves an ended child to be collected, so Wait can still get its status, and its
    // process number cannot pass to another process before the kill. While the child runs, waitid
    // succeeds with si_pid 0, hence the comparison.
    siginfo_t info{};
    return ::waitid(P_PID, child, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == child;
  };
  tavlek::testing::WaitUntil([&] { return ended() || PathCount() >= paths; }, std::chrono::seconds(30),
                             std::chrono::milliseconds(0));
  ::kill(child, SIGKILL);
}

// Makes no folders: one named in `relative` must exist already.
std::string HostProgram::WriteFile(const std::string& relative, const std::string& text) const {
  const std::string path = root() + "/" + relative;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

}  // namespace tavlek::cli::testing
