// Adding and rewriting shortcuts, each link file written for real, next to the
// floor: the same bytes written to the same number of files with plain system
// calls, the way a save writes them.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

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

bool AddItems(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    char hotkey[] = "ctrl+alt+f5";
    if (TavlekAddItemEx(0, kGroup, name.c_str(), kCommandLine, kWorkingDirectory, kIconFile, /*iconIndex=*/0, hotkey,
                        kShowNormal, 0) != 1) {
      return false;
    }
  }
  return true;
}

bool ReplaceItems(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    char hotkey[] = "ctrl+shift+f6";
    if (TavlekReplaceItem(0, kGroup, name.c_str(), name.c_str(), kNewCommandLine, kWorkingDirectory, kIconFile,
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
    const std::string programs = UseScratchPrefix("sample");
    AddItems({"Sample"});
    return ReadWholeFile(programs + "/" + kGroup + "/Sample.lnk");
  }();
  return bytes;
}

// One iteration adds `count` links to a group folder emptied beforehand
// (untimed): every add writes a new file.
void BM_AddItem(benchmark::State& state) {
  const auto names = NumberedNames("Tool", static_cast<int>(state.range(0)));
  const std::string folder = UseScratchPrefix("add") + "/" + kGroup;
  MakeFolder(folder);
  for (auto _ : state) {
    state.PauseTiming();
    RemoveFolderContents(folder);
    state.ResumeTiming();
    if (!AddItems(names)) {
      state.SkipWithError("TavlekAddItemEx failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_AddItem)->Arg(20)->Arg(1000);

void BM_FloorAddItem(benchmark::State& state) {
  const std::string& bytes = SampleLinkBytes();
  if (bytes.empty()) {
    state.SkipWithError("no link bytes: the library wrote no sample link");
    return;
  }
  const std::string folder = UseScratchPrefix("add-floor") + "/" + kGroup;
  MakeFolder(folder);
  const auto paths = LinkPaths(folder, NumberedNames("Tool", static_cast<int>(state.range(0))));
  for (auto _ : state) {
    state.PauseTiming();
    RemoveFolderContents(folder);
    state.ResumeTiming();
    for (const std::string& path : paths) WriteLinkFile(path, bytes);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FloorAddItem)->Arg(20)->Arg(1000);

// Every replace loads an existing link, sets the fields and saves it in place.
void BM_ReplaceItem(benchmark::State& state) {
  const auto names = NumberedNames("Tool", static_cast<int>(state.range(0)));
  const std::string folder = UseScratchPrefix("replace") + "/" + kGroup;
  RemoveFolderContents(folder);
  if (!AddItems(names)) {
    state.SkipWithError("TavlekAddItemEx failed");
    return;
  }
  for (auto _ : state) {
    if (!ReplaceItems(names)) {
      state.SkipWithError("TavlekReplaceItem failed");
      break;
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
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
  const std::string folder = UseScratchPrefix("replace-floor") + "/" + kGroup;
  MakeFolder(folder);
  const auto paths = LinkPaths(folder, NumberedNames("Tool", static_cast<int>(state.range(0))));
  for (const std::string& path : paths) WriteLinkFile(path, bytes);
  for (auto _ : state) {
    for (const std::string& path : paths) {
      if (read_first) benchmark::DoNotOptimize(ReadLinkFile(path));
      WriteLinkFile(path, bytes);
    }
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
void BM_FloorReplaceItem(benchmark::State& state) { FloorReplace(state, /*read_first=*/false); }
void BM_FloorReadReplaceItem(benchmark::State& state) { FloorReplace(state, /*read_first=*/true); }
BENCHMARK(BM_FloorReplaceItem)->Arg(20)->Arg(1000);
BENCHMARK(BM_FloorReadReplaceItem)->Arg(20)->Arg(1000);

}  // namespace
}  // namespace tavlek::bench
