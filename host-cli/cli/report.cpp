#include "cli/report.h"

#include <cstdio>

#include "cli/console.h"
#include "cli/help_text.h"

namespace tavlek::cli {
namespace {

json::Value Head(const char* command, Status status) {
  json::Value head = json::Value::Object();
  head.Set("version", kJsonFormatVersion);
  if (command != nullptr) head.Set("command", command);
  head.Set("ok", status == Status::kOk);
  head.Set("status", static_cast<int>(status));
  return head;
}

void WriteJson(const json::Value& value) {
  PrintRaw(stdout, value.Write() + "\n");
}

}  // namespace

void ReportOutcome(const Outcome& outcome, const ParsedCommand& command, const Settings& settings) {
  for (const std::string& warning : outcome.warnings) PrintWarning(warning);
  if (settings.json) {
    json::Value json = Head(command.name.c_str(), outcome.status);
    if (!outcome.ok()) json.Set("error", outcome.message);
    if (outcome.ok() && !outcome.message.empty()) json.Set("message", outcome.message);
    json.Merge(outcome.json);
    json::Value warnings = json::Value::Array();
    for (const std::string& warning : outcome.warnings) warnings.Add(warning);
    json.Set("warnings", std::move(warnings));
    WriteJson(json);
  } else {
    for (const std::string& line : outcome.lines) PrintLine(stdout, line);
    if (outcome.ok() && !outcome.message.empty() && !settings.quiet) PrintLine(stdout, outcome.message);
  }
  if (!outcome.ok()) PrintError(outcome.message);
}

int ReportUsageError(const std::string& message, const CommandDefinition* command, bool json) {
  const std::string usage = command != nullptr ? "tavlek [OPTION...] " + UsageOf(*command) : ProgramUsage();
  if (json) {
    json::Value error = Head(command != nullptr ? command->name : nullptr, Status::kUsage);
    error.Set("error", message);
    error.Set("usage", usage);
    WriteJson(error);
  }
  PrintError(message);
  const std::string more = command != nullptr ? std::string("tavlek help ") + command->name : "tavlek --help";
  PrintLine(stderr, "usage: " + usage + " (" + more + " tells more)");
  return static_cast<int>(Status::kUsage);
}

int ReportEnvironmentError(const std::string& message, const CommandDefinition* command, bool json) {
  if (json) {
    json::Value error = Head(command != nullptr ? command->name : nullptr, Status::kEnvironment);
    error.Set("error", message);
    WriteJson(error);
  }
  PrintError(message);
  return static_cast<int>(Status::kEnvironment);
}

void ReportVersion(bool json) {
  if (!json) {
    PrintLine(stdout, VersionText());
    return;
  }
  json::Value version = Head(nullptr, Status::kOk);
  version.Set("program", "tavlek");
  version.Set("program_version", ProgramVersion());
  WriteJson(version);
}

}  // namespace tavlek::cli
