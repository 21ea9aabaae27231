// The system registry. Key paths come without a leading backslash, which
// RegOpenKeyExA refuses.
#include <windows.h>

#include <vector>

#include "host-services/system.h"
#include "host-services/win32/errors.h"

namespace tavlek::cli::sys {
namespace {

HKEY RootKey(std::uint32_t root) {
  // Predefined roots are sign-extended on 64-bit Windows: 0x80000001 has to become
  // 0xFFFFFFFF80000001. Going through LONG does that, where widening the unsigned value would fill
  // with zeros.
  return reinterpret_cast<HKEY>(static_cast<ULONG_PTR>(static_cast<LONG>(root)));
}

// Holds one key open for reading and closes it at the end of its scope; null from get() means it
// did not open. Copying is barred because two owners would close the same key twice.
class OpenKey {
 public:
  OpenKey(std::uint32_t root, const std::string& path) {
    const LONG status = RegOpenKeyExA(RootKey(root), path.c_str(), /*ulOptions=*/0, KEY_READ, &key_);
    if (status != ERROR_SUCCESS) {
      // Registry functions return their status instead of setting the last error, which is where
      // Fail() looks.
      SetLastError(static_cast<DWORD>(status));
      Fail();
      key_ = nullptr;
    }
  }
  ~OpenKey() {
    if (key_ != nullptr) RegCloseKey(key_);
  }
  OpenKey(const OpenKey&) = delete;
  OpenKey& operator=(const OpenKey&) = delete;
  HKEY get() const { return key_; }

 private:
  HKEY key_ = nullptr;
};

// The first call only asks for the size, the second fills the buffer. A name that is not defined
// stays in the text as written.
std::optional<std::string> Expanded(const std::string& text) {
  const DWORD needed = ExpandEnvironmentStringsA(text.c_str(), /*lpDst=*/nullptr, /*nSize=*/0);
  if (needed == 0) return std::nullopt;
  std::vector<char> expanded(needed + 1);
  if (ExpandEnvironmentStringsA(text.c_str(), expanded.data(), needed + 1) == 0) return std::nullopt;
  return std::string(expanded.data());
}

}  // namespace

bool RegistryKeyExists(std::uint32_t root, const std::string& key) {
  // The temporary lives to the end of the expression, so the key is closed as soon as the answer
  // is known.
  return OpenKey(root, key).get() != nullptr;
}

std::optional<std::string> ReadRegistryText(std::uint32_t root, const std::string& key, const std::string& value) {
  const OpenKey open(root, key);
  if (open.get() == nullptr) return std::nullopt;
  DWORD type = 0;
  DWORD size = 0;
  // Asks for type and size without data, so a value that is not text is turned away before its
  // bytes are read.
  if (RegQueryValueExA(open.get(), value.c_str(), /*lpReserved=*/nullptr, &type, /*lpData=*/nullptr, &size) !=
          ERROR_SUCCESS ||
      (type != REG_SZ && type != REG_EXPAND_SZ)) {
    return std::nullopt;
  }
  std::vector<char> data(size + 1, '\0');  // the stored value need not end in a NUL
  if (RegQueryValueExA(open.get(), value.c_str(), /*lpReserved=*/nullptr, &type, reinterpret_cast<BYTE*>(data.data()),
                       &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  // The text ends at the first NUL, so one stored with the value is not kept.
  const std::string text(data.data());
  // An expandable value may hold names such as %USERPROFILE%, which are replaced here; plain text
  // is returned as stored, percent signs included.
  return type == REG_EXPAND_SZ ? Expanded(text) : text;
}

}  // namespace tavlek::cli::sys
