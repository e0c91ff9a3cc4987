// List assembly benchmark: "mind" and "mindsym" on 10 million random (index, value) pairs with
// many repeats, through the host layer, with the peak memory a call adds beside the result;
// then, when octave-cli is available, the Octave side (bench_trivex.m): the same commands under
// Octave's own MEX host against sparse(i, j, v) (and sparse plus symmetrisation) on the same
// data.
//
// Usage: bench_trivex [pairs] [--no-octave]
#include "bench/bench_support.h"
#include "mexhost/harness.h"
#include "trivex/gateway.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point t0) {
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// A line of /proc/self/status ("VmRSS", "VmHWM") in MB, 0 when absent.
double status_mb(const char* field) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return 0;
  char line[256];
  double kb = 0;
  const std::size_t n = std::strlen(field);
  while (std::fgets(line, sizeof line, f))
    if (std::strncmp(line, field, n) == 0 && line[n] == ':') kb = std::atof(line + n + 1);
  std::fclose(f);
  return kb / 1024.0;
}

// Resets the peak resident memory to the current one (Linux: "5" into clear_refs).
void reset_peak() {
  if (std::FILE* f = std::fopen("/proc/self/clear_refs", "w")) {
    std::fputs("5", f);
    std::fclose(f);
  }
}

// Order of the matrix and half width of its band: 10 million pairs fall on about 2.1 million
// positions, each hit about five times.
constexpr std::int64_t order = 100000;
constexpr std::int64_t band = 10;

// Pairs (row, column) in the band, drawn by a fixed linear congruential generator, with values
// -3 .. 3 so that sums are exact and some cancel; `upper` keeps row <= column.
void make_pairs(std::int64_t pairs, bool upper, double* ki, double* ke) {
  std::uint64_t state = 12345;
  auto next = [&]() {
    state = state * 6364136223846793005ULL + 1442695040888963407ULL;
    return state >> 33;
  };
  for (std::int64_t k = 0; k < pairs; ++k) {
    std::int64_t r = static_cast<std::int64_t>(next() % order);
    std::int64_t c = r + static_cast<std::int64_t>(next() % (2 * band + 1)) - band;
    if (c < 0) c = 0;
    if (c >= order) c = order - 1;
    if (upper && r > c) std::swap(r, c);
    ki[k] = static_cast<double>(r + 1 + c * order);
    ke[k] = static_cast<double>(static_cast<std::int64_t>(next() % 7) - 3);
  }
}

void run(const char* command, std::int64_t pairs, bool upper) {
  auto a1 = mexhost::make_double(pairs, 1);
  auto a2 = mexhost::make_double(pairs, 1);
  make_pairs(pairs, upper, mxGetPr(a1.get()), mxGetPr(a2.get()));
  auto n = mexhost::make_scalar(static_cast<double>(order));
  auto name = mexhost::make_string(command);
  reset_peak();
  const double before = status_mb("VmRSS");
  const auto t0 = Clock::now();
  auto r = mexhost::call(trivex::gateway, 1, {name.get(), a1.get(), a2.get(), n.get()}, "trivex");
  const double t = seconds_since(t0);
  if (r.failed || r.escaped) {
    std::fprintf(stderr, "%s failed: %s\n", command, r.error.c_str());
    std::exit(1);
  }
  const mxArray* k = r.out(0);
  const double entries = static_cast<double>(mxGetJc(k)[order]);
  const double result_mb = (entries * 16 + static_cast<double>(order + 1) * 8) / 1048576.0;
  const double counts_mb = static_cast<double>(order + 1) * 8 / 1048576.0;
  std::printf("%-8s via host %9.4f s  %10.0f entries  peak memory added %7.1f MB "
              "(result %.1f MB, count array %.1f MB, list %.1f MB in place)\n",
              command, t, entries, status_mb("VmHWM") - before, result_mb, counts_mb,
              static_cast<double>(pairs) * 16 / 1048576.0);
}

} // namespace

int main(int argc, char** argv) {
  const bench::Arguments args = bench::arguments(argc, argv, 10000000);
  const std::int64_t pairs = args.size;
  std::printf("%lld pairs on a %lld-by-%lld band matrix (half width %lld)\n",
              static_cast<long long>(pairs), static_cast<long long>(order),
              static_cast<long long>(order), static_cast<long long>(band));
  run("mind", pairs, false);
  run("mindsym", pairs, true);
  std::fflush(stdout);

  if (!args.octave) return 0;
  return bench::run_octave_side(__FILE__, "pairs", pairs);
}
