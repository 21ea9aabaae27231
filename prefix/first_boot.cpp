#include "prefix/first_boot.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include "prefix/code_page.h"
#include "prefix/drive_mapping.h"

namespace tavlek::prefix {
namespace {

constexpr char kBelowUser[] = "AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";

// As Wine names the user's folder: $USER (measured), else the account's name.
std::string Login() {
  const char* named = std::getenv("USER");
  if (named != nullptr && *named != '\0' && std::string(named).find('/') == std::string::npos) return named;
  const passwd* user = ::getpwuid(::getuid());
  return user != nullptr && user->pw_name != nullptr ? user->pw_name : "user";
}

bool Exists(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

}  // namespace

std::string FirstBootProgramsFolder() {
  return "C:\\users\\" + Utf8ToAnsi(Login()) + "\\" + kBelowUser;
}

std::string FirstBootProgramsLinuxPath() {
  std::string below = kBelowUser;
  for (char& c : below) c = c == '\\' ? '/' : c;
  return WinePrefix() + "/drive_c/users/" + Login() + "/" + below;
}

std::optional<std::string> ProgramsFolderBeforeFirstBoot() {
  const std::string prefix = WinePrefix();
  if (Exists(prefix + "/user.reg") || Exists(prefix + "/system.reg") || !Exists(FirstBootProgramsLinuxPath())) {
    return std::nullopt;
  }
  return FirstBootProgramsFolder();
}

}  // namespace tavlek::prefix
