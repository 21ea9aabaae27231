// run SCRIPT: a setup script, checked whole, then run line by line until the
// first failure.
#include "cli/command.h"
#include "cli/command_helpers.h"
#include "cli/console.h"
#include "cli/session.h"
#include "script/script_plan.h"
#include "system.h"

namespace tavlek::cli {
namespace {

struct Tally {
  int groups = 0;
  int added = 0;
  int replaced = 0;

  void Count(const std::vector<HostEvent>& events) {
    for (const HostEvent& event : events) {
      groups += event.code == TAVLEK_EVENT_GROUP_CREATED ? 1 : 0;
      added += event.code == TAVLEK_EVENT_ITEM_ADDED ? 1 : 0;
      replaced += event.code == TAVLEK_EVENT_ITEM_REPLACED ? 1 : 0;
    }
  }
  std::string Text() const {
    return std::to_string(groups) + " group(s) created, " + std::to_string(added) + " item(s) added, " +
           std::to_string(replaced) + " replaced";
  }
};

std::string ProgressText(std::size_t index, std::size_t count, const PlannedCommand& planned) {
  std::string text = "[" + std::to_string(index + 1) + "/" + std::to_string(count) + "] line " +
                     std::to_string(planned.line) + ": " + planned.command.name;
  for (const std::string& argument : planned.command.arguments) text += " " + Quoted(argument);
  return text;
}

json::Value CommandJson(const PlannedCommand& planned, const Outcome& outcome) {
  json::Value entry = json::Value::Object();
  entry.Set("line", planned.line);
  entry.Set("command", planned.command.name);
  entry.Set("ok", outcome.ok());
  entry.Set("message", outcome.message);
  return entry;
}

Outcome RunScript(Session& session, const ParsedCommand& command) {
  const std::string& script = command.arguments[0];
  const auto text = sys::ReadWholeFile(sys::FileNameFromAnsi(script));
  if (!text)
    return Outcome::Failed("cannot read the script " + script + ": " + sys::LastSystemError(), Status::kEnvironment);
  PlanError error;
  const auto plan = PlanScript(*text, &error);
  if (!plan) {
    Outcome outcome = Outcome::Failed(script + ":" + std::to_string(error.line) + ": " + error.message, Status::kUsage);
    outcome.json.Set("line", error.line);
    return outcome;
  }
  if (auto failed = BindOrFail(session)) return *failed;

  Outcome outcome;
  json::Value commands = json::Value::Array();
  Tally tally;
  Progress progress;
  for (std::size_t i = 0; i < plan->size(); ++i) {
    const PlannedCommand& planned = (*plan)[i];
    progress.Show(ProgressText(i, plan->size(), planned));
    session.BeginCommand();
    Outcome step = planned.definition->run(session, planned.command);
    tally.Count(session.events());
    json::Value& entry = commands.Add(CommandJson(planned, step));
    entry.Set("events", EventsJson(session.events()));
    const std::string where = script + ":" + std::to_string(planned.line) + ": ";
    for (const std::string& warning : step.warnings) outcome.warnings.push_back(where + warning);
    if (!step.ok()) {
      outcome.status = step.status;
      outcome.message = where + step.message;
      outcome.json.Set("line", planned.line);
      break;
    }
    if (session.settings().verbose && !session.settings().json) {
      progress.Clear();
      PrintLine(stdout, where + step.message);
    }
  }
  progress.Clear();
  if (outcome.ok()) {
    outcome.message = "ran " + std::to_string(plan->size()) + " command(s) from " + script + ": " + tally.Text();
  }
  outcome.json.Set("script", script);
  outcome.json.Set("commands", std::move(commands));
  return outcome;
}

}  // namespace

std::vector<CommandDefinition> ScriptCommands() {
  return {{"run",
           {"SCRIPT"},
           {},
           false,
           "run a setup script; it stops at the first line that fails",
           &NothingToCheck,
           &RunScript}};
}

}  // namespace tavlek::cli
