#include "items_fixture.h"

#include "platform/files.h"
#include "platform/shell_link.h"
#include "platform/text.h"

namespace tavlek::testing {
namespace {

constexpr std::size_t kShowCommandOffset = 0x3C;
constexpr int kTextCapacity = 1024;

bool ToWide(const std::string& path, std::vector<platform::WideChar>* wide) {
  wide->assign(path.size() + 1, 0);
  return platform::AnsiToWide(path.c_str(), wide->data(), static_cast<int>(wide->size())) != 0;
}

// The system's link object and its IPersistFile, released when done.
class SystemLink {
 public:
  SystemLink() {
    platform::InitializeCom();  // this test may be the first user of COM on the thread
    if (platform::CreateSystemShellLink(&link_) != platform::kOk) return;
    void* found = nullptr;
    if (link_->QueryInterface(platform::InterfaceId::kPersistFile, &found) == platform::kOk) {
      persist_ = static_cast<platform::PersistFile*>(found);
    }
  }
  ~SystemLink() {
    if (persist_ != nullptr) persist_->Release();
    if (link_ != nullptr) link_->Release();
  }
  SystemLink(const SystemLink&) = delete;
  SystemLink& operator=(const SystemLink&) = delete;
  bool usable() const { return persist_ != nullptr; }
  platform::ShellLink& link() { return *link_; }
  platform::PersistFile& persist() { return *persist_; }

 private:
  platform::ShellLink* link_ = nullptr;
  platform::PersistFile* persist_ = nullptr;
};

std::string Text(platform::ComResult (platform::ShellLink::*getter)(char*, int), platform::ShellLink& link) {
  char text[kTextCapacity] = "";
  (link.*getter)(text, kTextCapacity);
  return text;
}

}  // namespace

ItemsTest::ItemsTest() : group_(scratch / "Games") {
  host.create_folder = [](const char* folder) { return CreateFolderTree(folder); };
  host.folder_exists = [](const char* folder) { return IsFolder(folder) ? 1 : 0; };
  BindAndResolve();
}

void ItemsTest::CreateGroupFolder() const { CreateFolderTree(group_); }

std::int32_t ItemsTest::Add(const std::string& item, const ItemArguments& a) {
  std::vector<char> hotkey(a.hotkey.begin(), a.hotkey.end());
  hotkey.push_back('\0');
  const std::int32_t result = TavlekAddItemEx(0x51, group_.c_str(), item.c_str(), a.command_line.c_str(),
                                              a.working_directory.c_str(), a.icon_file.c_str(), a.icon_index,
                                              hotkey.data(), a.show_command, 0);
  hotkey_after_ = hotkey.data();
  return result;
}

std::int32_t ItemsTest::Replace(const std::string& old_item, const std::string& new_item, const ItemArguments& a,
                                TavlekHandle caller) {
  std::vector<char> hotkey(a.hotkey.begin(), a.hotkey.end());
  hotkey.push_back('\0');
  const std::int32_t result =
      TavlekReplaceItem(caller, group_.c_str(), old_item.c_str(), new_item.c_str(), a.command_line.c_str(),
                        a.working_directory.c_str(), a.icon_file.c_str(), a.icon_index, hotkey.data(),
                        a.show_command, 0);
  hotkey_after_ = hotkey.data();
  return result;
}

std::vector<unsigned char> FileBytes(const std::string& path) {
  std::vector<unsigned char> bytes;
  platform::ReadWholeFile(path.c_str(), &bytes);
  return bytes;
}

bool ReadBackLink(const std::string& path, SavedLink* saved) {
  SystemLink system;
  std::vector<platform::WideChar> wide;
  if (!system.usable() || !ToWide(path, &wide)) return false;
  if (system.persist().Load(wide.data(), platform::kReadOnly) != platform::kOk) return false;
  platform::ShellLink& link = system.link();
  saved->path = Text(&platform::ShellLink::GetPath, link);
  saved->arguments = Text(&platform::ShellLink::GetArguments, link);
  saved->working_directory = Text(&platform::ShellLink::GetWorkingDirectory, link);
  saved->description = Text(&platform::ShellLink::GetDescription, link);
  link.GetHotkey(&saved->hotkey);
  char icon[kTextCapacity] = "";
  link.GetIconLocation(icon, kTextCapacity, &saved->icon_index);
  saved->icon_file = icon;
  const std::vector<unsigned char> bytes = FileBytes(path);
  if (bytes.size() < kShowCommandOffset + 4) return false;
  saved->show_command = bytes[kShowCommandOffset] | bytes[kShowCommandOffset + 1] << 8 |
                        bytes[kShowCommandOffset + 2] << 16 | bytes[kShowCommandOffset + 3] << 24;
  return true;
}

bool WriteSystemLink(const std::string& path, const SavedLink& saved) {
  SystemLink system;
  std::vector<platform::WideChar> wide;
  if (!system.usable() || !ToWide(path, &wide)) return false;
  platform::ShellLink& link = system.link();
  link.SetPath(saved.path.c_str());
  link.SetArguments(saved.arguments.c_str());
  link.SetWorkingDirectory(saved.working_directory.c_str());
  link.SetHotkey(saved.hotkey);
  link.SetShowCmd(saved.show_command);
  link.SetIconLocation(saved.icon_file.c_str(), saved.icon_index);
  link.SetDescription(saved.description.c_str());
  return system.persist().Save(wide.data(), /*remember=*/false) == platform::kOk;
}

}  // namespace tavlek::testing
