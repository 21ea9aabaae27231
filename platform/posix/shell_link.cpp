// The native shell link object: our ShellLink and PersistFile on one object
// with one reference count, reading and writing genuine shell link files
// (lnk/reader.h, lnk/writer.h) in the Wine prefix.
//
// It follows Windows' own object where Wine's differs, and the system object
// as measured under Wine otherwise, except where that would cut text, lose
// characters or report a failure as success:
// - the target is read wherever Windows keeps it: the link info's local path
//   or share with its path suffix, or the environment block (expanded with
//   the prefix's environment, raw with SLGP_RAWPATH) when there is no link
//   info path or the link prefers it (Wine reads neither a share, a suffix
//   nor the environment block);
// - a new target is stored in the form Windows gives it: a drive path with
//   an ID list and a local link info, a share with a network link info
//   alone, a path with %VARIABLE%s in an environment block alone;
// - a setter given exactly what its getter gives for the stored value keeps
//   the stored value, which may hold characters the ANSI code page lacks;
//   a new value with bytes that name no character of the code page is
//   refused with E_INVALIDARG (Save then fails as below) rather than stored
//   as something else;
// - a getter whose buffer is too small fails with ERROR_INSUFFICIENT_BUFFER
//   and leaves an empty text (the system object fills the whole buffer
//   without a terminator and returns S_OK);
// - a setter given more than the system's ANSI interface can give back
//   (paths over MAX_PATH - 1 bytes, description and arguments over
//   INFOTIPSIZE - 1) refuses it with E_INVALIDARG, and Save then fails too
//   until that field is set again: the caller would otherwise get a link
//   that lacks what it set, and callers that ignore setter results, as
//   WriteShellLink does, would report it as saved;
// - GetShowCmd after Load returns the show command the file holds (the
//   system object under Wine always says SW_SHOWNORMAL);
// - a target that starts with a double quote but is not quoted as a whole is
//   kept as given (the system object under Wine stores an empty path).
#include "platform/shell_link.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <utility>

#include "lnk/id_list.h"
#include "lnk/link.h"
#include "lnk/link_info.h"
#include "lnk/link_target.h"
#include "lnk/reader.h"
#include "lnk/target_path.h"
#include "lnk/writer.h"
#include "platform/bounded_text.h"
#include "platform/posix/link_file.h"
#include "prefix/code_page.h"
#include "prefix/drive_mapping.h"
#include "prefix/environment.h"

namespace tavlek::platform {
namespace {

using prefix::AnsiToUtf16;
using prefix::Utf16ToAnsi;

constexpr ComResult kInsufficientBuffer = static_cast<ComResult>(0x8007007A);  // ERROR_INSUFFICIENT_BUFFER

// The fields whose setter can refuse its text.
enum RefusedField : unsigned {
  kPathField = 1,
  kArgumentsField = 2,
  kWorkingDirectoryField = 4,
  kDescriptionField = 8,
  kIconField = 16,
};

struct TargetOnDisk {
  bool exists = false;
  bool folder = false;
};

TargetOnDisk Inspect(const std::u16string& windows_path) {
  TargetOnDisk target;
  const auto host = prefix::MapToHost(prefix::Utf16ToAnsi(windows_path));
  struct stat info;
  const bool seen = host && host->known == prefix::HostPath::Known::kEntry && !S_ISLNK(host->entry.st_mode);
  if (seen) info = host->entry;
  if (seen || (host && host->known != prefix::HostPath::Known::kMissing && ::stat(host->path.c_str(), &info) == 0)) {
    target.exists = true;
    target.folder = S_ISDIR(info.st_mode);
  }
  return target;
}

// A drive of the prefix is a fixed disk; other paths have no root to name.
// A target found on the drive says its root is a folder without a look.
std::uint32_t DriveTypeOf(const std::u16string& path, const TargetOnDisk& target) {
  if (!lnk::IsDrivePath(path)) return lnk::kDriveNoRootDir;
  if (target.exists) return lnk::kDriveFixed;
  return Inspect(path.substr(0, 3)).folder ? lnk::kDriveFixed : lnk::kDriveNoRootDir;
}

ComResult CopyOut(const std::u16string& text, char* out, int capacity) {
  if (out == nullptr) return kInvalidArgument;
  if (capacity <= 0) return kInsufficientBuffer;
  if (!CopyTextWithin(out, static_cast<std::size_t>(capacity), prefix::Utf16ToAnsi(text).c_str())) {
    out[0] = '\0';
    return kInsufficientBuffer;
  }
  return kOk;
}

class NativeShellLink final : public ShellLink, public PersistFile {
 public:
  ComResult QueryInterface(InterfaceId id, void** out) override {
    if (out == nullptr) return kInvalidArgument;
    switch (id) {
      case InterfaceId::kShellLink: *out = static_cast<ShellLink*>(this); break;
      case InterfaceId::kPersistFile: *out = static_cast<PersistFile*>(this); break;
      default: *out = nullptr; return kNoInterface;
    }
    AddRef();
    return kOk;
  }
  std::uint32_t AddRef() override { return ++references_; }
  std::uint32_t Release() override {
    const std::uint32_t left = --references_;
    if (left == 0) delete this;
    return left;
  }

