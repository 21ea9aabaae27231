// On Windows a shortcut is read by the system's own shell link object.
#include "host-services/link_reader.h"

#include <objbase.h>
#include <shlobj.h>
#include <windows.h>

#include <cstdio>
#include <vector>

namespace tavlek::cli {
namespace {

constexpr int kFieldCapacity = 1024;

// The cast lets a negative result print as its eight hex digits, as in 0x80004005; with "0x" and
// the NUL that takes 11 of the 16 bytes.
std::string Hex(HRESULT result) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(result));
  return text;
}

template <typename Getter>
std::string Field(Getter get) {
  // A result other than S_OK, S_FALSE included, gives an empty field, whatever the getter left in
  // the buffer. The last byte is set to NUL in case a long text was cut without one, so a field
  // holds at most 1023 bytes.
  char buffer[kFieldCapacity] = "";
  if (get(buffer, kFieldCapacity) != S_OK) buffer[0] = '\0';
  buffer[kFieldCapacity - 1] = '\0';
  return buffer;
}

// The references of one read, each given back once.
struct References {
  // Both start null, and the destructor releases only what was obtained, so ReadLinkFile can
  // return at any step.
  IShellLinkA* link = nullptr;
  IPersistFile* file = nullptr;
  ~References() {
    if (file != nullptr) file->Release();
    if (link != nullptr) link->Release();
  }
};

// Expects a link whose file is already loaded. The results are copied into `fields`, so they
// outlast the link object.
LinkFileFields FieldsOf(IShellLinkA& link) {
  LinkFileFields fields;
  fields.target = Field([&](char* out, int size) { return link.GetPath(out, size, nullptr, 0); });
  fields.arguments = Field([&](char* out, int size) { return link.GetArguments(out, size); });
  fields.working_directory = Field([&](char* out, int size) { return link.GetWorkingDirectory(out, size); });
  fields.description = Field([&](char* out, int size) { return link.GetDescription(out, size); });
  // This getter also writes the icon's index straight into `fields`, beside the text that Field
  // returns.
  fields.icon_file = Field([&](char* out, int size) { return link.GetIconLocation(out, size, &fields.icon_index); });
  WORD hotkey = 0;
  link.GetHotkey(&hotkey);
  fields.hotkey = hotkey;
  link.GetShowCmd(&fields.show_command);
  return fields;
}

}  // namespace

// The steps depend on each other: COM is started, the link object made, its file interface asked
// for, the file loaded, and only then are the fields read. Each failing step sets `*error`, so
// `error` must not be null.
std::optional<LinkFileFields> ReadLinkFile(const std::string& path, std::string* error) {
  CoInitialize(nullptr);  // once per thread; later calls only count
  References references;
  HRESULT result = CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkA,
                                    reinterpret_cast<void**>(&references.link));
  if (result != S_OK) {
    *error = "no link object (" + Hex(result) + ")";
    return std::nullopt;
  }
  result = references.link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&references.file));
  if (result != S_OK) {
    *error = "the link object cannot load files (" + Hex(result) + ")";
    return std::nullopt;
  }
  // Load takes a wide path. The length -1 makes the count include the NUL, so the converted text
  // comes out terminated; a count of 0 means failure.
  const int units = MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, nullptr, 0);
  std::vector<wchar_t> wide(static_cast<std::size_t>(units > 0 ? units : 1));
  if (units == 0 || MultiByteToWideChar(CP_ACP, 0, path.c_str(), -1, wide.data(), units) == 0) {
    *error = "the path cannot be converted";
    return std::nullopt;
  }
  result = references.file->Load(wide.data(), STGM_READ);
  if (result != S_OK) {
    *error = "not a readable shortcut (" + Hex(result) + ")";
    return std::nullopt;
  }
  // The fields are read before `references` goes out of scope and releases the link.
  return FieldsOf(*references.link);
}

}  // namespace tavlek::cli
