// Shortcut tests on a real folder: a bound recording host whose folder services
// do real folder work, a group given as a full path inside a scratch folder,
// and ways to read a saved link back through the system's own link object.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "items_disk.h"
#include "library_fixture.h"
#include "scratch_folder.h"

namespace tavlek::testing {

// Everything an add or a replace is given besides the names.
struct ItemArguments {
  std::string command_line = "C:\\APP\\RUN.EXE /S";
  std::string working_directory = "C:\\APP";
  std::string icon_file = "C:\\APP\\RUN.EXE";
  std::int32_t icon_index = 2;
  std::string hotkey;  // handed over writable, as the host does
  std::int32_t show_command = 3;
};

// A link file as the system's link object reads it back.
struct SavedLink {
  std::string path;
  std::string arguments;
  std::string working_directory;
  std::string description;
  std::uint16_t hotkey = 0;
  std::string icon_file;
  int icon_index = 0;
  int show_command = 0;  // from the file's bytes: the object's getter is not reliable under Wine
};

class ItemsTest : public LibraryTest {
 protected:
  ItemsTest();

  // The group inside the scratch folder ("Games" unless told otherwise),
  // named by its full path.
  std::string group() const { return group_; }
  void UseGroup(const std::string& folder_name) { group_ = scratch.Path(folder_name); }
  std::string LinkPath(const std::string& item_file) const { return group_ + "\\" + item_file; }
  void CreateGroupFolder() const;

  std::int32_t Add(const std::string& item, const ItemArguments& arguments);
  std::int32_t Replace(const std::string& old_item, const std::string& new_item, const ItemArguments& arguments,
                       TavlekHandle caller = 0x51);
  // The hotkey text as the last Add or Replace left it.
  const std::string& hotkey_after() const { return hotkey_after_; }

  ScratchFolder scratch;

 private:
  std::string group_;
  std::string hotkey_after_;
};

// The file's bytes; empty when it cannot be read.
std::vector<unsigned char> FileBytes(const std::string& path);
// Reads a link file through the system's link object (platform::CreateSystemShellLink).
bool ReadBackLink(const std::string& path, SavedLink* link);
// Writes a link file through the system's link object, description included.
bool WriteSystemLink(const std::string& path, const SavedLink& link);

}  // namespace tavlek::testing
