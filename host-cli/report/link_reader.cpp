/*
 * Loads a shortcut through the system's shell link object and copies its fields out. ReadLinkFile
 * creates the object, asks it for its file interface, loads the path through that, and then reads
 * the fields through the link pointer. A step that fails ends the read with a message and no
 * fields.
 */
#include "report/link_reader.h"

#include <cstdio>
#include <vector>

#include "platform/shell_link.h"
#include "platform/text.h"

namespace tavlek::cli {
namespace {

using platform::ComResult;

constexpr int kFieldCapacity = 1024;

// The cast prints a negative result as its 32 bits: -2147467259 becomes 0x80004005.
std::string Hex(ComResult result) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(result));
  return text;
}

template <typename Getter>
std::string Field(Getter get) {
  char buffer[kFieldCapacity] = "";
  // A result other than kOk gives empty text, whatever the getter left in the buffer. The forced
  // NUL below keeps the copy into the string inside the buffer.
  if (get(buffer, kFieldCapacity) != platform::kOk) buffer[0] = '\0';
  buffer[kFieldCapacity - 1] = '\0';
  return buffer;
}

// The references of one read, each given back once.
struct References {
  platform::ShellLink* link = nullptr;
  platform::PersistFile* file = nullptr;
  // Runs on every return of ReadLinkFile; a pointer still null has nothing to give back.
  ~References() {
    if (file != nullptr) file->Release();
    if (link != nullptr) link->Release();
  }
};

LinkFields FieldsOf(platform::ShellLink& link) {
  LinkFields fields;
  fields.target = Field([&](char* out, int size) { return link.GetPath(out, size); });
  fields.arguments = Field([&](char* out, int size) { return link.GetArguments(out, size); });
  fields.working_directory = Field([&](char* out, int size) { return link.GetWorkingDirectory(out, size); });
  fields.description = Field([&](char* out, int size) { return link.GetDescription(out, size); });
  fields.icon_file = Field([&](char* out, int size) { return link.GetIconLocation(out, size, &fields.icon_index); });
  link.GetHotkey(&fields.hotkey);
  link.GetShowCmd(&fields.show_command);
  return fields;
}

}  // namespace

std::optional<LinkFields> ReadLinkFile(const std::string& path, std::string* error) {
  platform::InitializeCom();
  References references;
  ComResult result = platform::CreateSystemShellLink(&references.link);
  if (result != platform::kOk) {
    *error = "no link object (" + Hex(result) + ")";
    return std::nullopt;
  }
  result =
      references.link->QueryInterface(platform::InterfaceId::kPersistFile, reinterpret_cast<void**>(&references.file));
  if (result != platform::kOk) {
    *error = "the link object cannot load files (" + Hex(result) + ")";
    return std::nullopt;
  }
  // At most one wide unit for each byte, plus the terminator: an 8-byte path gets 9.
  std::vector<platform::WideChar> wide(path.size() + 1);
  if (platform::AnsiToWide(path.c_str(), wide.data(), static_cast<int>(wide.size())) == 0) {
    *error = "the path cannot be converted";
    return std::nullopt;
  }
  result = references.file->Load(wide.data(), platform::kReadOnly);
  if (result != platform::kOk) {
    *error = "not a readable shortcut (" + Hex(result) + ")";
    return std::nullopt;
  }
  // The fields are copied into strings before the references are released.
  return FieldsOf(*references.link);
}

}  // namespace tavlek::cli
