// A fresh, empty folder for a test that touches files, gone with everything
// in it afterwards: natively in a throw-away Wine prefix that the process
// uses meanwhile, on Windows in the temporary folder.
#pragma once

#include <string>

namespace tavlek::cli::testing {

class ScratchSpace {
 public:
  ScratchSpace();
  ~ScratchSpace();
  ScratchSpace(const ScratchSpace&) = delete;
  ScratchSpace& operator=(const ScratchSpace&) = delete;

  // The Windows path of `name` ("a\b" for nested names) in the folder.
  std::string Path(const std::string& name = "") const;
  // Makes the folders on the way.
  bool WriteFile(const std::string& name, const std::string& bytes = "x") const;
  bool MakeFolder(const std::string& name) const;

 private:
  std::string root_;
};

// Writes a file at a Windows path (per backend).
bool WriteFileAt(const std::string& windows_path, const std::string& bytes);

}  // namespace tavlek::cli::testing
