// Windows has its Start menu itself: there is no desktop menu to keep.
#include "desktop/desktop_menu.h"

namespace tavlek::cli {
namespace {

// The one answer of the commands that a user asks for by name.
Outcome NoDesktopMenu() {
  return Outcome::Failed("the desktop menu is a Linux desktop's; this build keeps none", Status::kUsage);
}

}  // namespace

// These three leave the Outcome untouched, so the change they follow keeps its own result instead
// of failing for want of a menu.
void MenuAfterWrite(const MenuSettings&, const std::string&, const std::string&, Outcome&) {}
void MenuAfterRemoval(const MenuSettings&, const std::string&, Outcome&) {}
void MenuAfterRemovals(const MenuSettings&, const std::vector<std::string>&, Outcome&) {}

Outcome MenuSync(const MenuSettings&, bool, const std::vector<std::string>*) {
  return NoDesktopMenu();
}
Outcome MenuRemoveAll(const MenuSettings&, bool) {
  return NoDesktopMenu();
}
Outcome MenuList(const MenuSettings&) {
  return NoDesktopMenu();
}

// Has no Outcome to carry a failure, so it answers with an empty list.
std::vector<std::string> MenuFolders(const MenuSettings&) {
  return {};
}

}  // namespace tavlek::cli
