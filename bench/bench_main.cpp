// The benchmark program: binds the library once with the command-line host's
// own services (the real file system of the prefix in force), runs the
// benchmarks in throw-away Wine prefixes and removes them afterwards.
#include <benchmark/benchmark.h>

#include <fstream>
#include <string>

#include "bench/scratch_prefix.h"
#include "host-services/host_table.h"
#include "tavlek.h"

namespace {

std::string CpuModel() {
  std::ifstream info("/proc/cpuinfo");
  for (std::string line; std::getline(info, line);) {
    if (line.rfind("model name", 0) == 0) return line.substr(line.find(':') + 2);
  }
  return "unknown";
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::AddCustomContext("cpu_model", CpuModel());

  // The Programs folder is resolved on the first operation and kept: every
  // prefix has it at the same Windows path.
  tavlek::bench::UseScratchPrefix("first");
  static const TavlekHostServices host = tavlek::cli::MakeHostTable();
  TavlekSetup(&host, /*useRegistry=*/0);

  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  tavlek::bench::RemoveScratchPrefixes();
  return 0;
}
