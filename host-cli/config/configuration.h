// The user's configuration of tavlek: $XDG_CONFIG_HOME/tavlek/config.toml
// (~/.config/tavlek/config.toml without it), in TOML:
//   [defaults]  wine = ["wine"]
//   [[prefix]]  path = "~/Games/Some Game"  label = "..."  wine = [...]  menu = true
// A file that does not parse, a key of the wrong type, a prefix without a
// path, or a text that holds a NUL (or an empty wine list) is an error that
// names the place; a key it does not know is a warning.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlek::config {

struct PrefixSetting {
  std::string path;   // as written, "~" expanded with $HOME
  std::string where;  // "FILE:LINE:COLUMN", for the warnings about this prefix
  std::optional<std::string> label;
  std::optional<std::vector<std::string>> wine;
  std::optional<bool> menu;
};

struct Configuration {
  std::string file;  // "" when there is no file
  std::optional<std::vector<std::string>> default_wine;
  std::vector<PrefixSetting> prefixes;
  std::vector<std::string> warnings;  // unknown keys, each with its place
};

// Where the file is; "" when neither XDG_CONFIG_HOME nor HOME name a folder.
std::string ConfigurationFile();

// `text` as the file `file` holds it; nullopt and `why` (with the line and
// column, or the key) when it is no configuration.
std::optional<Configuration> ParseConfiguration(std::string_view text, const std::string& file, std::string* why);
// The file: a missing one is an empty configuration; one that is no regular
// file, or cannot be read, is an error as a bad text is.
std::optional<Configuration> ReadConfiguration(const std::string& file, std::string* why);

}  // namespace tavlek::config
