/*
 * Connects the shortcut tests to a real scratch folder and to the library's exported calls. The
 * constructor points the recording host's folder services at the disk and then binds the library;
 * Add and Replace pass a set of arguments through the exported functions and keep the hotkey text
 * as it was left. The link helpers go round the library and use the system's link object, so what
 * they read is an independent check of what was written.
 */
#include "items_fixture.h"

#include "link_object.h"
#include "platform/files.h"
#include "platform/shell_link.h"
#include "platform/text.h"

namespace tavlek::testing {
namespace {

std::u16string Wide(const std::string& path) {
  // One more unit makes room for the terminator, which stays part of the returned string's length.
  // A failed conversion gives an empty string.
  std::u16string wide(path.size() + 1, u'\0');
  if (platform::AnsiToWide(path.c_str(), wide.data(), static_cast<int>(wide.size())) == 0) return u"";
  return wide;
}

}  // namespace

// scratch is declared before group_ in the class and so exists when the group's path is made from
// it.
ItemsTest::ItemsTest() : group_(scratch.Path("Games")) {
  host.create_folder = [](const char* folder) { return CreateFolderTree(folder); };
  host.folder_exists = [](const char* folder) { return IsFolder(folder) ? 1 : 0; };
  BindAndResolve();
}

void ItemsTest::CreateGroupFolder() const {
  CreateFolderTree(group_);
}

std::int32_t ItemsTest::Add(const std::string& item, const ItemArguments& a) {
  // The library upper-cases the hotkey text in place, so it gets a writable, terminated copy and
  // the caller's arguments stay as they were.
  std::vector<char> hotkey(a.hotkey.begin(), a.hotkey.end());
  hotkey.push_back('\0');
  const std::int32_t result =
      TavlekAddItemEx(0x51, group_.c_str(), item.c_str(), a.command_line.c_str(), a.working_directory.c_str(),
                      a.icon_file.c_str(), a.icon_index, hotkey.data(), a.show_command, 0);
  // Has to be read after the call, as this is where the change in place shows.
  hotkey_after_ = hotkey.data();
  return result;
}

std::int32_t ItemsTest::Replace(const std::string& old_item, const std::string& new_item, const ItemArguments& a,
                                TavlekHandle caller) {
  std::vector<char> hotkey(a.hotkey.begin(), a.hotkey.end());
  hotkey.push_back('\0');
  const std::int32_t result = TavlekReplaceItem(caller, group_.c_str(), old_item.c_str(), new_item.c_str(),
                                                a.command_line.c_str(), a.working_directory.c_str(),
                                                a.icon_file.c_str(), a.icon_index, hotkey.data(), a.show_command, 0);
  hotkey_after_ = hotkey.data();
  return result;
}

std::vector<unsigned char> FileBytes(const std::string& path) {
  std::vector<unsigned char> bytes;
  platform::ReadWholeFile(path.c_str(), &bytes);
  return bytes;
}

bool ReadBackLink(const std::string& path, SavedLink* saved) {
  LinkObject system;
  if (!system.ok() || system.Load(Wide(path)) != platform::kOk) return false;
  const LinkValues values = system.Get();
  saved->path = values.path;
  saved->arguments = values.arguments;
  saved->working_directory = values.working_directory;
  saved->description = values.description;
  saved->hotkey = values.hotkey;
  saved->icon_file = values.icon_file;
  saved->icon_index = values.icon_index;
  const std::vector<unsigned char> bytes = FileBytes(path);
  saved->show_command = static_cast<int>(StoredShowCommand(std::string(bytes.begin(), bytes.end())));
  return true;
}

bool WriteSystemLink(const std::string& path, const SavedLink& saved) {
  LinkObject system;
  if (!system.ok()) return false;
  // The values are given by position, and show command and description come last here, unlike in
  // SavedLink.
  system.Set({saved.path, saved.arguments, saved.working_directory, saved.icon_file, saved.icon_index, saved.hotkey,
              saved.show_command, saved.description});
  return system.Save(Wide(path)) == platform::kOk;
}

}  // namespace tavlek::testing
