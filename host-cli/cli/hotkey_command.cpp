// hotkey TEXT: the value the library makes of a hotkey text, or the rule
// that refuses it. The library's answer comes from a real shortcut made in a
// throw-away folder and read back; the rule comes from the host's own reading.
#include <cstdio>

#include "cli/command_families.h"
#include "cli/hotkey_reading.h"
#include "cli/session.h"
#include "command/command.h"
#include "host-services/link_reader.h"
#include "host-services/system.h"
#include "host-services/windows_path.h"

namespace tavlek::cli {
namespace {

// What came back from the probe shortcut, kept apart from the host's own reading so that the two
// can be compared.
struct LibraryAnswer {
  std::uint16_t value = 0;  // 0: the library set no hotkey
  std::string upper_cased;  // the text as the library left it
};

// Makes a shortcut with this hotkey in a scratch folder and reads the value out of the link file.
// Returns nothing, with the reason in error, when there is no folder, no shortcut or no readable
// link. A refused hotkey is no error here: it is an answer with value 0.
std::optional<LibraryAnswer> AskLibrary(Session& session, const std::string& text, std::string* error) {
  const auto folder = sys::MakeScratchSpace();
  if (!folder) {
    *error = "no throw-away folder for the probe: " + sys::LastSystemError();
    return std::nullopt;
  }
  // The probe is no part of an installation, so it must not be recorded. There is no return
  // between here and the line that turns logging on again.
  session.set_logging(false);
  // The library gets a copy it can write into, so the caller's text stays as the user typed it.
  LibraryAnswer answer{0, text};
  const std::int32_t added =
      session.api().add_item(0, folder->c_str(), "probe", "C:\\probe.exe", "", "", 0, answer.upper_cased.data(), 1, 0);
  std::optional<LinkFileFields> fields;
  // Has to happen before the scratch space is removed, since the link file lies in it.
  if (added != 0) fields = ReadLinkFile(paths::Child(*folder, "probe.lnk"), error);
  session.set_logging(true);
  sys::RemoveScratchSpace();
  if (added == 0) *error = "the library could not make the probe shortcut";
  if (!fields) return std::nullopt;
  answer.value = fields->hotkey;
  return answer;
}

// Four digits at least: 1652 becomes 0x0674. That takes 7 bytes with the terminator, so the buffer
// of 8 is enough.
std::string Hex(std::uint16_t value) {
  char text[8];
  std::snprintf(text, sizeof text, "0x%04X", value);
  return text;
}

Outcome ExplainHotkey(Session& session, const ParsedCommand& command) {
  std::string error;
  // Without a library there is nothing to compare with, so this is reported as a fault of the
  // environment and not as a refused hotkey.
  if (!session.BindForProbe(&error)) return Outcome::Failed(error, Status::kEnvironment);
  const std::string& text = command.arguments[0];
  const auto library = AskLibrary(session, text, &error);
  if (!library) return Outcome::Failed("cannot ask the library: " + error, Status::kEnvironment);
  const HotkeyReading reading = ReadHotkeyText(text);

  Outcome outcome;
  // Filled in before the verdict, so that all three outcomes below carry the same facts in --json.
  outcome.json.Set("text", text);
  outcome.json.Set("accepted", library->value != 0);
  outcome.json.Set("value", static_cast<int>(library->value));
  if (library->value != 0) outcome.json.Set("normal_form", HotkeyValueText(library->value));
  if (!reading.accepted) outcome.json.Set("rule", reading.refusal);

  // An accepted reading must have the very same value; a refused one must meet a 0 from the
  // library.
  const bool agree = reading.accepted ? reading.value == library->value : library->value == 0;
  if (!agree) {
    outcome.status = Status::kFailed;
    outcome.message = "the library gives " + std::to_string(library->value) + " for " + Quoted(text) +
                      ", but the host reads " +
                      (reading.accepted ? std::to_string(reading.value) : "a refusal: " + reading.refusal);
    return outcome;
  }
  // Here both sides agree, and an accepted value is never 0 because it holds the Ctrl bit. So the
  // reading was refused and its refusal has a text.
  if (library->value == 0) {
    outcome.status = Status::kFailed;
    outcome.message = Quoted(text) + " is refused: " + reading.refusal;
    return outcome;
  }
  outcome.message = library->upper_cased + " gives " + std::to_string(library->value) + " (" + Hex(library->value) +
                    "), written " + HotkeyValueText(library->value);
  return outcome;
}

}  // namespace

std::vector<CommandDefinition> HotkeyCommands() {
  return {{"hotkey",
           {"TEXT"},
           {},
           false,
           "the value a hotkey text gives, or which rule refuses it",
           &NothingToCheck,
           &ExplainHotkey,
           "tavlek hotkey ctrl+alt+f5"}};
}

}  // namespace tavlek::cli
