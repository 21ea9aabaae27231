/*
 * Turns the TOML file into a Configuration in three steps: ReadConfiguration loads the bytes,
 * ParseConfiguration has toml++ parse them, and Reader walks the parsed tables and checks each
 * value. The first error ends the walk: its text is kept in the Reader and `false` is handed up
 * through the callers until ParseConfiguration returns nullopt. Unknown keys only add warnings, so
 * they reach the caller with a configuration that was accepted.
 */
#include "config/configuration.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <toml++/toml.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace tavlek::config {
namespace {

// In bytes: 1u << 20 is 1048576, and a file of exactly that size is still read.
constexpr std::size_t kLargestFile = 1u << 20;

std::string Place(const std::string& file, const toml::source_region& region) {
  return file + ":" + std::to_string(region.begin.line) + ":" + std::to_string(region.begin.column);
}

// Serves one text. After a failed Read the configuration may be partly filled and must be dropped,
// as ParseConfiguration does; why() has a meaning only then.
class Reader {
 public:
  explicit Reader(std::string file) : file_(std::move(file)) {}

  bool Read(const toml::table& root, Configuration& configuration) {
    for (const auto& [key, node] : root) {
      if (key == "defaults") {
        if (!ReadDefaults(node, configuration)) return false;
      } else if (key == "prefix") {
        if (!ReadPrefixes(node, configuration)) return false;
      } else {
        Unknown(std::string(key.str()), node, configuration);
      }
    }
    return true;
  }

  const std::string& why() const { return why_; }

 private:
  // Returns false in every case, so that a check can note its reason and leave in one statement.
  bool Fail(const std::string& name, const toml::node& node, const std::string& problem) {
    why_ = Place(file_, node.source()) + ": " + name + " " + problem;
    return false;
  }

  void Unknown(const std::string& name, const toml::node& node, Configuration& configuration) {
    configuration.warnings.push_back(Place(file_, node.source()) + ": unknown key " + name + " is passed over");
  }

  // TOML can write a NUL as an escape in a text; it is refused here because a C string made of the
  // text would end there. `text` is already overwritten when that check fails.
  bool ReadText(const std::string& name, const toml::node& node, std::string& text) {
    const auto* value = node.as_string();
    if (value == nullptr) return Fail(name, node, "must be a text");
    text = value->get();
    if (text.find('\0') != std::string::npos) return Fail(name, node, "holds a NUL character");
    return true;
  }

  // The words are gathered apart and moved into `wine` only when all of them are good, so a
  // refused list leaves `wine` as it was. Elements are counted from 0 in messages:
  // "defaults.wine[1]" is the second word. Only the program, the first word, must not be empty; an
  // empty argument is kept.
  bool ReadWine(const std::string& name, const toml::node& node, std::optional<std::vector<std::string>>& wine) {
    const auto* list = node.as_array();
    if (list == nullptr) return Fail(name, node, "must be a list of texts (the program and its arguments)");
    if (list->empty()) return Fail(name, node, "is empty: it must name a program");
    std::vector<std::string> words;
    for (std::size_t i = 0; i < list->size(); ++i) {
      std::string word;
      if (!ReadText(name + "[" + std::to_string(i) + "]", (*list)[i], word)) return false;
      words.push_back(std::move(word));
    }
    if (words[0].empty()) return Fail(name, node, "names an empty program");
    wine = std::move(words);
    return true;
  }

  bool ReadDefaults(const toml::node& node, Configuration& configuration) {
    const auto* table = node.as_table();
    if (table == nullptr) return Fail("defaults", node, "must be a table ([defaults])");
    for (const auto& [key, value] : *table) {
      const std::string name = "defaults." + std::string(key.str());
      if (key == "wine") {
        if (!ReadWine(name, value, configuration.default_wine)) return false;
      } else {
        Unknown(name, value, configuration);
      }
    }
    return true;
  }

