#include "host_program.h"

#include <fcntl.h>
#include <ftw.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tavlek::cli::testing {
namespace {

std::vector<std::string>* listing_sink = nullptr;

int Collect(const char* path, const struct stat*, int, struct FTW*) {
  listing_sink->push_back(path);
  return 0;
}

int RemoveOne(const char* path, const struct stat*, int, struct FTW*) {
  return ::remove(path);
}

std::string ReadAll(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

}  // namespace

HostProgram::HostProgram() {
  const char* temporary = std::getenv("TMPDIR");
  std::string pattern =
      std::string(temporary != nullptr && *temporary != '\0' ? temporary : "/tmp") + "/tavlek-e2e-XXXXXX";
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  prefix_ = pattern + "/prefix";
  ::mkdir(prefix_.c_str(), 0777);
  ::mkdir((prefix_ + "/drive_c").c_str(), 0777);
  ::mkdir((prefix_ + "/drive_c/windows").c_str(), 0777);
}

HostProgram::~HostProgram() {
  const std::string root = prefix_.substr(0, prefix_.rfind('/'));
  ::nftw(root.c_str(), &RemoveOne, 16, FTW_DEPTH | FTW_PHYS);
}

ProgramRun HostProgram::Run(const std::vector<std::string>& arguments) const {
  std::vector<std::string> all{"--prefix", prefix_};
  all.insert(all.end(), arguments.begin(), arguments.end());
  return RunPlain(all);
}

ProgramRun HostProgram::RunPlain(const std::vector<std::string>& arguments) const {
  const std::string root = prefix_.substr(0, prefix_.rfind('/'));
  const std::string out_file = root + "/out";
  const std::string err_file = root + "/err";
  std::vector<std::string> words{TAVLEK_HOST_PROGRAM};
  words.insert(words.end(), arguments.begin(), arguments.end());
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(::open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666), 1);
    ::dup2(::open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666), 2);
    ::setenv("TAVLEK_FOLDER_OPENER", "true", 1);  // show opens nothing on the test's desktop
    ::setenv("XDG_DATA_HOME", data_home().c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config_home().c_str(), 1);
    ::unsetenv("TAVLEK_WINE");
    for (const auto& [name, value] : environment_) ::setenv(name.c_str(), value.c_str(), 1);
    ::execv(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(out_file), ReadAll(err_file)};
}

bool HostProgram::Exists(const std::string& relative) const {
  struct stat info;
  return ::lstat(DrivePath(relative).c_str(), &info) == 0;
}

std::string HostProgram::Listing() const {
  std::vector<std::string> paths;
  listing_sink = &paths;
  ::nftw(prefix_.c_str(), &Collect, 16, FTW_PHYS);
  listing_sink = nullptr;
  std::sort(paths.begin(), paths.end());
  std::string listing;
  for (const std::string& path : paths) listing += path.substr(prefix_.size()) + "\n";
  return listing;
}

std::string HostProgram::WriteFile(const std::string& relative, const std::string& text) const {
  const std::string path = prefix_.substr(0, prefix_.rfind('/')) + "/" + relative;
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

}  // namespace tavlek::cli::testing
