// Adding and rewriting shortcuts, each link file written for real, next to the
// floor: the same bytes written to the same number of files with plain system
// calls, the way a save writes them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench/item_count.h"
#include "bench/link_floor.h"
#include "bench/scratch_prefix.h"
#include "tavlek.h"

namespace tavlek::bench {
namespace {

constexpr char kGroup[] = "Bench Tools";
constexpr char kCommandLine[] = "\"C:\\Program Files\\Bench Tools\\tool.exe\" /open \"C:\\Users\\Public\\readme.txt\"";
constexpr char kNewCommandLine[] = "\"C:\\Program Files\\Bench Tools\\tool2.exe\" /open /new";
constexpr char kWorkingDirectory[] = "C:\\Program Files\\Bench Tools";
constexpr char kIconFile[] = "C:\\Program Files\\Bench Tools\\tool.exe";
constexpr int kShowNormal = 1;

// A prefix with the programs the links point at, installed as a setup would
// before it makes its shortcuts. Returns its Programs folder.
std::string UseItemPrefix(const std::string& name) {
  const ScratchPrefix prefix = UseScratchPrefix(name);
  const std::string program_folder = prefix.drive_c + "/Program Files/Bench Tools";
  MakeFolder(program_folder);
  MakeFolder(prefix.drive_c + "/Users/Public");
  for (const char* file : {"/tool.exe", "/tool2.exe"}) WriteWholeFile(program_folder + file, "MZ");
  WriteWholeFile(prefix.drive_c + "/Users/Public/readme.txt", "read me");
  return prefix.programs;
}

bool AddItems(const std::string& group, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    char hotkey[] = "ctrl+alt+f5";
    if (TavlekAddItemEx(0, group.c_str(), name.c_str(), kCommandLine, kWorkingDirectory, kIconFile,
                        /*iconIndex=*/0, hotkey, kShowNormal, 0) != 1) {
      return false;
    }
  }
  return true;
}

bool ReplaceItems(const std::string& group, const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    char hotkey[] = "ctrl+shift+f6";
    if (TavlekReplaceItem(0, group.c_str(), name.c_str(), name.c_str(), kNewCommandLine, kWorkingDirectory, kIconFile,
                          /*iconIndex=*/1, hotkey, kShowNormal, 0) != 1) {
      return false;
    }
  }
  return true;
}

std::vector<std::string> LinkPaths(const std::string& folder, const std::vector<std::string>& names) {
  std::vector<std::string> paths;
  for (const std::string& name : names) paths.push_back(folder + "/" + name + ".lnk");
  return paths;
}

// The link bytes that an add writes, taken from a link the library wrote.
const std::string& SampleLinkBytes() {
  static const std::string bytes = [] {
    const std::string programs = UseItemPrefix("sample");
    AddItems(kGroup, {"Sample"});
    return ReadWholeFile(programs + "/" + kGroup + "/Sample.lnk");
  }();
  return bytes;
}

// Each batch goes into a group folder of its own, made untimed just before:
// every add writes a new file into an existing group, and no deleted files
// are about while the clock runs.
class Batches {
 public:
  explicit Batches(const std::string& programs) : programs_(programs) {}
  ~Batches() {
    for (const std::string& group : groups_) RemoveTree(programs_ + "/" + group);
  }
  // The group of the next batch, and its folder's Linux path.
  std::string NextGroup() {
    groups_.push_back(NumberedName("Batch", static_cast<int>(groups_.size()) + 1));
    MakeFolder(Folder());
    return groups_.back();
  }
  std::string Folder() const { return programs_ + "/" + groups_.back(); }

 private:
  std::string programs_;
  std::vector<std::string> groups_;
};

void BM_AddItem(benchmark::State& state) {
  const auto names = NumberedNames("Tool", static_cast<int>(state.range(0)));
  Batches batches(UseItemPrefix("add"));
  for (auto _ : state) {
    state.PauseTiming();
    const std::string group = batches.NextGroup();
    state.ResumeTiming();
    if (!AddItems(group, names)) {
      state.SkipWithError("TavlekAddItemEx failed");
      break;
    }
  }
  ReportItems(state, state.range(0));
}
BENCHMARK(BM_AddItem)->Arg(20)->Arg(1000);

