// The shell opens folder windows itself: nothing to look for.
#include "desktop/folder_window.h"

namespace tavlek::cli {

std::string WhyNoFolderWindow() {
  return "";
}

}  // namespace tavlek::cli
