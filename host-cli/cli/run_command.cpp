// run SCRIPT: a setup script ("-" for standard input), read once and checked
// whole, then run line by line until the first failure.
#include <algorithm>

#include "cli/command_families.h"
#include "cli/console.h"
#include "cli/log_intents.h"
#include "cli/refusal_reason.h"
#include "cli/reporting.h"
#include "cli/session.h"
#include "command/command.h"
#include "host-services/system.h"
#include "script/script_plan.h"

namespace tavlek::cli {
namespace {

constexpr std::size_t kLargestScript = 16u << 20;  // held whole while it runs
// The checked commands kept for the run, at most: about 1,400 commands of
// the size a setup writes, so that a longer script takes no more memory.
constexpr std::size_t kLargestKeptPlan = 1u << 20;

// About what a checked command takes while it is kept: its texts and their
// bookkeeping.
std::size_t Footprint(const PlannedCommand& planned) {
  std::size_t bytes = sizeof planned;
  for (const std::string& argument : planned.command.arguments) bytes += sizeof argument + argument.size();
  for (const auto& [name, value] : planned.command.options) bytes += sizeof name + sizeof value + value.size();
  return bytes;
}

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
  // Read once, whole: a pipe cannot be read twice, and every line is checked
  // before the first one runs.
  const auto text = sys::ReadWholeFile(script == "-" ? script : sys::FileNameFromAnsi(script), kLargestScript,
                                       sys::Source::kFileOrPipe);
  if (!text) {
    return Outcome::Failed("cannot read the script " + script + ": " + sys::LastSystemError(), Status::kEnvironment);
  }
  // Every line is checked before the first one runs, so that nothing of a
  // broken script runs. The checked commands are kept for the run while
  // they take little memory; a longer script is walked again instead.
  PlanError error;
  std::size_t count = 0;
  std::vector<PlannedCommand> plan;
  std::size_t plan_bytes = 0;
  bool plan_kept = true;
  if (!WalkScript(*text, &error, [&](const PlannedCommand& planned) {
        ++count;
        if (plan_kept) {
          plan_bytes += Footprint(planned);
          plan_kept = plan_bytes <= kLargestKeptPlan;
          if (plan_kept) {
            plan.push_back(planned);
          } else {
            std::vector<PlannedCommand>().swap(plan);
          }
        }
        return true;
      })) {
    Outcome outcome =
        Outcome::Failed(FilePlace(script, error.line, error.column) + " " + error.message, Status::kUsage);
    outcome.json.Set("line", error.line);
    return outcome;
  }
  // Then every line against the rules its request would meet in the library,
  // before the first line runs.
  std::string unprepared;
  if (!session.Prepare(&unprepared)) return Outcome::Failed(unprepared, Status::kEnvironment);
  PlanError refused{0, ""};
  const auto check = [&](const PlannedCommand& planned) {
    const std::string why = WhyRefusedBeforehand(session.ProgramsFolder(), planned.command);
    if (!why.empty()) refused = {planned.line, planned.command.name + " would be refused: " + why};
    return why.empty();
  };
  if (plan_kept) {
    std::find_if_not(plan.begin(), plan.end(), check);
  } else {
    WalkScript(*text, &error, check);
  }
  if (refused.line != 0) {
    Outcome outcome =
        Outcome::Failed(script + ":" + std::to_string(refused.line) + ": " + refused.message, Status::kUsage);
    outcome.json.Set("line", refused.line);
    return outcome;
  }
  if (auto failed = BindOrFail(session)) return *failed;
  // Its intents on the disk at once, before the first line: one flush, not
  // one a change. A script too long to keep announces each step's own.
  if (plan_kept && session.Logging()) {
    session.BeginAnnouncing();
    for (const PlannedCommand& planned : plan) IntendCommand(session, planned.command);
    if (!session.Announce()) return NotBegun(session, "running " + script);
  }

  const bool report_json = session.settings().json;
  Outcome outcome;
  json::Value commands = json::Value::Array();
  Tally tally;
  Progress progress(!session.settings().quiet);
  std::size_t index = 0;
  const auto run = [&](const PlannedCommand& planned) {
    if (progress.enabled()) progress.Show(ProgressText(index, count, planned));
    ++index;
    session.BeginCommand();
    Outcome step = session.Settle(planned.definition->run(session, planned.command));
    tally.Count(session.events());
    if (report_json) {
      json::Value entry = CommandJson(planned, step);
      entry.Set("events", EventsJson(session.events()));
      commands.Add(std::move(entry));
    }
    // Made only for a line that has something to say.
    const auto where = [&] { return FilePlace(script, planned.line); };
    for (Warning& warning : step.warnings) {
      if (warning.place.empty()) warning.place = where();
      outcome.warnings.push_back(std::move(warning));
    }
    outcome.menu_out_of_step = outcome.menu_out_of_step || step.menu_out_of_step;
    if (!step.ok()) {
      outcome.status = step.status;
      outcome.message = where() + " " + step.message + " (done so far: " + tally.Text() + ")";
      outcome.json.Set("line", planned.line);
      return false;
    }
    if (session.settings().verbose && !report_json) {
      progress.Clear();
      PrintLine(stdout, where() + " " + step.message);
      for (const std::string& done : step.steps) PrintLine(stdout, where() + " " + done);
    }
    return true;
  };
  if (plan_kept) {
    for (const PlannedCommand& planned : plan) {
      if (!run(planned)) break;
    }
  } else {
    WalkScript(*text, &error, run);
  }
  progress.Clear();
  session.EndAnnounced();
  if (outcome.ok()) {
    outcome.message = "ran " + std::to_string(count) + " command(s) from " + script + ": " + tally.Text();
  }
  outcome.json.Set("script", script);
  outcome.json.Set("ran", static_cast<int>(index));
  outcome.json.Set("groups_created", tally.groups);
  outcome.json.Set("items_added", tally.added);
  outcome.json.Set("items_replaced", tally.replaced);
  if (report_json) outcome.json.Set("commands", std::move(commands));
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
           &RunScript,
           "tavlek --log acme.log run acme-studio.tavlek"}};
}

}  // namespace tavlek::cli