// Filling a Start menu from nothing: one group of N items, and N groups of one
// item each (the Programs folder filled). Each new name is looked up without
// regard to case, so the time per item must not grow with N.
void BM_FillGroup(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const auto names = NumberedNames("Tool", size);
  const std::string programs = UseItemPrefix("fill-group");
  int filled = 0;
  for (auto _ : state) {
    const std::string group = NumberedName("Filled", ++filled);
    if (!AddItems(group, names)) {
      state.SkipWithError("TavlekAddItemEx failed");
      break;
    }
    state.PauseTiming();
    RemoveTree(programs + "/" + group);
    state.ResumeTiming();
  }
  ReportItems(state, size);
}
BENCHMARK(BM_FillGroup)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

void BM_FillPrograms(benchmark::State& state) {
  const int size = static_cast<int>(state.range(0));
  const auto groups = NumberedNames("Group", size);
  const std::string programs = UseItemPrefix("fill-programs");
  for (auto _ : state) {
    for (const std::string& group : groups) {
      if (!AddItems(group, {"Tool"})) {
        state.SkipWithError("TavlekAddItemEx failed");
        break;
      }
    }
    state.PauseTiming();
    for (const std::string& group : groups) RemoveTree(programs + "/" + group);
    state.ResumeTiming();
  }
  ReportItems(state, size);
}
BENCHMARK(BM_FillPrograms)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

// The floor of an add: the same bytes written as new files; `durable` also
// flushes each file and its folder to the disk, as a save that must survive a
// power cut would (ours relies on the rename alone).
void FloorAdd(benchmark::State& state, bool durable) {
  const std::string& bytes = SampleLinkBytes();
  if (bytes.empty()) {
    state.SkipWithError("no link bytes: the library wrote no sample link");
    return;
  }
  const auto names = NumberedNames("Tool", static_cast<int>(state.range(0)));
  Batches batches(UseItemPrefix("add-floor"));
  for (auto _ : state) {
    state.PauseTiming();
    batches.NextGroup();
    const auto paths = LinkPaths(batches.Folder(), names);
    state.ResumeTiming();
    for (const std::string& path : paths) WriteLinkFile(path, bytes, durable);
  }
  ReportItems(state, state.range(0));
}
void BM_FloorAddItem(benchmark::State& state) {
  FloorAdd(state, /*durable=*/false);
}
void BM_FloorAddItemDurable(benchmark::State& state) {
  FloorAdd(state, /*durable=*/true);
}
BENCHMARK(BM_FloorAddItem)->Arg(20)->Arg(1000);
BENCHMARK(BM_FloorAddItemDurable)->Arg(20)->Arg(1000);

// Every replace loads an existing link, sets the fields and saves it in place.
void BM_ReplaceItem(benchmark::State& state) {
  const auto names = NumberedNames("Tool", static_cast<int>(state.range(0)));
  const std::string programs = UseItemPrefix("replace");
  RemoveFolderContents(programs + "/" + kGroup);
  if (!AddItems(kGroup, names)) {
    state.SkipWithError("TavlekAddItemEx failed");
    return;
  }
  for (auto _ : state) {
    if (!ReplaceItems(kGroup, names)) {
      state.SkipWithError("TavlekReplaceItem failed");
      break;
    }
  }
  ReportItems(state, state.range(0));
}
BENCHMARK(BM_ReplaceItem)->Arg(20)->Arg(1000);

// The floor of a replace: the same bytes written over existing files; and,
// with `read_first`, the old file read back before each write.
void FloorReplace(benchmark::State& state, bool read_first) {
  const std::string& bytes = SampleLinkBytes();
  if (bytes.empty()) {
    state.SkipWithError("no link bytes: the library wrote no sample link");
    return;
  }
  const std::string folder = UseItemPrefix("replace-floor") + "/" + kGroup;
  MakeFolder(folder);
  const auto paths = LinkPaths(folder, NumberedNames("Tool", static_cast<int>(state.range(0))));
  for (const std::string& path : paths) WriteLinkFile(path, bytes);
  for (auto _ : state) {
    for (const std::string& path : paths) {
      if (read_first) benchmark::DoNotOptimize(ReadLinkFile(path));
      WriteLinkFile(path, bytes);
    }
  }
  ReportItems(state, state.range(0));
}
void BM_FloorReplaceItem(benchmark::State& state) {
  FloorReplace(state, /*read_first=*/false);
}
void BM_FloorReadReplaceItem(benchmark::State& state) {
  FloorReplace(state, /*read_first=*/true);
}
BENCHMARK(BM_FloorReplaceItem)->Arg(20)->Arg(1000);
BENCHMARK(BM_FloorReadReplaceItem)->Arg(20)->Arg(1000);

}  // namespace
}  // namespace tavlek::bench
