// What an add or a replace writes into a link object, and the fixed order in
// which it is written.
#pragma once

#include <cstdint>

#include "items/command_line.h"
#include "items/item_operations.h"
#include "items/link_hotkey.h"
#include "platform/shell_link.h"

namespace tavlek::items {

struct LinkContent {
  char program_path[kCommandBufferSize];
  char arguments[kCommandBufferSize];
  HotkeySetting hotkey;
  const LinkFields* fields;  // working directory, icon, show command: as the caller gave them
};

// Splits the command line, then reads the hotkey text (upper-casing it).
// False, with the hotkey text untouched, when the command line is refused
// (items/command_line.h).
bool PrepareLinkContent(const LinkFields& fields, LinkContent* content);

// SetPath, SetArguments (also when empty), SetWorkingDirectory, SetHotkey only
// when a hotkey is present, SetShowCmd, SetIconLocation; nothing else. Each
// setter's result is ignored and the next one is still made.
void WriteShellLink(platform::ShellLink& link, const LinkContent& content);

// The link object's IPersistFile: kOk and `*persist` set, or the failure with
// `*persist` null.
platform::ComResult QueryPersistFile(platform::ShellLink& link, platform::PersistFile** persist);

}  // namespace tavlek::items
