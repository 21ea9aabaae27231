/*
 * Writes the install log, reads it back and checks that it belongs to the prefix and Programs
 * folder in use. A record is one line: the name of its kind, then its fields after tabs, in UTF-8
 * with control characters and "%" escaped. FormatLogRecord() and ParseLine() are each other's
 * inverse and share the table of kinds, so a change to the format must be made for both. The
 * writer keeps its first failure and the size up to which the file is good; after a failure it
 * writes no more.
 */
#include "cli/install_log.h"

#include <cerrno>
#include <cstdio>

#include "host-services/system.h"
#include "host-services/windows_path.h"

namespace tavlek::cli {
namespace {

// The number of fields does not count the name itself.
struct KindName {
  LogKind kind;
  const char* name;
  std::size_t fields;
};
// These names and counts are the file format: a renamed kind or a changed count makes logs that
// are already on disk unreadable to ParseLine().
constexpr KindName kKinds[] = {{LogKind::kPrefix, "prefix", 1},
                               {LogKind::kProgramsFolder, "programs-folder", 1},
                               {LogKind::kMakingFolder, "making-folder", 1},
                               {LogKind::kFolderMade, "folder-made", 1},
                               {LogKind::kCreatingGroup, "creating-group", 2},
                               {LogKind::kGroupCreated, "group-created", 1},
                               {LogKind::kAddingItem, "adding-item", 3},
                               {LogKind::kItemAdded, "item-added", 2},
                               {LogKind::kReplacingItem, "replacing-item", 4},
                               {LogKind::kItemReplaced, "item-replaced", 3},
                               {LogKind::kGroupNotCreated, "group-not-created", 1},
                               {LogKind::kItemNotAdded, "item-not-added", 2},
                               {LogKind::kItemNotReplaced, "item-not-replaced", 3},
                               {LogKind::kOldItemKept, "old-item-kept", 3}};

// Records written before a step. Their last field tells whether the thing was there already, which
// ParseLine() insists on.
bool IsIntent(LogKind kind) {
  return kind == LogKind::kCreatingGroup || kind == LogKind::kAddingItem || kind == LogKind::kReplacingItem;
}

// The prefix is a Linux path and stays as it is; every other field is library text.
bool IsLibraryText(LogKind kind) {
  return kind != LogKind::kPrefix;
}

const KindName& Describe(LogKind kind) {
  for (const KindName& entry : kKinds) {
    if (entry.kind == kind) return entry;
  }
  return kKinds[0];
}

// Tabs and line ends inside a field would break the record apart, and a bare "%" would read as an
// escape. A field of "50%" and a tab becomes "50%25%09". Bytes from 0x80 on pass unchanged, so
// UTF-8 stays readable.
std::string Encode(const std::string& utf8) {
  std::string out;
  for (const char c : utf8) {
    // Where char is signed, a UTF-8 byte would be negative and be taken for a control character.
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F || c == '%') {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out;
}

// Takes small letters as well, though Encode() writes capitals. -1 for anything else.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> Decode(std::string_view field) {
  std::string out;
  for (std::size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '%') {
      out += field[i];
      continue;
    }
    // Both digits must be there: "%4" at the end of a field is refused, while "%41" gives 4 * 16 +
    // 1 = 65, an "A".
    if (i + 2 >= field.size() || HexValue(field[i + 1]) < 0 || HexValue(field[i + 2]) < 0) return std::nullopt;
    out += static_cast<char>(HexValue(field[i + 1]) * 16 + HexValue(field[i + 2]));
    // Skips the two digits; the loop itself steps over the "%".
    i += 2;
  }
  return out;
}

// Gives one part more than there are separators, so there is always at least one, and two
// separators in a row give an empty part. The parts are views into the text.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const auto at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

// Checks the name, the number of fields, the escapes and an intent's last field, in that order. On
// a failure why holds the reason without the line number, which ParseInstallLog() adds.
std::optional<LogRecord> ParseLine(std::string_view line, std::string* why) {
  const std::vector<std::string_view> parts = SplitAt(line, '\t');
  for (const KindName& kind : kKinds) {
    if (parts[0] != kind.name) continue;
    if (parts.size() != kind.fields + 1) {
      *why = std::string(kind.name) + " takes " + std::to_string(kind.fields) + " field(s)";
      return std::nullopt;
    }
    LogRecord record{kind.kind, {}};
    for (std::size_t i = 1; i < parts.size(); ++i) {
      const auto field = Decode(parts[i]);
      if (!field) {
        *why = "a bad %XX escape";
        return std::nullopt;
      }
      // Converted after decoding, because the escapes stand for bytes of the UTF-8 text.
      record.fields.push_back(IsLibraryText(kind.kind) ? sys::AnsiFromUtf8(*field) : *field);
    }
    if (IsIntent(kind.kind) && record.fields.back() != kWasMissing && record.fields.back() != kWasThere) {
      *why = std::string(kind.name) + " ends in \"" + kWasMissing + "\" or \"" + kWasThere + "\"";
      return std::nullopt;
    }
    return record;
  }
  *why = "unknown record \"" + std::string(parts[0]) + "\"";
  return std::nullopt;
}

}  // namespace

// Closes a log that was left open, but cannot report a failure; Close() does.
InstallLogWriter::~InstallLogWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

// Keeps the first failure, since later ones tend to follow from it. Always returns false, so that
// a caller can return its result directly.
bool InstallLogWriter::Failed(const std::string& what) {
  if (failure_.empty()) failure_ = what + " the install log " + path_ + ": " + sys::LastSystemError();
  return false;
}

