// A throw-away Wine prefix for a native test or benchmark: a fresh folder
// below $TMPDIR (or /tmp) with the prefix in it, put in force through
// WINEPREFIX while it lives when asked, and removed with everything in it at
// the end (the previous WINEPREFIX back). Only what a test asks for is made:
// nothing of Wine's own.
#pragma once

#include <optional>
#include <string>

namespace tavlek::testing {

struct PrefixLayout {
  bool windows_folder = false;   // drive_c/windows
  bool programs_folder = false;  // drive_c/windows/Start Menu/Programs
  bool dosdevices = false;       // dosdevices/
  bool c_drive_link = false;     // dosdevices/c: linking to ../drive_c, as Wine makes it
  bool in_force = true;          // WINEPREFIX points at it while it lives
};

class ScratchPrefix {
 public:
  // `tag` names the temporary folder ("tavlek-<tag>-XXXXXX"). The prefix is
  // the folder itself unless `subfolder` is given.
  explicit ScratchPrefix(const std::string& tag, PrefixLayout layout = {}, const std::string& subfolder = "");
  ~ScratchPrefix();
  ScratchPrefix(const ScratchPrefix&) = delete;
  ScratchPrefix& operator=(const ScratchPrefix&) = delete;

  // False when the temporary folder could not be made.
  bool ok() const { return !root_.empty(); }
  // The temporary folder, and the prefix inside it (the same without a subfolder).
  const std::string& root() const { return root_; }
  const std::string& prefix() const { return prefix_; }
  std::string drive_c() const { return prefix_ + "/drive_c"; }

 private:
  std::string root_;
  std::string prefix_;
  bool in_force_ = false;
  std::optional<std::string> previous_prefix_;
};

// Removes a folder and everything in it, links themselves never followed.
void RemoveTree(const std::string& path);

}  // namespace tavlek::testing
