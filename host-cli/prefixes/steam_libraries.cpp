/*
 * Finds the Steam libraries of a user: the default folders first, then those that each default's
 * libraryfolders.vdf names. NextToken cuts the VDF text into quoted texts and braces,
 * LibraryPathsOfVdf pairs the quoted ones as key and value, and SteamLibraries resolves the
 * folders so that several links to one library give one result.
 */
#include "prefixes/steam_libraries.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <optional>

#include "menu/files.h"

namespace tavlek::prefixes {
namespace {

constexpr std::size_t kLargestVdf = 4u << 20;

// The next token of a VDF text: a quoted text (escapes undone), or "{", "}";
// nullopt at the end. Unquoted words and // comments are passed over.
std::optional<std::string> NextToken(std::string_view text, std::size_t& at, bool& quoted) {
  while (at < text.size()) {
    const char c = text[at];
    if (std::isspace(static_cast<unsigned char>(c))) {
      ++at;
    } else if (text.compare(at, 2, "//") == 0) {
      at = text.find('\n', at);
      if (at == std::string_view::npos) at = text.size();
    } else if (c == '{' || c == '}') {
      ++at;
      quoted = false;
      return std::string(1, c);
    } else if (c == '"') {
      std::string token;
      for (++at; at < text.size() && text[at] != '"'; ++at) {
        if (text[at] == '\\' && at + 1 < text.size()) {
          const char escaped = text[++at];
          // An escaped quote or backslash stands for itself, so it does not end the text.
          token += escaped == 'n' ? '\n' : escaped == 't' ? '\t' : escaped;
        } else {
          token += text[at];
        }
      }
      // Steps over the closing quote. If there was none, `at` is now size + 1, and the next call
      // returns nullopt.
      ++at;
      quoted = true;
      return token;
    } else {
      while (at < text.size() && !std::isspace(static_cast<unsigned char>(text[at])) && text[at] != '"') ++at;
    }
  }
  return std::nullopt;
}

std::string LowerCase(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::optional<std::string> ResolvedFolder(const std::string& path) {
  char resolved[PATH_MAX];
  struct stat status {};
  // A library on a drive that is not mounted fails here and is left out.
  if (::realpath(path.c_str(), resolved) == nullptr || ::stat(resolved, &status) != 0 || !S_ISDIR(status.st_mode)) {
    return std::nullopt;
  }
  return std::string(resolved);
}

}  // namespace

std::vector<std::string> LibraryPathsOfVdf(std::string_view text) {
  std::vector<std::string> paths;
  std::size_t at = 0;
  bool quoted = false;
  std::optional<std::string> key;  // a quoted text waiting for its value
  while (auto token = NextToken(text, at, quoted)) {
    if (!quoted) {
      // A brace drops the waiting key. In "0" { "path" "/mnt/g" } the "0" goes at "{", so "path"
      // is read as a key and not as the value of "0".
      key.reset();
      continue;
    }
    if (!key) {
      key = std::move(*token);
      continue;
    }
    if (LowerCase(*key) == "path" && !token->empty()) paths.push_back(*token);
    key.reset();
  }
  return paths;
}

std::vector<std::string> SteamLibraries(const std::string& home, const std::string& data_home) {
  std::vector<std::string> libraries;
  const auto add = [&](const std::string& folder) {
    const auto resolved = ResolvedFolder(folder);
    if (resolved && std::find(libraries.begin(), libraries.end(), *resolved) == libraries.end()) {
      libraries.push_back(*resolved);
    }
  };
  for (const std::string& default_library :
       {home + "/.steam/steam", data_home + "/Steam", home + "/.var/app/com.valvesoftware.Steam/data/Steam"}) {
    add(default_library);
  }
  // Counted before the loop, since add lengthens the list: libraries found in a file are not
  // searched for further files.
  const std::size_t defaults = libraries.size();
  for (std::size_t i = 0; i < defaults; ++i) {
    const auto text = menu::ReadRegularFile(libraries[i] + "/steamapps/libraryfolders.vdf", kLargestVdf);
    if (!text) continue;
    for (const std::string& path : LibraryPathsOfVdf(*text)) {
      // A relative path would be resolved against the current folder, so it is passed over.
      if (!path.empty() && path[0] == '/') add(path);
    }
  }
  return libraries;
}

}  // namespace tavlek::prefixes
