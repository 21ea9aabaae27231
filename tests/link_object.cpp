/*
 * Drives a shell link object through its two interfaces and reads two numbers straight from a
 * saved file's header. The constructor obtains both interface pointers or leaves the missing ones
 * null, so a caller checks ok() before using them. Set and Get then move a whole LinkValues in or
 * out, and the destructor gives back each reference obtained.
 */
#include "link_object.h"

namespace tavlek::testing {
namespace {

// Goes from the highest byte down, so the bytes 74 06 become 0x0674. A file too short for the
// field gives 0xDEADBEEF, a value no test expects, instead of reading past the end.
std::uint32_t Little(const std::string& bytes, std::size_t offset, int size) {
  std::uint32_t value = 0;
  if (bytes.size() < offset + static_cast<std::size_t>(size)) return 0xDEADBEEF;
  for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
  return value;
}

}  // namespace

LinkObject::LinkObject() {
  platform::InitializeCom();
  if (platform::CreateSystemShellLink(&link_) != platform::kOk) return;
  void* persist = nullptr;
  if (link_->QueryInterface(platform::InterfaceId::kPersistFile, &persist) == platform::kOk) {
    persist_ = static_cast<platform::PersistFile*>(persist);
  }
}

LinkObject::~LinkObject() {
  if (persist_ != nullptr) persist_->Release();
  if (link_ != nullptr) link_->Release();
}

void LinkObject::Set(const LinkValues& values) {
  link_->SetPath(values.path.c_str());
  link_->SetArguments(values.arguments.c_str());
  link_->SetWorkingDirectory(values.working_directory.c_str());
  // Zero means "leave it alone", as an empty description does below, so a loaded hotkey survives a
  // Set.
  if (values.hotkey != 0) link_->SetHotkey(values.hotkey);
  link_->SetShowCmd(values.show_command);
  link_->SetIconLocation(values.icon_file.c_str(), values.icon_index);
  if (!values.description.empty()) link_->SetDescription(values.description.c_str());
}

LinkValues LinkObject::Get() {
  LinkValues values;
  char text[1024];
  // The getter runs as the argument, before the copy is made. Its result is ignored; as the text
  // is emptied before each call, a getter that writes nothing yields an empty string.
  const auto read = [&text](platform::ComResult) { return std::string(text); };
  text[0] = '\0';
  values.path = read(link_->GetPath(text, sizeof text, /*flags=*/0));
  text[0] = '\0';
  values.arguments = read(link_->GetArguments(text, sizeof text));
  text[0] = '\0';
  values.working_directory = read(link_->GetWorkingDirectory(text, sizeof text));
  text[0] = '\0';
  values.icon_file = read(link_->GetIconLocation(text, sizeof text, &values.icon_index));
  text[0] = '\0';
  values.description = read(link_->GetDescription(text, sizeof text));
  link_->GetHotkey(&values.hotkey);
  link_->GetShowCmd(&values.show_command);
  return values;
}

std::uint32_t StoredShowCommand(const std::string& file) {
  return Little(file, 0x3C, 4);
}
std::uint16_t StoredHotkey(const std::string& file) {
  return static_cast<std::uint16_t>(Little(file, 0x40, 2));
}

void PrintTo(const LinkValues& values, std::ostream* out) {
  *out << "{path \"" << values.path << "\", arguments \"" << values.arguments << "\", folder \""
       << values.working_directory << "\", icon \"" << values.icon_file << "\", " << values.icon_index << ", hotkey 0x"
       << std::hex << values.hotkey << std::dec << ", show " << values.show_command << ", description \""
       << values.description << "\"}";
}

}  // namespace tavlek::testing
