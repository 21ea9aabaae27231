// A fresh, empty folder on drive C: for a test that touches files, removed
// with everything in it at the end. Natively it lies in a Wine prefix made
// for the test (WINEPREFIX points there while the folder lives); under Wine
// it lies on the prefix's own drive C:.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/text.h"

namespace tavlek::testing {

class ScratchPrefix;  // natively, the prefix the folder lies in

class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The Windows path of `name` in the folder ("C:\...\name"); the folder itself for "".
  std::string Path(const std::string& name = "") const;
  // The same in UTF-16, zero-terminated, as PersistFile takes it.
  std::u16string WidePath(const std::string& name) const;

  // `name` may contain backslashes for entries in subfolders.
  bool WriteFile(const std::string& name, const std::string& bytes) const;
  std::optional<std::string> ReadFile(const std::string& name) const;
  bool MakeFolder(const std::string& name) const;
  bool MakeReadOnly(const std::string& name) const;
  bool Exists(const std::string& name) const;
  // The names in the folder itself, in no particular order.
  std::vector<std::string> Names() const;

 private:
  std::string windows_root_;
  std::unique_ptr<ScratchPrefix> prefix_;  // natively: the prefix made for the test, in force
  std::string host_root_;                  // natively: its Linux path
};

}  // namespace tavlek::testing
