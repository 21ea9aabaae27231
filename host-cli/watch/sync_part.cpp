/*
 * Collects changed paths, shortens a list that is too long, and carries it as one command-line
 * word to another run. ChangedPaths keeps a set in which no path lies below another, PartArgument
 * joins and escapes the result, and PartOfArgument undoes that, refusing whatever could not name
 * an entry below the folder. The two argument functions share Plain, so a byte added there changes
 * both sides at once.
 */
#include "watch/sync_part.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace tavlek::cli::watch {
namespace {

// Kept as they are; everything else is %XX, the separator "|" too.
bool Plain(unsigned char byte) {
  return std::isalnum(byte) != 0 || byte == ' ' || byte == '.' || byte == '_' || byte == '-' || byte == '/';
}

// Upper case only, as PartArgument writes it; -1 for anything else.
int HexValue(char digit) {
  if (digit >= '0' && digit <= '9') return digit - '0';
  if (digit >= 'A' && digit <= 'F') return digit - 'A' + 10;
  return -1;
}

}  // namespace

void ChangedPaths::Add(const std::string& path) {
  for (std::size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1)) {
    if (paths_.count(path.substr(0, slash)) != 0) return;  // held by one above it
  }
  // Those below it sort together, after every name that merely begins as it does.
  const std::string below = path + "/";
  // With "a", "a-b" and "a/c" as names, '-' sorts before '/', so a search from "a" would meet
  // "a-b" first and stop; from "a/" it starts at "a/c".
  for (auto at = paths_.lower_bound(below); at != paths_.end() && at->compare(0, below.size(), below) == 0;) {
    at = paths_.erase(at);
  }
  paths_.insert(path);
}

std::optional<std::vector<std::string>> ChangedPaths::AtMost(std::size_t most) const {
  ChangedPaths paths = *this;
  // Each round cuts one level off every path: for at most 2, "a/b/c", "a/b/d" and "e/f" become
  // "a/b" and "e". Add merges the equal and nested ones.
  while (paths.paths_.size() > most) {
    ChangedPaths folders;
    for (const std::string& path : paths.paths_) {
      const std::size_t slash = path.find_last_of('/');
      if (slash == std::string::npos) return std::nullopt;
      folders.Add(path.substr(0, slash));
    }
    paths = std::move(folders);
  }
  return std::vector<std::string>(paths.paths_.begin(), paths.paths_.end());
}

std::string PartArgument(const std::vector<std::string>& paths) {
  std::string argument;
  for (const std::string& path : paths) {
    if (!argument.empty()) argument += '|';
    for (const char c : path) {
      // A negative char would be undefined for isalnum and would print as more than two digits.
      const auto byte = static_cast<unsigned char>(c);
      if (Plain(byte)) {
        argument += c;
      } else {
        char escaped[4];
        std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
        argument += escaped;
      }
    }
  }
  return argument;
}

std::optional<std::vector<std::string>> PartOfArgument(const std::string& argument) {
  // Starts with one empty path, so an empty argument is refused below for its empty name.
  std::vector<std::string> paths(1);
  for (std::size_t i = 0; i < argument.size(); ++i) {
    const char c = argument[i];
    if (c == '|') {
      paths.emplace_back();
    } else if (c == '%') {
      const int high = i + 2 < argument.size() ? HexValue(argument[i + 1]) : -1;
      const int low = high >= 0 ? HexValue(argument[i + 2]) : -1;
      if (low < 0) return std::nullopt;
      paths.back() += static_cast<char>(high * 16 + low);
      i += 2;
    } else if (Plain(static_cast<unsigned char>(c))) {
      paths.back() += c;
    } else {
      return std::nullopt;
    }
  }
  // Names below the folder, none that leads out of it.
  for (const std::string& path : paths) {
    // Running up to and including the size lets a trailing slash yield an empty name, which is
    // refused like a leading or doubled one.
    for (std::size_t start = 0; start <= path.size();) {
      const std::size_t slash = std::min(path.find('/', start), path.size());
      const std::string name = path.substr(start, slash - start);
      if (name.empty() || name == "." || name == "..") return std::nullopt;
      start = slash + 1;
    }
  }
  return paths;
}

}  // namespace tavlek::cli::watch
