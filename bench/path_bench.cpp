// Mapping a Windows path to the prefix's Linux path, which every file service
// of the posix backend does first: an existing folder, a new file in a small
// and in a large folder, next to one stat of the mapped path.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <string>

#include "bench/scratch_prefix.h"
#include "prefix/drive_mapping.h"

namespace tavlek::bench {
namespace {

constexpr char kPrograms[] = "C:\\windows\\Start Menu\\Programs\\";

// A prefix whose Programs folder has a group "Folder <size>" of `size` files.
std::string UsePathPrefix(int size) {
  const ScratchPrefix prefix = UseScratchPrefix("paths");
  const std::string folder = prefix.programs + "/" + NumberedName("Folder", size);
  struct stat info;
  if (::stat(folder.c_str(), &info) != 0) {
    MakeFolder(folder);
    for (const std::string& name : NumberedNames("Tool", size)) WriteWholeFile(folder + "/" + name + ".lnk", "");
  }
  return NumberedName("Folder", size);
}

std::string ExistingFolder(int size) {
  return kPrograms + UsePathPrefix(size);
}
std::string NewFile(int size) {
  return kPrograms + UsePathPrefix(size) + "\\New Tool.lnk";
}

void MapPath(benchmark::State& state, std::string (*windows_path)(int)) {
  const std::string path = windows_path(static_cast<int>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(prefix::ToHostPath(path));
}
// What the mapping stands in for: one stat of the Linux path.
void StatPath(benchmark::State& state, std::string (*windows_path)(int)) {
  const std::string path = *prefix::ToHostPath(windows_path(static_cast<int>(state.range(0))));
  struct stat info;
  for (auto _ : state) benchmark::DoNotOptimize(::stat(path.c_str(), &info));
}

void BM_MapExistingFolder(benchmark::State& state) {
  MapPath(state, &ExistingFolder);
}
void BM_MapNewFile(benchmark::State& state) {
  MapPath(state, &NewFile);
}
void BM_FloorMapExistingFolder(benchmark::State& state) {
  StatPath(state, &ExistingFolder);
}
void BM_FloorMapNewFile(benchmark::State& state) {
  StatPath(state, &NewFile);
}
BENCHMARK(BM_MapExistingFolder)->Arg(20);
BENCHMARK(BM_FloorMapExistingFolder)->Arg(20);
BENCHMARK(BM_MapNewFile)->Arg(20)->Arg(1000);
BENCHMARK(BM_FloorMapNewFile)->Arg(20)->Arg(1000);

}  // namespace
}  // namespace tavlek::bench
