// The system's shell link object behind our two interfaces. Each adapter holds
// exactly one reference on the system object and gives it back when its own
// count reaches zero, so the library's reference discipline is the system's.
#include "platform/shell_link.h"

#include <objbase.h>
#include <shobjidl.h>
#include <windows.h>

namespace tavlek::platform {
namespace {

// Defined here rather than taken from libuuid, which would add ~35 KB of GUIDs.
constexpr GUID kShellLinkClass = {0x00021401, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
// The ANSI form of the link interface, matching the char text that SystemShellLink passes through
// unconverted.
constexpr GUID kShellLinkAInterface = {0x000214EE, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};
constexpr GUID kPersistFileInterface = {0x0000010B, 0x0000, 0x0000, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// Reference counting and interface lookup shared by both adapters. `Interface` is what the library
// calls, `Wrapped` the system interface behind it; the derived classes forward each call and
// convert types where the two differ.
template <typename Interface, typename Wrapped>
class Adapter : public Interface {
 public:
  // Takes over the reference the caller already holds on `wrapped` and adds none; the last Release
  // gives it back.
  explicit Adapter(Wrapped* wrapped) : wrapped_(wrapped) {}
  // Virtual because `delete this` below runs in the base class and must destroy the derived
  // adapter.
  virtual ~Adapter() = default;

  ComResult QueryInterface(InterfaceId id, void** out) override;
  std::uint32_t AddRef() override { return ++references_; }
  std::uint32_t Release() override {
    // The count is kept in a local because the member is gone after `delete this`, yet the result
    // is still to be returned.
    const std::uint32_t left = --references_;
    if (left == 0) {
      wrapped_->Release();
      delete this;
    }
    return left;
  }

 protected:
  Wrapped* wrapped_;

 private:
  // Starts at one: whoever creates the adapter owns that reference and ends it with Release,
  // without an AddRef first.
  std::uint32_t references_ = 1;
};

class SystemPersistFile final : public Adapter<PersistFile, IPersistFile> {
 public:
  using Adapter::Adapter;
  ComResult Load(const WideChar* path, std::uint32_t mode) override {
    // char16_t and the wchar_t of Windows are both 16-bit UTF-16 units, so the pointer is
    // reinterpreted and no text is converted.
    return wrapped_->Load(reinterpret_cast<LPCOLESTR>(path), mode);
  }
  ComResult Save(const WideChar* path, bool remember) override {
    return wrapped_->Save(reinterpret_cast<LPCOLESTR>(path), remember ? TRUE : FALSE);
  }
};

class SystemShellLink final : public Adapter<ShellLink, IShellLinkA> {
 public:
  using Adapter::Adapter;
  ComResult GetPath(char* out, int capacity, std::uint32_t flags) override {
    return wrapped_->GetPath(out, capacity, /*pfd=*/nullptr, flags);
  }
  ComResult SetPath(const char* path) override { return wrapped_->SetPath(path); }
  ComResult GetArguments(char* out, int capacity) override { return wrapped_->GetArguments(out, capacity); }
  ComResult SetArguments(const char* arguments) override { return wrapped_->SetArguments(arguments); }
  ComResult GetWorkingDirectory(char* out, int capacity) override {
    return wrapped_->GetWorkingDirectory(out, capacity);
  }
  ComResult SetWorkingDirectory(const char* directory) override { return wrapped_->SetWorkingDirectory(directory); }
  ComResult GetDescription(char* out, int capacity) override { return wrapped_->GetDescription(out, capacity); }
  ComResult SetDescription(const char* description) override { return wrapped_->SetDescription(description); }
  ComResult GetHotkey(std::uint16_t* hotkey) override {
    // Starts at zero so that `*hotkey` gets a defined value even when the call fails without
    // writing one.
    WORD value = 0;
    const HRESULT result = wrapped_->GetHotkey(&value);
    *hotkey = value;
    return result;
  }
  ComResult SetHotkey(std::uint16_t hotkey) override { return wrapped_->SetHotkey(hotkey); }
  ComResult GetShowCmd(int* showCommand) override { return wrapped_->GetShowCmd(showCommand); }
  ComResult SetShowCmd(int showCommand) override { return wrapped_->SetShowCmd(showCommand); }
  ComResult GetIconLocation(char* out, int capacity, int* index) override {
    return wrapped_->GetIconLocation(out, capacity, index);
  }
  ComResult SetIconLocation(const char* iconFile, int index) override {
    return wrapped_->SetIconLocation(iconFile, index);
  }
  ComResult Resolve(WindowHandle owner, std::uint32_t flags) override {
    return wrapped_->Resolve(reinterpret_cast<HWND>(owner), flags);
  }
};

// Asks the system object for the interface and wraps the answer in a new adapter with its own
// count of one. The two adapters then live independently: releasing the link leaves its
// persist-file adapter usable, since each holds its own system reference. An id other than
// kPersistFile gets the shell link, and a repeated query gives a different pointer each time.
template <typename Interface, typename Wrapped>
ComResult Adapter<Interface, Wrapped>::QueryInterface(InterfaceId id, void** out) {
  *out = nullptr;
  if (id == InterfaceId::kPersistFile) {
    IPersistFile* persist = nullptr;
    const HRESULT result = wrapped_->QueryInterface(kPersistFileInterface, reinterpret_cast<void**>(&persist));
    // No adapter exists yet and `*out` is still null, so there is nothing to release on this path.
    if (result != S_OK) return result;
    *out = static_cast<PersistFile*>(new SystemPersistFile(persist));
    return S_OK;
  }
  IShellLinkA* link = nullptr;
  const HRESULT result = wrapped_->QueryInterface(kShellLinkAInterface, reinterpret_cast<void**>(&link));
  if (result != S_OK) return result;
  *out = static_cast<ShellLink*>(new SystemShellLink(link));
  return S_OK;
}

}  // namespace

// Has to succeed on a thread before CreateSystemShellLink is used there. When COM is already
// initialized on the thread the result is S_FALSE, which is handed on as it is.
ComResult InitializeCom() {
  return CoInitialize(/*pvReserved=*/nullptr);
}

ComResult CreateSystemShellLink(ShellLink** out) {
  *out = nullptr;
  IShellLinkA* link = nullptr;
  // Requests the ANSI interface directly, so the reference received here is the one the new
  // adapter takes over.
  const HRESULT result = CoCreateInstance(kShellLinkClass, /*pUnkOuter=*/nullptr, CLSCTX_INPROC_SERVER,
                                          kShellLinkAInterface, reinterpret_cast<void**>(&link));
  if (result != S_OK) return result;
  *out = new SystemShellLink(link);
  return S_OK;
}

}  // namespace tavlek::platform
