// Windows has its Start menu itself: there is no desktop menu to prune.
#include "desktop/menu_prune.h"

namespace tavlek::cli {

Outcome MenuPrune(bool, bool) {
  return Outcome::Failed("the desktop menu is a Linux desktop's; this build keeps none", Status::kUsage);
}

}  // namespace tavlek::cli