  ComResult GetPath(char* out, int capacity, std::uint32_t flags) override {
    const std::u16string target = (flags & kRawPath) != 0 ? lnk::RawTargetOf(link_) : lnk::TargetOf(link_);
    const ComResult copied = CopyOut(target, out, capacity);
    return copied == kOk && target.empty() ? kFalse : copied;
  }
  ComResult SetPath(const char* path) override;
  ComResult GetArguments(char* out, int capacity) override {
    return CopyOut(link_.text(lnk::StringField::kArguments), out, capacity);
  }
  ComResult SetArguments(const char* arguments) override {
    return SetText(arguments, lnk::kMaxTextCharacters, kArgumentsField, lnk::StringField::kArguments);
  }
  ComResult GetWorkingDirectory(char* out, int capacity) override {
    return CopyOut(link_.text(lnk::StringField::kWorkingDir), out, capacity);
  }
  ComResult SetWorkingDirectory(const char* directory) override {
    return SetText(directory, lnk::kMaxPathCharacters, kWorkingDirectoryField, lnk::StringField::kWorkingDir);
  }
  ComResult GetDescription(char* out, int capacity) override {
    return CopyOut(link_.text(lnk::StringField::kName), out, capacity);
  }
  ComResult SetDescription(const char* description) override {
    return SetText(description, lnk::kMaxTextCharacters, kDescriptionField, lnk::StringField::kName);
  }
  ComResult GetHotkey(std::uint16_t* hotkey) override {
    if (hotkey == nullptr) return kInvalidArgument;
    *hotkey = link_.hotkey;
    return kOk;
  }
  // Any value is stored as given, as the system object does.
  ComResult SetHotkey(std::uint16_t hotkey) override {
    link_.hotkey = hotkey;
    return kOk;
  }
  ComResult GetShowCmd(int* show_command) override {
    if (show_command == nullptr) return kInvalidArgument;
    *show_command = static_cast<int>(link_.show_command);
    return kOk;
  }
  ComResult SetShowCmd(int show_command) override {
    link_.show_command = static_cast<std::uint32_t>(show_command);
    return kOk;
  }
  ComResult GetIconLocation(char* out, int capacity, int* index) override {
    if (index == nullptr) return kInvalidArgument;
    *index = link_.icon_index;
    return CopyOut(link_.text(lnk::StringField::kIconLocation), out, capacity);
  }
  ComResult SetIconLocation(const char* icon_file, int index) override;
  // The system object under Wine returns S_OK for every link, with its target
  // present or missing (and for a link without one), for every flag measured
  // (0, SLR_NO_UI, SLR_ANY_MATCH, both, and with a timeout), without a dialog.
  // Here there is no link tracking to search for a moved target either: the
  // link stays as it is and the answer is the same.
  ComResult Resolve(WindowHandle, std::uint32_t) override { return kOk; }

  ComResult Load(const WideChar* path, std::uint32_t mode) override;
  ComResult Save(const WideChar* path, bool remember) override;

 private:
  ~NativeShellLink() = default;

  // The ANSI text as the new value of `field`, or a refusal when it is over
  // `limit` or names a character the code page lacks.
  ComResult SetText(const char* given, std::size_t limit, RefusedField field, lnk::StringField into);
  ComResult Refuse(RefusedField field) {
    refused_ |= field;
    return kInvalidArgument;
  }
  void Accept(RefusedField field) { refused_ &= ~static_cast<unsigned>(field); }
  // `seen`: what the target stored was found to be on disk, when it was looked at.
  ComResult RetargetTo(std::u16string target, std::optional<TargetOnDisk>& seen);

