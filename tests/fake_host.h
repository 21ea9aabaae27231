// A recording host: every one of the 35 slots is a routine with the host's
// calling convention that logs its name and arguments and answers from a knob
// that each test may replace. The defaults behave like a plain, careful host
// that touches no file system: paths are joined by concatenation, the string
// list lives in memory, folders neither exist nor get created for real.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tavlek.h"

namespace tavlek::testing {

struct RecordedEvent {
  std::int32_t code;
  std::string group;
  bool has_item;
  std::string item;
  bool operator==(const RecordedEvent& other) const {
    return code == other.code && group == other.group && has_item == other.has_item && item == other.item;
  }
};

class FakeHost {
 public:
  FakeHost();  // becomes the host that the slot routines answer for
  ~FakeHost();
  FakeHost(const FakeHost&) = delete;
  FakeHost& operator=(const FakeHost&) = delete;

  const TavlekHostServices& table() const { return table_; }
  TavlekHostServices& table() { return table_; }

  // Every call, in order: "Name(arg, arg)"; texts as given, numbers in decimal.
  std::vector<std::string> calls;
  std::vector<RecordedEvent> events;
  // Calls whose name is `name`, and whether there was any.
  std::vector<std::string> CallsTo(const std::string& name) const;
  bool WasCalled(const std::string& name) const { return !CallsTo(name).empty(); }
  // Names of the calls, in order ("FolderExists", "CreateFolder", ...).
  std::vector<std::string> CallNames() const;

  // Knobs, one a slot. Replace any of them in a test.
  std::function<std::int32_t(const char*)> remove_folder_tree;  // 0 = removed
  std::function<std::int32_t(const char*)> create_folder;
  std::function<std::int32_t(const char*)> folder_exists;
  std::function<std::int32_t(const char*)> folder_is_empty;
  std::function<std::int32_t(const char*)> remove_folder;
  std::function<std::int32_t(const char*)> deletion_veto;
  std::function<std::int32_t(const char*)> has_drive;
  std::function<void(char*)> command_line_form;
  std::function<void(char*)> normalize_command_text;
  std::function<TavlekHandle(TavlekHandle)> window_for_handle;
  std::function<std::int32_t(intptr_t, intptr_t)> registry_available;
  std::function<std::int32_t(char*)> read_registry_string;  // fills the 262-byte buffer
  std::function<TavlekHandle()> string_list_create;
  std::function<std::int32_t(const std::string&)> string_list_append;  // 0 = fail this append
  std::function<TavlekHandle(const char*)> listing_open;
  std::function<const char*(TavlekHandle)> string_list_current_override;  // null: the list's own

  // The listing's entries, in the order ListingFirst/ListingNext yield them.
  std::vector<std::string> listing_entries;
  // Host options as SetHostOption sees them.
  std::map<std::int32_t, std::int32_t> options;

  // The in-memory string lists: handle -> entries and current position.
  struct StringList {
    std::vector<std::string> entries;
    std::size_t current = 0;
  };
  std::map<TavlekHandle, StringList> lists;
  std::vector<TavlekHandle> destroyed_lists;
  int open_listings = 0;
  int live_scratch_blocks = 0;

  static FakeHost& Current();
  void Log(const std::string& call) { calls.push_back(call); }

  std::size_t listing_position = 0;
  TavlekHandle next_list_handle = 100;

 private:
  TavlekHostServices table_{};
};

}  // namespace tavlek::testing
