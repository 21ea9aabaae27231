// A full walk of the group names over Programs folders of growing size, next
// to the floor: the same folder listed with plain readdir. The cost per name
// must stay the same as the folder grows.
#include <benchmark/benchmark.h>
#include <dirent.h>

#include <cstring>
#include <set>
#include <string>

#include "bench/item_count.h"
#include "bench/scratch_prefix.h"
#include "tavlek.h"

namespace tavlek::bench {
namespace {

// A prefix whose Programs folder holds `groups` group folders (made once).
std::string UseWalkPrefix(int groups) {
  static std::set<int> made;
  const std::string programs = UseScratchPrefix("walk-" + std::to_string(groups)).programs;
  if (made.insert(groups).second) {
    for (const std::string& name : NumberedNames("Group", groups)) MakeFolder(programs + "/" + name);
  }
  return programs;
}

void BM_GroupWalk(benchmark::State& state) {
  const int groups = static_cast<int>(state.range(0));
  UseWalkPrefix(groups);
  char name[TAVLEK_LISTING_BUFFER];
  for (auto _ : state) {
    int seen = 0;
    for (int32_t mode = 1; TavlekGetGroupNames(0, name, mode) == 1; mode = 0) ++seen;
    if (seen != groups) {
      state.SkipWithError(("the walk gave " + std::to_string(seen) + " names").c_str());
      break;
    }
  }
  ReportItems(state, groups);
}
BENCHMARK(BM_GroupWalk)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_FloorGroupWalk(benchmark::State& state) {
  const int groups = static_cast<int>(state.range(0));
  const std::string programs = UseWalkPrefix(groups);
  for (auto _ : state) {
    DIR* directory = ::opendir(programs.c_str());
    int seen = 0;
    while (const dirent* entry = ::readdir(directory)) {
      if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0) ++seen;
    }
    ::closedir(directory);
    benchmark::DoNotOptimize(seen);
  }
  ReportItems(state, groups);
}
BENCHMARK(BM_FloorGroupWalk)->Arg(10)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tavlek::bench
