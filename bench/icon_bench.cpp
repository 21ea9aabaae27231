// The icon of one file as the desktop menu takes it (IconSetOf), for icon
// files of up to 8 MB that lie so as to cost more than they hold, beside an
// honest icon. Target: each at most 1 s and 100 MB. The memory is measured
// once per file in a child: the growth of its resident peak while it reads
// the icon (the free memory of the heap given back and the peak reset to the
// resident size first), plus the file itself, which the host holds whole.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <map>
#include <string>

#include "hostile_icons.h"
#include "icon_builder.h"
#include "menu/icons/icon_set.h"

namespace tavlek::bench {
namespace {

namespace t = menu::testing;

const std::string& Dib1024() {
  static const std::string dib = t::PatternDib(1024, 32);
  return dib;
}

const std::map<std::string, std::function<std::string()>>& Files() {
  static const std::map<std::string, std::function<std::string()>> files = {
      {"honest",
       [] {
         return t::IcoFile({{16, 4, t::PatternDib(16, 4)},
                            {32, 32, t::PatternDib(32, 32)},
                            {48, 32, t::PatternDib(48, 32)},
                            {256, 32, t::PatternPng(256)}});
       }},
      {"one_image_65535_entries", [] { return t::IcoOfOneImage(65535, Dib1024(), 1024); }},
      {"shared_pixels_65535_headers", [] { return t::IcoOfSharedPixels(65535, 1024); }},
      {"pe_one_image_65535_members", [] { return t::PeOfOneImage(65535, Dib1024(), 1024); }},
      {"compressed_text_8MB", [] { return t::IcoOfOneImage(1, t::PngWithCompressedText(16, 8u << 20), 16); }},
      {"overlapping_pngs_65535", [] { return t::IcoOfOverlappingPngs(65535, 1024); }},
      {"deflated_pngs_1900", [] { return t::IcoOfDeflatedPngs(1900, 1024); }},
      {"looping_languages_65535", [] { return t::PeOfLoopingLanguages(65535); }},
  };
  return files;
}

const std::string& FileOf(const std::string& name) {
  static std::map<std::string, std::string> made;
  auto found = made.find(name);
  if (found == made.end()) found = made.emplace(name, Files().at(name)()).first;
  return found->second;
}

// A line of /proc/self/status in kilobytes ("VmRSS", "VmHWM").
long StatusKb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  }
  return -1;
}

// Megabytes: the child's growth of its peak while it reads the icon, and the
// file. -1 when the child fails.
double MemoryMb(const std::string& file) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return -1;
  const pid_t child = ::fork();
  if (child == 0) {
    ::malloc_trim(0);
    std::ofstream("/proc/self/clear_refs") << "5";  // the peak is now the resident size
    const long before = StatusKb("VmRSS");
    benchmark::DoNotOptimize(menu::icons::IconSetOf(file, 0));
    const long growth = StatusKb("VmHWM") - before;
    ::_exit(::write(pipe_ends[1], &growth, sizeof growth) == sizeof growth ? 0 : 1);
  }
  ::close(pipe_ends[1]);
  long growth = -1;
  const bool read = ::read(pipe_ends[0], &growth, sizeof growth) == sizeof growth;
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  return read ? (growth * 1024.0 + static_cast<double>(file.size())) / 1e6 : -1;
}

void BM_IconFile(benchmark::State& state, const std::string& name) {
  const std::string& file = FileOf(name);
  std::size_t sizes = 0;
  for (auto _ : state) {
    const auto set = menu::icons::IconSetOf(file, 0);
    sizes = set.size();
    benchmark::DoNotOptimize(set);
  }
  state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
  state.counters["memory_MB"] = MemoryMb(file);
  state.counters["sizes"] = static_cast<double>(sizes);
}

const bool kRegistered = [] {
  for (const auto& [name, make] : Files()) {
    benchmark::RegisterBenchmark(("BM_IconFile/" + name).c_str(), BM_IconFile, name)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(3);
  }
  return true;
}();

}  // namespace
}  // namespace tavlek::bench
