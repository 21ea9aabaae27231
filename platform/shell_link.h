// The shell's link object, seen through the two interfaces the library uses.
//
// These are our own declarations of what the shortcut operations call, in COM's
// shape: results are COM result codes (only kOk is success), every reference
// obtained is given back with Release exactly once. On Windows the backend
// wraps the system's CLSID_ShellLink object (IShellLinkA, IPersistFile); the
// posix backend has an object of its own that reads and writes genuine shell
// link files. Tests put a fake in through ReplaceShellLinkFactory.
#pragma once

#include <cstdint>

#include "platform/text.h"
#include "platform/ui.h"

namespace tavlek::platform {

using ComResult = std::int32_t;
inline constexpr ComResult kOk = 0;                                                // S_OK
inline constexpr ComResult kFalse = 1;                                             // S_FALSE
inline constexpr ComResult kFail = static_cast<ComResult>(0x80004005);             // E_FAIL
inline constexpr ComResult kNoInterface = static_cast<ComResult>(0x80004002);      // E_NOINTERFACE
inline constexpr ComResult kOutOfMemory = static_cast<ComResult>(0x8007000E);      // E_OUTOFMEMORY
inline constexpr ComResult kInvalidArgument = static_cast<ComResult>(0x80070057);  // E_INVALIDARG
inline constexpr ComResult kFileNotFound = static_cast<ComResult>(0x80070002);
inline constexpr ComResult kPathNotFound = static_cast<ComResult>(0x80070003);
inline constexpr ComResult kAccessDenied = static_cast<ComResult>(0x80070005);

inline constexpr std::uint32_t kReadOnly = 0;         // STGM_READ
inline constexpr std::uint32_t kRawPath = 4;          // SLGP_RAWPATH
inline constexpr std::uint32_t kResolveAnyMatch = 2;  // SLR_ANY_MATCH
inline constexpr std::uint32_t kResolveNoUi = 1;      // SLR_NO_UI

enum class InterfaceId { kShellLink, kPersistFile };

struct ComObject {
  virtual ComResult QueryInterface(InterfaceId id, void** out) = 0;
  virtual std::uint32_t AddRef() = 0;
  virtual std::uint32_t Release() = 0;

 protected:
  ~ComObject() = default;  // only Release ends an object
};

// IShellLinkA: texts in the ANSI code page; `capacity` counts bytes with the
// terminator.
struct ShellLink : ComObject {
  // `flags` 0 or kRawPath: the target with its %VARIABLE%s as stored.
  virtual ComResult GetPath(char* out, int capacity, std::uint32_t flags) = 0;
  virtual ComResult SetPath(const char* path) = 0;
  virtual ComResult GetArguments(char* out, int capacity) = 0;
  virtual ComResult SetArguments(const char* arguments) = 0;
  virtual ComResult GetWorkingDirectory(char* out, int capacity) = 0;
  virtual ComResult SetWorkingDirectory(const char* directory) = 0;
  virtual ComResult GetDescription(char* out, int capacity) = 0;
  virtual ComResult SetDescription(const char* description) = 0;
  virtual ComResult GetHotkey(std::uint16_t* hotkey) = 0;
  virtual ComResult SetHotkey(std::uint16_t hotkey) = 0;
  virtual ComResult GetShowCmd(int* showCommand) = 0;
  virtual ComResult SetShowCmd(int showCommand) = 0;
  virtual ComResult GetIconLocation(char* out, int capacity, int* index) = 0;
  virtual ComResult SetIconLocation(const char* iconFile, int index) = 0;
  virtual ComResult Resolve(WindowHandle owner, std::uint32_t flags) = 0;

 protected:
  ~ShellLink() = default;
};

// IPersistFile on the same object.
struct PersistFile : ComObject {
  virtual ComResult Load(const WideChar* path, std::uint32_t mode) = 0;
  virtual ComResult Save(const WideChar* path, bool remember) = 0;

 protected:
  ~PersistFile() = default;
};

// CoInitialize(NULL) on the calling thread.
ComResult InitializeCom();

// CoCreateInstance(CLSID_ShellLink, no outer object, CLSCTX_INPROC_SERVER,
// IID_IShellLinkA): kOk and a new, empty link object with one reference.
using ShellLinkFactory = ComResult (*)(ShellLink** out);
ComResult CreateShellLink(ShellLink** out);

// The seam for tests: every CreateShellLink goes to `factory` from now on;
// returns the factory in force before. The default is the system's object.
ShellLinkFactory ReplaceShellLinkFactory(ShellLinkFactory factory);
// The system's own link object, whatever factory is in force.
ComResult CreateSystemShellLink(ShellLink** out);

}  // namespace tavlek::platform
