/*
 * Turns a finished command, an error or a version request into console output. Every JSON object
 * here starts from Head, so they share the same leading fields. ReportOutcome streams its object
 * member by member, while the other reports build theirs whole and hand it to WriteJson. The two
 * error reports return their status as an int for use as the exit status.
 */
#include "cli/report.h"

#include <cstdio>

#include "cli/console.h"
#include "cli/help_text.h"

namespace tavlek::cli {
namespace {

// A null `command` leaves the "command" member out, for reports tied to no known command.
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

// Moves `outcome.json` away, so an outcome can be reported only once.
void ReportOutcome(Outcome& outcome, const ParsedCommand& command, const Settings& settings) {
  // Printed in both modes; with --json the same warnings also go into the object's "warnings"
  // array.
  for (const Warning& warning : outcome.warnings) PrintWarning(warning.text, warning.place);
  if (settings.json) {
    json::Value json = Head(command.name.c_str(), outcome.status);
    if (!outcome.ok()) json.Set("error", outcome.message);
    if (outcome.ok() && !outcome.message.empty()) json.Set("message", outcome.message);
    json.Merge(std::move(outcome.json));
    json::Value warnings = json::Value::Array();
    for (const Warning& warning : outcome.warnings) {
      warnings.Add(warning.place.empty() ? warning.text : warning.place + " " + warning.text);
    }
    json::StreamWriter writer(stdout);
    writer.BeginObject();
    writer.WriteMembers(json);
    // Runs while the object is still open, so the callback must write whole key and value pairs
    // and leave the object unclosed.
    if (outcome.json_members) outcome.json_members(writer);
    writer.Key("warnings");
    writer.Write(warnings);
    writer.EndObject();
    std::fputc('\n', stdout);
    FlushOutput(stdout);
  } else {
    PrintLines(stdout, outcome.lines);
    // --quiet drops the steps and the success message, but not `lines`, which are printed
    // regardless.
    if (!settings.quiet) PrintLines(stdout, outcome.steps);
    if (outcome.ok() && !outcome.message.empty() && !settings.quiet) PrintLine(stdout, outcome.message);
  }
  // Outside both branches: a failure under --json gives the object and this diagnostic too.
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
    for (const std::string& line : VersionText()) PrintLine(stdout, line);
    return;
  }
  json::Value version = Head(nullptr, Status::kOk);
  version.Set("program", "tavlek");
  version.Set("program_version", ProgramVersion());
  version.Set("license", ProgramLicense());
  WriteJson(version);
}

}  // namespace tavlek::cli
