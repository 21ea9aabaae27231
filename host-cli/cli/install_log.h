// The install log: what one or more runs did, so that uninstall can take
// exactly that back. A UTF-8 text file, one record a line, fields separated
// by tabs; lines starting with '#' are comments:
//
//   programs-folder  C:\windows\Start Menu\Programs\     the folder in force
//   folder-made      C:\windows\Start Menu\Programs\Acme  made by CreateFolder
//   group-created    Acme                                 event 6
//   item-added       Acme  Draw                           event 7
//   item-replaced    Acme  Draw  Draw 2                   event 8, and the new name
//
// A '%', a tab, a line break or another control character inside a field is
// written as %XX. Each record is on disk before the next library call.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlek::cli {

enum class LogKind { kProgramsFolder, kFolderMade, kGroupCreated, kItemAdded, kItemReplaced };

struct LogRecord {
  LogKind kind;
  std::vector<std::string> fields;  // ANSI text, as the library saw it
};

class InstallLogWriter {
 public:
  InstallLogWriter() = default;
  ~InstallLogWriter();
  InstallLogWriter(const InstallLogWriter&) = delete;
  InstallLogWriter& operator=(const InstallLogWriter&) = delete;

  // Appends to `path` (a new file gets a heading). False when it cannot be opened.
  bool Open(const std::string& path);
  bool is_open() const { return file_ != nullptr; }
  void Write(const LogRecord& record);

 private:
  std::FILE* file_ = nullptr;
};

// The records of a log's text; nullopt with "N: why" (N the line) for a line that is
// not a record.
std::optional<std::vector<LogRecord>> ParseInstallLog(std::string_view text, std::string* error);
std::string FormatLogRecord(const LogRecord& record);

}  // namespace tavlek::cli
