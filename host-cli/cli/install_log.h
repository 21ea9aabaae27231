// The install log: what one or more runs did, so that uninstall can take
// exactly that back. A UTF-8 text file, one record a line, fields separated
// by tabs; lines starting with '#' are comments:
//
//   prefix           /home/me/.wine                       the prefix, a Linux path (natively)
//   programs-folder  C:\windows\Start Menu\Programs\     the folder in force
//   making-folder    C:\windows\Start Menu\Programs\Acme  about to be made by CreateFolder
//   folder-made      C:\windows\Start Menu\Programs\Acme  made by CreateFolder
//   creating-group   Acme  new                            before create (or add) for a missing group
//   group-created    Acme                                 event 6
//   adding-item      Acme  Draw  new                      before an add; "existing" when the link was there
//   item-added       Acme  Draw                           event 7
//   replacing-item   Acme  Draw  Draw 2  new              before a replace; the new name's link was missing
//   item-replaced    Acme  Draw  Draw 2                   event 8, and the new name
//   group-not-created  Acme                               the library refused: the intents
//   item-not-added     Acme  Draw                           of that step made nothing
//   item-not-replaced  Acme  Draw  Draw 2
//
// Each change is written as an intent before the call that makes it, and the
// intent is on the disk before that call, and confirmed after it, every
// record written before the next step, so that a
// host killed at any moment leaves a log that names everything it may have
// made: uninstall takes back what was confirmed, and what was intended where
// nothing was there before. A step that the library refuses is taken back
// from the log when it made nothing, and retracted (the *-not-* records) when
// it made something on the way, such as the group of an item. A run's prefix
// and Programs folder records come before its first intent.
//
// A '%', a tab, a line break or another control character inside a field is
// written as %XX.
#pragma once

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavlek::cli {

enum class LogKind {
  kPrefix,
  kProgramsFolder,
  kMakingFolder,
  kFolderMade,
  kCreatingGroup,
  kGroupCreated,
  kAddingItem,
  kItemAdded,
  kReplacingItem,
  kItemReplaced,
  kGroupNotCreated,  // the intents of a step that the library refused: nothing of them was made
  kItemNotAdded,
  kItemNotReplaced,
  kOldItemKept  // a replace under a new name left the old link in place: both are there
};

// The last field of an intent: whether what it would make was missing.
inline constexpr char kWasMissing[] = "new";
inline constexpr char kWasThere[] = "existing";

struct LogRecord {
  LogKind kind;
  std::vector<std::string> fields;  // ANSI text, as the library saw it (the prefix: the Linux path)
};

class InstallLogWriter {
 public:
  InstallLogWriter() = default;
  ~InstallLogWriter();
  InstallLogWriter(const InstallLogWriter&) = delete;
  InstallLogWriter& operator=(const InstallLogWriter&) = delete;

  // Appends to `path` (a new file gets a heading). False, with failure(),
  // when it cannot be opened or is no regular file.
  bool Open(const std::string& path);
  bool is_open() const { return file_ != nullptr; }
  // Writes and flushes one record. False once any write has failed: a log
  // with a hole is never written on, so it cannot seem whole.
  bool Write(const LogRecord& record);
  // The same for many records, in one write.
  bool Write(const std::vector<LogRecord>& records);
  // Puts the records written so far on the disk. False (and failure()) when
  // it cannot: the records after them must not be trusted to be there.
  bool Flush();
  // The log's length in bytes now, to roll back to.
  long size() const { return size_; }
  // Takes back every record after `size`: the records of a step that made
  // nothing. False (and failure()) when it cannot.
  bool RollBack(long size);
  // Closes the file, checked; true when nothing failed at any time.
  bool Close();
  // Why the log failed ("" while it has not).
  const std::string& failure() const { return failure_; }

 private:
  bool Failed(const std::string& what);

  std::FILE* file_ = nullptr;
  long size_ = 0;
  std::string path_;
  std::string failure_;
};

// No log of ours grows larger: some million records.
inline constexpr std::size_t kLargestInstallLog = 64u << 20;

// Why a log's records belong to another prefix (its absolute path; "" on
// Windows) or Programs folder than these: "the log was written for ..."; ""
// when they do not.
std::string WrittenElsewhere(const std::vector<LogRecord>& records, const std::string& prefix,
                             const std::string& programs_folder);

// The records of a log's text; nullopt with "N: why" (N the line) for a line
// that is not a record. A last line without a line end is a cut record and
// left out.
std::optional<std::vector<LogRecord>> ParseInstallLog(std::string_view text, std::string* error);
std::string FormatLogRecord(const LogRecord& record);

}  // namespace tavlek::cli