  lnk::LinkData link_;
  unsigned refused_ = 0;
  std::uint32_t references_ = 1;
};

// True when the text names a character of the code page with each byte
// (under 932 a byte pair that names none would come back as another one).
bool ConvertsBack(const std::string& ansi) {
  return prefix::IsAscii(ansi) || prefix::Utf16ToAnsi(prefix::AnsiToUtf16(ansi)) == ansi;
}

// A getter gives the stored text in the ANSI code page, with '?' for what
// the code page lacks. A setter given exactly that form again (a replace
// passes back what it read) keeps the stored text: otherwise every
// character the code page lacks would be written back as '?'.
bool IsStoredForm(const std::string& given, const std::u16string& stored) {
  if (prefix::IsAscii(stored)) {  // its ANSI form is itself, unit for byte
    return given.size() == stored.size() &&
           std::equal(given.begin(), given.end(), stored.begin(),
                      [](char byte, char16_t unit) { return static_cast<unsigned char>(byte) == unit; });
  }
  return given == prefix::Utf16ToAnsi(stored);
}

ComResult NativeShellLink::SetText(const char* given, std::size_t limit, RefusedField field, lnk::StringField into) {
  const std::string text = given != nullptr ? given : "";
  if (text.size() > limit) return Refuse(field);
  if (IsStoredForm(text, link_.text(into))) {
    Accept(field);
    return kOk;
  }
  if (!ConvertsBack(text)) return Refuse(field);
  Accept(field);
  link_.text(into) = prefix::AnsiToUtf16(text);
  return kOk;
}

// S_OK when the target exists (or the path is empty), S_FALSE when it does
// not: the path is kept either way, as the system object keeps it.
ComResult NativeShellLink::SetPath(const char* path) {
  if (path == nullptr) return kInvalidArgument;
  if (!ConvertsBack(path)) return Refuse(kPathField);
  std::u16string target = lnk::CanonicalTargetPath(prefix::AnsiToUtf16(path));
  const std::string ansi_target = prefix::Utf16ToAnsi(target);
  if (ansi_target.size() > lnk::kMaxPathCharacters) return Refuse(kPathField);
  Accept(kPathField);
  const bool stored =
      IsStoredForm(ansi_target, lnk::TargetOf(link_)) || IsStoredForm(ansi_target, lnk::RawTargetOf(link_));
  std::optional<TargetOnDisk> seen;
  if (!stored) {
    const ComResult retargeted = RetargetTo(std::move(target), seen);
    if (retargeted != kOk) return retargeted;
  }
  const std::u16string now = lnk::TargetOf(link_);
  if (now.empty()) return kOk;
  return (seen && now == link_.target_path ? *seen : Inspect(now)).exists ? kOk : kFalse;
}

// Each form of target stored as Windows stores it: a drive path with its ID
// list and a local link info, a UNC path with a network link info and no
// ID list, a path with %VARIABLE%s in an environment block alone. Percent
// signs that name no variable of the prefix are part of a plain path.
ComResult NativeShellLink::RetargetTo(std::u16string target, std::optional<TargetOnDisk>& seen) {
  if (lnk::NamesEnvironmentVariable(target) && prefix::ExpandEnvironmentText(target) != target) {
    auto block = lnk::BuildEnvironmentBlock(target);
    if (!block) return Refuse(kPathField);
    lnk::RetargetToEnvironment(link_, std::move(*block));
    return kOk;
  }
  std::optional<lnk::Bytes> id_list;
  std::optional<lnk::Bytes> link_info;
  if (target.size() >= 2 && target[0] == u'\\' && target[1] == u'\\') {
    link_info = lnk::BuildNetworkLinkInfo(target);
  } else if (!target.empty()) {
    seen = Inspect(target);
    id_list = lnk::BuildIdList(target, seen->folder);
    link_info = lnk::BuildLinkInfo(target, DriveTypeOf(target, *seen));
  }
  lnk::Retarget(link_, std::move(target), std::move(id_list), std::move(link_info));
  return kOk;
}

ComResult NativeShellLink::SetIconLocation(const char* icon_file, int index) {
  const std::string file = icon_file != nullptr ? icon_file : "";
  if (file.size() > lnk::kMaxPathCharacters) return Refuse(kIconField);
  if (!IsStoredForm(file, link_.text(lnk::StringField::kIconLocation))) {
    if (!ConvertsBack(file)) return Refuse(kIconField);
    lnk::ChangeIconFile(link_, prefix::AnsiToUtf16(file));
  }
  Accept(kIconField);
  link_.icon_index = index;
  return kOk;
}

// Any mode reads; the object is replaced only by a link read in full.
ComResult NativeShellLink::Load(const WideChar* path, std::uint32_t) {
  std::string host;
  ComResult result = posix::HostPathOf(path, host);
  if (result != kOk) return result;
  lnk::Bytes bytes;
  result = posix::ReadWholeFile(host, lnk::kMaxFileSize, bytes);
  if (result != kOk) return result;
  if (posix::EndsInSeparator(path)) return posix::kInvalidName;  // a file named as if it were a folder
  auto link = lnk::ReadLink(bytes.data(), bytes.size());
  if (!link) return kFail;
  link_ = std::move(*link);
  refused_ = 0;
  return kOk;
}

// The object keeps no file name of its own, so `remember` changes nothing.
ComResult NativeShellLink::Save(const WideChar* path, bool) {
  if (refused_ != 0) return kInvalidArgument;
  if (posix::EndsInSeparator(path)) return posix::kInvalidName;
  prefix::HostPath host;
  const ComResult result = posix::HostPathForSave(path, host);
  if (result != kOk) return result;
  const auto bytes = lnk::WriteLink(link_);
  if (!bytes) return kFail;
  return posix::ReplaceFileAtomically(host, *bytes);
}

}  // namespace

// CoInitialize has nothing to do natively; the system's first call answers S_OK.
ComResult InitializeCom() {
  return kOk;
}

ComResult CreateSystemShellLink(ShellLink** out) {
  if (out == nullptr) return kInvalidArgument;
  *out = new (std::nothrow) NativeShellLink();
  return *out != nullptr ? kOk : kOutOfMemory;
}

}  // namespace tavlek::platform