bool InstallLogWriter::Open(const std::string& path) {
  path_ = path;
  file_ = sys::OpenForAppending(path);
  if (file_ == nullptr) {
    failure_ = "the install log " + path + " " + sys::LastSystemError();
    return false;
  }
  // Unbuffered: a record is written by one call or not at all, and nothing
  // of a failed one waits in a buffer to be written later, out of its place.
  if (std::setvbuf(file_, nullptr, _IONBF, 0) != 0) return Failed("cannot set up");
  if (std::fseek(file_, 0, SEEK_END) != 0) return Failed("cannot seek in");
  const long size = std::ftell(file_);
  if (size < 0) return Failed("cannot seek in");
  // The last byte must be a line end. Otherwise the next record would be joined to the cut one and
  // both would be lost.
  if (size > 0 && (std::fseek(file_, -1, SEEK_END) != 0 || std::fgetc(file_) != '\n')) {
    failure_ = "the install log " + path +
               " ends in a cut record (was its disk full?): uninstall with it, or "
               "give another log";
    return false;
  }
  // From here on size_ is the end of the last complete write, which RollBack() compares with.
  size_ = size;
  // An existing log is continued without a second heading. The "#" makes ParseInstallLog() skip
  // the line.
  if (size == 0) {
    const std::string heading = "# tavlek install log: one record a line, fields separated by tabs\n";
    if (!sys::WriteToFile(file_, heading)) return Failed("cannot write to");
    size_ += static_cast<long>(heading.size());
  }
  return true;
}

// Cuts the file back to an earlier size, dropping the records written since. Without an open log,
// or with nothing written since, there is nothing to do and that is a success.
bool InstallLogWriter::RollBack(long size) {
  if (file_ == nullptr || size == size_) return true;
  if (!failure_.empty()) return false;
  if (!sys::TruncateFile(file_, size)) return Failed("cannot take records back from");
  size_ = size;
  return true;
}

bool InstallLogWriter::Write(const LogRecord& record) {
  return Write(std::vector<LogRecord>{record});
}

// The records are joined and written in one call, so that records belonging together are not split
// over several writes. With no log open this succeeds, so callers need not ask whether one is
// wanted.
bool InstallLogWriter::Write(const std::vector<LogRecord>& records) {
  if (file_ == nullptr) return true;
  if (!failure_.empty()) return false;
  std::string lines;
  for (const LogRecord& record : records) lines += FormatLogRecord(record) + "\n";
  if (!sys::WriteToFile(file_, lines)) return Failed("cannot write to");
  // Counted only after a successful write.
  size_ += static_cast<long>(lines.size());
  return true;
}

// A successful Write() alone does not mean that the records would survive a power cut; this asks
// for them to be put on the disk.
bool InstallLogWriter::Flush() {
  if (file_ == nullptr) return true;
  if (!failure_.empty()) return false;
  return sys::FlushToDisk(file_) || Failed("cannot flush to the disk");
}

bool InstallLogWriter::Close() {
  if (file_ == nullptr) return failure_.empty();
  std::FILE* file = file_;
  // Cleared before closing, so that neither a second Close() nor the destructor closes the stream
  // again, even if fclose() fails.
  file_ = nullptr;
  if (std::fclose(file) != 0) {
    // Saves the error of fclose() for the message that Failed() composes.
    sys::RememberErrno();
    return Failed("cannot close");
  }
  return failure_.empty();
}

std::string FormatLogRecord(const LogRecord& record) {
  std::string line = Describe(record.kind).name;
  for (const std::string& field : record.fields) {
    line += "\t" + Encode(IsLibraryText(record.kind) ? sys::Utf8FromAnsi(field) : field);
  }
  return line;
}

// Returns "" when the log fits, or has neither of the two records to compare.
std::string WrittenElsewhere(const std::vector<LogRecord>& records, const std::string& prefix,
                             const std::string& programs_folder) {
  for (const LogRecord& record : records) {
    // Relies on a first field being there, which holds for parsed records because no kind has
    // fewer than one.
    const std::string& written_for = record.fields[0];
    // The prefix is compared byte for byte, as Linux paths differ by case; the Programs folder
    // below is compared as a Windows name, after the log's text is given its trailing backslash.
    if (record.kind == LogKind::kPrefix && written_for != prefix) {
      return "the log was written for the prefix " + written_for + ", but " + prefix + " is in use (give --prefix " +
             written_for + ")";
    }
    if (record.kind == LogKind::kProgramsFolder &&
        !paths::SameName(paths::WithTrailingBackslash(written_for), programs_folder)) {
      return "the log was written for the Programs folder " + written_for + ", but " + programs_folder +
             " is in force (give the same prefix and registry options)";
    }
  }
  return "";
}

// One bad line refuses the whole log, with an error such as "3: a bad %XX escape". Acting on part
// of a log could leave things behind unnoticed.
std::optional<std::vector<LogRecord>> ParseInstallLog(std::string_view text, std::string* error) {
  std::vector<LogRecord> records;
  int number = 0;
  std::vector<std::string_view> lines = SplitAt(text, '\n');
  // A last line without its line end is a record that a full disk cut short:
  // its step was stopped there, and the intent written before it names what
  // that step may have made.
  lines.pop_back();
  for (std::string_view line : lines) {
    // Counts comments and empty lines too, so the number is the one an editor shows.
    ++number;
    // Allows for a log that was saved with Windows line ends.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.empty() || line[0] == '#') continue;
    std::string why;
    auto record = ParseLine(line, &why);
    if (!record) {
      *error = std::to_string(number) + ": " + why;
      return std::nullopt;
    }
    records.push_back(std::move(*record));
  }
  return records;
}

}  // namespace tavlek::cli
