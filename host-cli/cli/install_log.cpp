#include "cli/install_log.h"

#include <cstdio>

#include "system.h"

namespace tavlek::cli {
namespace {

struct KindName {
  LogKind kind;
  const char* name;
  std::size_t fields;
};
constexpr KindName kKinds[] = {{LogKind::kProgramsFolder, "programs-folder", 1},
                               {LogKind::kFolderMade, "folder-made", 1},
                               {LogKind::kGroupCreated, "group-created", 1},
                               {LogKind::kItemAdded, "item-added", 2},
                               {LogKind::kItemReplaced, "item-replaced", 3}};

const KindName& Describe(LogKind kind) {
  for (const KindName& entry : kKinds) {
    if (entry.kind == kind) return entry;
  }
  return kKinds[0];
}

std::string Encode(const std::string& utf8) {
  std::string out;
  for (const char c : utf8) {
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
    if (i + 2 >= field.size() || HexValue(field[i + 1]) < 0 || HexValue(field[i + 2]) < 0) return std::nullopt;
    out += static_cast<char>(HexValue(field[i + 1]) * 16 + HexValue(field[i + 2]));
    i += 2;
  }
  return out;
}

std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  while (true) {
    const auto at = text.find(separator);
    parts.push_back(text.substr(0, at));
    if (at == std::string_view::npos) return parts;
    text.remove_prefix(at + 1);
  }
}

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
      record.fields.push_back(sys::AnsiFromUtf8(*field));
    }
    return record;
  }
  *why = "unknown record \"" + std::string(parts[0]) + "\"";
  return std::nullopt;
}

}  // namespace

InstallLogWriter::~InstallLogWriter() {
  if (file_ != nullptr) std::fclose(file_);
}

bool InstallLogWriter::Open(const std::string& path) {
  file_ = std::fopen(path.c_str(), "ab");
  if (file_ == nullptr) return false;
  std::fseek(file_, 0, SEEK_END);
  if (std::ftell(file_) == 0) std::fputs("# tavlek install log: one record a line, fields separated by tabs\n", file_);
  std::fflush(file_);
  return true;
}

void InstallLogWriter::Write(const LogRecord& record) {
  if (file_ == nullptr) return;
  std::fputs((FormatLogRecord(record) + "\n").c_str(), file_);
  std::fflush(file_);
}

std::string FormatLogRecord(const LogRecord& record) {
  std::string line = Describe(record.kind).name;
  for (const std::string& field : record.fields) line += "\t" + Encode(sys::Utf8FromAnsi(field));
  return line;
}

std::optional<std::vector<LogRecord>> ParseInstallLog(std::string_view text, std::string* error) {
  std::vector<LogRecord> records;
  int number = 0;
  for (std::string_view line : SplitAt(text, '\n')) {
    ++number;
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
