// A substitute for the shell's link object, put in through the platform seam
// (platform::ReplaceShellLinkFactory) for as long as a FakeShellLinks lives.
//
// Every call on every object it hands out is logged in order, as
// "Name(args)"; each interface of an object counts its own references, so a
// test sees what was released, how often and in which order. Each of
// CoCreateInstance (the factory), QueryInterface, Load, Resolve and Save can be
// told to fail with a given result; a failed call has no effect.
//
// Load and Save work on real files, in a plain text form of the fake's own
// (first line "fake shell link"), through the platform's file services, so a
// test can see what is on disk afterwards. Load of any other file fails with
// E_FAIL and leaves it alone, as the system's object does.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/shell_link.h"

namespace tavlek::testing {

struct FakeLinkFailures {
  platform::ComResult create = platform::kOk;
  platform::ComResult query_interface = platform::kOk;
  platform::ComResult load = platform::kOk;
  platform::ComResult resolve = platform::kOk;
  platform::ComResult save = platform::kOk;
};

// What a link holds, in memory and in the fake's file form.
struct FakeLinkContent {
  std::string path;
  std::string arguments;
  std::string working_directory;
  std::string description;
  std::uint16_t hotkey = 0;
  int show_command = 1;
  std::string icon_file;
  int icon_index = 0;
  bool operator==(const FakeLinkContent& other) const;
};

class FakeShellLinks {
 public:
  FakeShellLinks();   // the factory in force from now on
  ~FakeShellLinks();  // the previous factory (or fake) again
  FakeShellLinks(const FakeShellLinks&) = delete;
  FakeShellLinks& operator=(const FakeShellLinks&) = delete;

  FakeLinkFailures fail;
  // Run inside Resolve, before it answers: a test's way to change the world
  // between the load and the save.
  std::function<void()> during_resolve;
  // Every call, in order: "CoCreateInstance()", "SetPath(C:\APP.EXE)",
  // "QueryInterface(IPersistFile)", "Load(<path>, 0)", "Save(<path>, false)",
  // "Release(IPersistFile)", ...
  std::vector<std::string> calls;
  // Only the calls whose name starts with `prefix` ("Release", "Set").
  std::vector<std::string> CallsStartingWith(const std::string& prefix) const;

  // Objects that the factory handed out, alive or not.
  int objects_created() const { return static_cast<int>(objects_.size()); }
  // References still held on each interface of each object (0 when all were
  // given back), and whether any interface was released more often than it
  // was referenced.
  int LiveReferences() const;
  bool AnyOverRelease() const;
  // The content of the n-th object at this moment.
  const FakeLinkContent& content(int object = 0) const;

  // Writes a link file in the fake's form; false when it cannot be written.
  static bool WriteLinkFile(const std::string& path, const FakeLinkContent& content);
  // Reads one back; false for a missing file or one in another form.
  static bool ReadLinkFile(const std::string& path, FakeLinkContent* content);

  struct Object;

 private:
  static platform::ComResult Create(platform::ShellLink** out);
  std::vector<std::unique_ptr<Object>> objects_;
  platform::ShellLinkFactory previous_factory_;
  FakeShellLinks* previous_fake_;  // a fake may stand in for another for a while
};

}  // namespace tavlek::testing
