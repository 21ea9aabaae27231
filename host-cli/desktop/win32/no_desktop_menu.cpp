// Windows has its Start menu itself: there is no desktop menu to keep.
#include "desktop/desktop_menu.h"

namespace tavlek::cli {
namespace {

Outcome NoDesktopMenu() {
  return Outcome::Failed("the desktop menu is a Linux desktop's; this build keeps none", Status::kUsage);
}

}  // namespace

void MenuAfterWrite(Session&, const std::string&, const std::string&, Outcome&) {}
void MenuAfterRemoval(Session&, const std::string&, Outcome&) {}

Outcome MenuSync(Session&, bool) {
  return NoDesktopMenu();
}
Outcome MenuRemoveAll(Session&, bool) {
  return NoDesktopMenu();
}
Outcome MenuList(Session&) {
  return NoDesktopMenu();
}

}  // namespace tavlek::cli
