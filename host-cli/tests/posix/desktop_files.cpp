#include "desktop_files.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "child_process.h"

namespace tavlek::cli::testing::desktop {

namespace fs = std::filesystem;

// A file that cannot be opened reads as "", the same as an empty one; callers that care must check
// IsFile first.
std::string Read(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

void Write(const std::string& path, const std::string& text) {
  fs::create_directories(fs::path(path).parent_path());
  // The temporary stream closes at the end of this statement, so the text is in the file before a
  // program started next looks at it.
  std::ofstream(path, std::ios::binary) << text;
}

bool IsFile(const std::string& path) {
  struct stat status {};
  // With lstat a link whose target is gone still counts as there, and so does a folder.
  return ::lstat(path.c_str(), &status) == 0;
}

// A missing root gives the same "" as an empty one, and folders without files leave no trace. With
// root "/t", a file "/t/a/b" holding "hi" adds "/a/b\nhi\n".
std::string Snapshot(const std::string& root) {
  std::string snapshot;
  if (!fs::exists(root)) return snapshot;
  std::vector<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_regular_file()) files.push_back(entry.path().string());
  }
  // Directory iteration has no fixed order; without the sort two equal trees could compare as
  // different.
  std::sort(files.begin(), files.end());
  for (const std::string& file : files) snapshot += file.substr(root.size()) + "\n" + Read(file) + "\n";
  return snapshot;
}

std::vector<std::string> FilesEndingIn(const std::string& root, const std::string& suffix) {
  std::vector<std::string> found;
  if (!fs::exists(root)) return found;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    const std::string path = entry.path().string();
    // The size check comes first because the subtraction below is unsigned and would wrap for a
    // path shorter than the suffix.
    if (entry.is_regular_file() && path.size() > suffix.size() &&
        path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0) {
      found.push_back(path);
    }
  }
  return found;
}

std::string ShellQuoted(const std::string& text) {
  std::string quoted = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the text, adds \' and opens it
  // again: it's becomes 'it'\''s'.
  for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

std::pair<int, std::string> Shell(const std::string& command) {
  std::string output;
  FILE* pipe = ::popen((command + " 2>&1").c_str(), "r");
  if (pipe == nullptr) return {-1, ""};
  char block[4096];
  // Reading goes on to the end of the output before pclose, so a talkative command is not stopped
  // by a full or closed pipe.
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, pipe)) > 0;) output.append(block, got);
  const int status = ::pclose(pipe);
  // A shell ended by a signal has no exit status and is reported as -1, like a pipe that could not
  // be opened.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

bool HaveTool(const char* name) {
  // The name goes into the command unquoted, so it must be a plain word.
  return Shell(std::string("command -v ") + name).first == 0;
}

void MakePrefix(const std::string& folder) {
  std::filesystem::create_directories(folder + "/drive_c/windows/Start Menu/Programs");
  Write(folder + "/system.reg", "WINE REGISTRY Version 2\n");
}

std::string Resolved(const std::string& path) {
  char resolved[PATH_MAX];
  // A path that does not resolve, such as one not made yet, comes back unchanged.
  return ::realpath(path.c_str(), resolved) != nullptr ? resolved : path;
}

std::string DesktopToolComplaints(const std::string& data_home, const std::string& config_home) {
  std::string complaints;
  for (const char* suffix : {".desktop", ".directory"}) {
    for (const std::string& file : FilesEndingIn(data_home, suffix)) {
      const auto [status, output] = Shell("desktop-file-validate " + ShellQuoted(file));
      // Output counts as a complaint even with status 0, since the validator may print remarks on
      // a file it accepts. A missing tool shows up here too, through the shell's non-zero status.
      if (status != 0 || !output.empty()) complaints += file + ":\n" + output;
    }
  }
  for (const std::string& file : FilesEndingIn(config_home, ".menu")) {
    const auto [status, output] = Shell("xmllint --noout " + ShellQuoted(file));
    if (status != 0) complaints += file + ":\n" + output;
  }
  return complaints;
}

Launcher::Launcher(std::string root, std::string data_home, std::string config_home)
    : root_(std::move(root)), data_home_(std::move(data_home)), config_home_(std::move(config_home)) {
  // The parameters have been moved from by now, so the body must use the members.
  const std::string record = root_ + "/record";
  // The script writes to record.part and renames it when done, so whoever sees the record sees all
  // of it. The first line is the prefix, then come the arguments.
  Write(root_ + "/bin/wine",
        "#!/bin/sh\n{ printf '%s\\n' \"$WINEPREFIX\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > " +
            ShellQuoted(record + ".part") + " && mv " + ShellQuoted(record + ".part") + " " + ShellQuoted(record) +
            "\n");
  fs::permissions(root_ + "/bin/wine", fs::perms::owner_all);
}

std::string Launcher::Launch(const std::string& entry) const {
  const std::string record = root_ + "/record";
  // A record left by an earlier launch would end the wait at once and be taken for this one's.
  fs::remove(record);
  // The old PATH stays behind the scratch bin folder, because gio itself has to be found through
  // it.
  const char* path = std::getenv("PATH");
  // gio keeps its own state in the home it is given: the scratch folder's.
  const auto [status, output] = Shell(
      "env PATH=" + ShellQuoted(root_ + "/bin:" + (path ? path : "/usr/bin:/bin")) + " HOME=" + ShellQuoted(root_) +
      " XDG_DATA_HOME=" + ShellQuoted(data_home_) + " XDG_CONFIG_HOME=" + ShellQuoted(config_home_) +
      " XDG_CACHE_HOME=" + ShellQuoted(root_ + "/cache") + " gio launch " + ShellQuoted(entry));
  if (status != 0) return "gio launch failed: " + output;
  // The launched program records its run by a rename: the marker to wait on.
  tavlek::testing::WaitUntil([&] { return IsFile(record); }, std::chrono::seconds(20));
  return Read(record);
}

}  // namespace tavlek::cli::testing::desktop
