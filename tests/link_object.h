// The system's shell link object as a test uses it: created, asked for its
// PersistFile, every field set or read in one go, released at the end.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>

#include "platform/shell_link.h"

namespace tavlek::testing {

struct LinkValues {
  std::string path;
  std::string arguments;
  std::string working_directory;
  std::string icon_file;
  int icon_index = 0;
  std::uint16_t hotkey = 0;
  int show_command = 1;
  std::string description;

  bool operator==(const LinkValues& other) const {
    return path == other.path && arguments == other.arguments && working_directory == other.working_directory &&
           icon_file == other.icon_file && icon_index == other.icon_index && hotkey == other.hotkey &&
           show_command == other.show_command && description == other.description;
  }
};

// How GoogleTest shows link values in a failed comparison.
void PrintTo(const LinkValues& values, std::ostream* out);

class LinkObject {
 public:
  LinkObject();
  ~LinkObject();
  LinkObject(const LinkObject&) = delete;
  LinkObject& operator=(const LinkObject&) = delete;

  bool ok() const { return link_ != nullptr && persist_ != nullptr; }
  platform::ShellLink* operator->() const { return link_; }
  platform::ComResult Save(const std::u16string& path) { return persist_->Save(path.c_str(), /*remember=*/false); }
  platform::ComResult Load(const std::u16string& path) { return persist_->Load(path.c_str(), platform::kReadOnly); }

  // In the order the shortcut operations use, then the description when it is not empty.
  void Set(const LinkValues& values);
  // Every field through the getters (1024-byte buffers).
  LinkValues Get();

 private:
  platform::ShellLink* link_ = nullptr;
  platform::PersistFile* persist_ = nullptr;
};

// The show command and hotkey fields of a link file's header.
std::uint32_t StoredShowCommand(const std::string& file);
std::uint16_t StoredHotkey(const std::string& file);

}  // namespace tavlek::testing
