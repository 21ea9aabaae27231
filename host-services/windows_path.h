// Windows paths as the host reasons about them: a drive and a list of folder
// names, compared without regard to letter case (the code page's rules).
// Backslashes are found character by character, so a double-byte character
// whose second byte is 0x5C is never taken for a separator.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace tavlek::cli::paths {

struct SplitPath {
  std::string drive;                    // "C:"
  std::vector<std::string> components;  // folder names below the drive's root
};

// A full path ("C:\A\B\", or "\A" on the current drive) split at backslashes
// and slashes, with "." dropped and ".." going up (never above the root, as
// the system does). nullopt for a relative path or a UNC path.
std::optional<SplitPath> Split(const std::string& full_path);
// "C:\A\B", or "C:\" for a drive root.
std::string Join(const SplitPath& path);
// Whether Join(*Split(path)) is `path` itself, found without making either.
bool IsJoinedForm(const std::string& path);

bool SameName(const std::string& left, const std::string& right);
// True when `inner` lies below `outer` and is not `outer` itself.
bool IsStrictlyBelow(const SplitPath& inner, const SplitPath& outer);
// True when `inner` is `outer` or lies below it.
bool IsAtOrBelow(const SplitPath& inner, const SplitPath& outer);

// True when the last character of `text` is a backslash.
bool EndsWithBackslash(const std::string& text);
std::string WithoutTrailingBackslash(std::string text);
std::string WithTrailingBackslash(std::string text);
// `folder` and `name` with one backslash between them.
std::string Child(const std::string& folder, const std::string& name);
// The extension of a file name without its dot; "" when there is none.
std::string ExtensionOf(const std::string& name);

}  // namespace tavlek::cli::paths
