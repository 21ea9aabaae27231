// Any bytes as an install log: the reader names a bad line or gives records
// with the fields their kind has; a record written back reads the same.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "cli/install_log.h"
#include "fuzz_support.h"
#include "host-services/system.h"

using tavlek::fuzzing::Require;

namespace {

// Whether library text survives its way into the log's UTF-8 and back.
bool Survives(const tavlek::cli::LogRecord& record) {
  if (record.kind == tavlek::cli::LogKind::kPrefix) return true;
  for (const std::string& field : record.fields) {
    if (tavlek::cli::sys::AnsiFromUtf8(tavlek::cli::sys::Utf8FromAnsi(field)) != field) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  const auto records = tavlek::cli::ParseInstallLog(text, &error);
  if (!records) {
    const auto colon = error.find(": ");  // "N: why", N the line
    Require(colon != std::string::npos && colon > 0);
    for (std::size_t i = 0; i < colon; ++i) Require(error[i] >= '0' && error[i] <= '9');
    return 0;
  }
  for (const tavlek::cli::LogRecord& record : *records) {
    Require(!record.fields.empty());
    if (!Survives(record)) continue;
    const std::string line = tavlek::cli::FormatLogRecord(record) + "\n";
    Require(line.find('\n') == line.size() - 1);  // one record is one line, whatever its fields hold
    std::string again_error;
    const auto again = tavlek::cli::ParseInstallLog(line, &again_error);
    Require(again && again->size() == 1);
    Require((*again)[0].kind == record.kind && (*again)[0].fields == record.fields);
  }
  return 0;
}
