/*
 * Turns the caller's fields into link content and writes that content into a link object.
 * Preparation has to succeed first, because the writer reads the remaining fields through the
 * pointer stored there.
 */
#include "items/shell_link_writer.h"

namespace tavlek::items {

bool PrepareLinkContent(const LinkFields& fields, LinkContent* content) {
  // Only the address is kept, so `fields` must outlive `content`.
  content->fields = &fields;
  content->hotkey = {false, 0};
  if (!SplitCommandLine(fields.command_line, content->program_path, content->arguments)) return false;
  content->hotkey = HotkeyFromText(fields.hotkey);
  return true;
}

void WriteShellLink(platform::ShellLink& link, const LinkContent& content) {
  const LinkFields& fields = *content.fields;
  link.SetPath(content.program_path);
  link.SetArguments(content.arguments);
  link.SetWorkingDirectory(fields.working_directory);
  // Skipping the call leaves a replaced link with the hotkey it was loaded with.
  if (content.hotkey.present) link.SetHotkey(content.hotkey.value);
  link.SetShowCmd(fields.show_command);
  link.SetIconLocation(fields.icon_file, fields.icon_index);
}

platform::ComResult QueryPersistFile(platform::ShellLink& link, platform::PersistFile** persist) {
  void* found = nullptr;
  const platform::ComResult result = link.QueryInterface(platform::InterfaceId::kPersistFile, &found);
  *persist = result == platform::kOk ? static_cast<platform::PersistFile*>(found) : nullptr;
  return result;
}

}  // namespace tavlek::items
