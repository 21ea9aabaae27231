// Natively a shortcut is read with the link format of the library's own
// backend (lnk/), its path mapped and its text converted by the same prefix
// rules (prefix/): the host shows exactly what the library wrote.
#include "host-services/link_reader.h"

#include <cstdio>
#include <string>

#include "host-services/system.h"
#include "lnk/format.h"
#include "lnk/link_target.h"
#include "lnk/reader.h"
#include "prefix/code_page.h"
#include "prefix/drive_mapping.h"
#include "prefix/windows_names.h"

namespace tavlek::cli {
namespace {

std::string Ansi(const std::u16string& text) {
  return prefix::Utf16ToAnsi(text);
}

}  // namespace

std::optional<LinkFileFields> ReadLinkFile(const std::string& path, std::string* error) {
  if (!prefix::IsValidWindowsPath(path) || prefix::EndsInSeparator(path)) {
    *error = "not a readable shortcut (not a file name Windows accepts)";
    return std::nullopt;
  }
  const auto host = prefix::ToHostPath(prefix::WithoutTrailingDots(path));
  if (!host) {
    *error = "not a readable shortcut (no such drive in the prefix)";
    return std::nullopt;
  }
  const auto bytes = sys::ReadWholeFile(*host, lnk::kMaxFileSize, sys::Source::kRegularFile);
  if (!bytes) {
    *error = "not a readable shortcut (" + sys::LastSystemError() + ")";
    return std::nullopt;
  }
  const auto link = lnk::ReadLink(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size());
  if (!link) {
    *error = "not a readable shortcut (not a valid link file)";
    return std::nullopt;
  }
  LinkFileFields fields;
  fields.target = Ansi(lnk::TargetOf(*link));
  fields.arguments = Ansi(link->text(lnk::StringField::kArguments));
  fields.working_directory = Ansi(link->text(lnk::StringField::kWorkingDir));
  fields.description = Ansi(link->text(lnk::StringField::kName));
  fields.icon_file = Ansi(link->text(lnk::StringField::kIconLocation));
  fields.icon_index = link->icon_index;
  fields.hotkey = link->hotkey;
  fields.show_command = static_cast<int>(link->show_command);
  return fields;
}

}  // namespace tavlek::cli
