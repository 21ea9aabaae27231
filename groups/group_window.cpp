#include "groups/group_window.h"

#include <cstddef>
#include <cstring>

#include "folders/group_paths.h"
#include "host/host_services.h"
#include "platform/bounded_text.h"
#include "platform/process.h"
#include "platform/ui.h"

namespace tavlek::groups {
namespace {

constexpr std::size_t kCommandBufferSize = 524;
constexpr char kFolderWindowClass[] = "CabinetWClass";
constexpr char kExplorerCommand[] = "explorer.exe ";

struct ShowAction {
  std::int32_t show_type;
  bool restore_by_message;  // an open window gets the restore system command
  int open_window_command;  // otherwise it gets this show command
  int new_window_command;   // the show command Explorer is started with
};

constexpr ShowAction kShowActions[] = {
    {1, false, platform::kShow, platform::kShow},
    {3, false, platform::kShowMaximized, platform::kShowMaximized},
    {5, false, platform::kShowNormal, platform::kShowNormal},
    {6, false, platform::kShowMinimized, platform::kShowMinimized},
    {9, true, 0, platform::kShowNormal},
};

const ShowAction* FindShowAction(std::int32_t show_type) {
  for (const ShowAction& action : kShowActions) {
    if (action.show_type == show_type) return &action;
  }
  return nullptr;
}

// What the window services report is of no consequence.
void ApplyToOpenWindow(const ShowAction& action, platform::WindowHandle window) {
  if (action.restore_by_message) {
    platform::SendWindowMessage(window, platform::kSystemCommandMessage, platform::kRestoreCommand,
                                /*lParam=*/0);
  } else {
    platform::ShowWindowAs(window, action.open_window_command);
  }
}

// The host rewrites the folder path in place within its buffer; a result
// without a terminator there is refused rather than read past the buffer.
std::int32_t StartExplorer(char* folder_path, int show_command) {
  host::CommandLineForm(folder_path);
  if (std::memchr(folder_path, '\0', folders::kPathBufferSize) == nullptr) return 0;
  char command[kCommandBufferSize];
  if (!platform::CopyTextWithin(command, sizeof command, kExplorerCommand) ||
      !platform::AppendTextWithin(command, sizeof command, folder_path)) {
    return 0;
  }
  return platform::StartProgram(command, show_command) >= 32 ? 1 : 0;
}

}  // namespace

std::int32_t ShowGroup(const char* group, std::int32_t show_type) {
  char folder_path[folders::kPathBufferSize];
  char link_path[folders::kPathBufferSize];
  if (!folders::ComposeGroupPaths(group, "", folder_path, link_path)) return 0;
  host::RemoveTrailingBackslash(folder_path);
  if (!host::FolderExists(folder_path)) return 0;

  char title[folders::kPathBufferSize] = "";
  host::LastPathComponent(folder_path, title);
  const platform::WindowHandle window = platform::FindTopLevelWindow(kFolderWindowClass, title);

  const ShowAction* action = FindShowAction(show_type);
  if (action == nullptr) return 0;
  if (platform::IsLiveWindow(window)) {
    ApplyToOpenWindow(*action, window);
    return 1;
  }
  return StartExplorer(folder_path, action->new_window_command);
}

}  // namespace tavlek::groups
