// Timing of the benchmarks: the median time of one call over batches of many calls.
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

// Nanoseconds per call of `run`: warm-up, then `batches` batches of `calls_per_batch` calls.
template <class F> double median_ns_per_call(F&& run, int calls_per_batch, int batches) {
  std::vector<double> t;
  for (int k = 0; k < 3 * calls_per_batch; ++k) run(); // warm caches and clock
  for (int b = 0; b < batches; ++b) {
    const auto start = std::chrono::steady_clock::now();
    for (int k = 0; k < calls_per_batch; ++k) run();
    const auto stop = std::chrono::steady_clock::now();
    t.push_back(std::chrono::duration<double, std::nano>(stop - start).count() / calls_per_batch);
  }
  std::sort(t.begin(), t.end());
  return t[t.size() / 2];
}