  // The check for tables comes first because as_table() below is dereferenced without a test of
  // its own.
  bool ReadPrefixes(const toml::node& node, Configuration& configuration) {
    const auto* list = node.as_array();
    if (list == nullptr || !list->is_array_of_tables()) {
      return Fail("prefix", node, "must be a list of tables ([[prefix]])");
    }
    for (std::size_t i = 0; i < list->size(); ++i) {
      const toml::table& table = *(*list)[i].as_table();
      // Counted from 1, unlike the words of a wine list: "prefix[1]" is the first [[prefix]] of
      // the file.
      const std::string name = "prefix[" + std::to_string(i + 1) + "]";
      PrefixSetting prefix;
      prefix.where = Place(file_, table.source());
      bool has_path = false;
      for (const auto& [key, value] : table) {
        const std::string member = name + "." + std::string(key.str());
        if (key == "path") {
          if (!ReadText(member, value, prefix.path)) return false;
          if (prefix.path.empty()) return Fail(member, value, "is empty");
          has_path = true;
        } else if (key == "label") {
          std::string label;
          if (!ReadText(member, value, label)) return false;
          if (label.empty() || label.find_first_of("/\n\r") != std::string::npos) {
            return Fail(member, value, "must be a name: not empty, without a slash or a line break");
          }
          prefix.label = std::move(label);
        } else if (key == "wine") {
          if (!ReadWine(member, value, prefix.wine)) return false;
        } else if (key == "menu") {
          const auto* flag = value.as_boolean();
          if (flag == nullptr) return Fail(member, value, "must be true or false");
          prefix.menu = flag->get();
        } else {
          Unknown(member, value, configuration);
        }
      }
      // Known only after all the keys were seen, since toml++ walks a table in the order of its
      // sorted keys: "label" comes before "path" wherever they stand in the file.
      if (!has_path) return Fail(name, table, "has no path");
      prefix.path = WithHome(prefix.path);
      configuration.prefixes.push_back(std::move(prefix));
    }
    return true;
  }

  // Only a lone "~" or a leading "~/" is replaced: with HOME=/home/me, "~/Games" becomes
  // /home/me/Games, while "~other/Games" stays as it is. Without an absolute HOME the path is
  // returned unchanged, tilde included.
  static std::string WithHome(const std::string& path) {
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home != '/' || (path != "~" && path.compare(0, 2, "~/") != 0)) return path;
    return home + path.substr(1);
  }

  std::string file_;
  std::string why_;
};

}  // namespace

// A relative or empty XDG_CONFIG_HOME counts as unset and HOME is tried next, so the place never
// depends on the working directory.
std::string ConfigurationFile() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  if (config != nullptr && *config == '/') return std::string(config) + "/tavlek/config.toml";
  const char* home = std::getenv("HOME");
  if (home != nullptr && *home == '/') return std::string(home) + "/.config/tavlek/config.toml";
  return "";
}

// `file` is used for messages and the result's own field; nothing is opened here. The exception of
// toml++ ends here as nullopt and `why`, in the same FILE:LINE:COLUMN form as the Reader's errors.
std::optional<Configuration> ParseConfiguration(std::string_view text, const std::string& file, std::string* why) {
  Configuration configuration;
  configuration.file = file;
  toml::table root;
  try {
    root = toml::parse(text, file);
  } catch (const toml::parse_error& error) {
    *why = Place(file, error.source()) + ": " + std::string(error.description());
    return std::nullopt;
  }
  Reader reader(file);
  if (!reader.Read(root, configuration)) {
    *why = reader.why();
    return std::nullopt;
  }
  return configuration;
}

std::optional<Configuration> ReadConfiguration(const std::string& file, std::string* why) {
  if (file.empty()) return Configuration{};
  // O_NONBLOCK: a FIFO in the file's place must not hang the program.
  const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (descriptor < 0) {
    // A missing folder on the way gives ENOENT too and counts as no file; other failures, such as
    // a denied permission, are errors.
    if (errno == ENOENT) return Configuration{};
    *why = file + ": " + std::strerror(errno);
    return std::nullopt;
  }
  struct stat status {};
  std::string text;
  // Asked of the open descriptor, not of the path, so the answer is about the very file that is
  // read. A failed fstat counts as not regular, and `status` is then not looked at.
  bool regular = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
  if (regular && static_cast<std::size_t>(status.st_size) > kLargestFile) {
    *why = file + ": holds more than " + std::to_string(kLargestFile) + " bytes";
    ::close(descriptor);
    return std::nullopt;
  }
  char block[65536];
  // Skipped altogether for what is not regular; otherwise it reads until read() returns 0, the end
  // of the file.
  for (ssize_t got; regular && (got = ::read(descriptor, block, sizeof block)) != 0;) {
    if (got < 0) {
      *why = file + ": " + std::strerror(errno);
      ::close(descriptor);
      return std::nullopt;
    }
    text.append(block, static_cast<std::size_t>(got));
  }
  ::close(descriptor);
  if (!regular) {
    *why = file + ": is no regular file";
    return std::nullopt;
  }
  return ParseConfiguration(text, file, why);
}

}  // namespace tavlek::config
