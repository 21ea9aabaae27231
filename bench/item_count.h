// How a benchmark reports the items (links, names) that one iteration handles.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>

namespace tavlek::bench {

// items_per_second, and the count itself, which bench/ratios divides the time
// of an iteration by.
inline void ReportItems(benchmark::State& state, std::int64_t per_iteration) {
  state.SetItemsProcessed(state.iterations() * per_iteration);
  state.counters["items"] = static_cast<double>(per_iteration);
}

}  // namespace tavlek::bench
