// Time to import a NOPO file of one million 8-node bricks (a 100 x 100 x 100 grid, nodes equal
// to points) through the host layer, with the file in the page cache. Prints the file size,
// the best and median times and the read rate.
#include "mexhost/harness.h"
#include "tests/support/nopo_writer.h"
#include "zelgrid/gateway.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// The grid's file, written straight through the fixture writer's record helpers.
std::vector<std::uint8_t> brick_grid(int n) {
  nopo::Writer w(false);
  const std::int32_t first = 24;
  w.integer(first);
  w.raw(std::vector<std::uint8_t>(first, 0));
  w.integer(first);
  std::size_t r = w.begin_record();
  w.text("BRICK GRID", 80);
  w.text("21/12/26", 8);
  w.text("BENCH", 24);
  w.text("NOPO", 4);
  for (std::int32_t v : {1, 0, 0}) w.integer(v);
  w.end_record(r);

  const std::int32_t points = (n + 1) * (n + 1) * (n + 1);
  std::array<std::int32_t, nopo::count_total> counts{};
  counts[nopo::ndim] = 3;
  counts[nopo::ncopnp] = 1;
  counts[nopo::ne] = n * n * n;
  counts[nopo::nhex] = n * n * n;
  counts[nopo::noe] = points;
  counts[nopo::np] = points;
  counts[nopo::ntacoo] = 1;
  r = w.begin_record();
  for (std::int32_t v : counts) w.integer(v);
  w.end_record(r);

  r = w.begin_record();
  for (int k = 0; k <= n; ++k)
    for (int j = 0; j <= n; ++j)
      for (int i = 0; i <= n; ++i)
        for (int c : {i, j, k}) w.real(static_cast<float>(c));
  w.end_record(r);

  auto id = [n](int i, int j, int k) { return (k * (n + 1) + j) * (n + 1) + i + 1; };
  r = w.begin_record();
  for (int k = 0; k < n; ++k)
    for (int j = 0; j < n; ++j)
      for (int i = 0; i < n; ++i) {
        for (std::int32_t v : {7, 0, 1, 8}) w.integer(v); // ncge, nmae, ndsde, nno
        for (std::int32_t v :
             {id(i, j, k), id(i + 1, j, k), id(i + 1, j + 1, k), id(i, j + 1, k), id(i, j, k + 1),
              id(i + 1, j, k + 1), id(i + 1, j + 1, k + 1), id(i, j + 1, k + 1)})
          w.integer(v);
      }
  w.end_record(r);
  return w.bytes;
}

} // namespace

int main() {
  const int n = 100;
  const char* tmp = std::getenv("TMPDIR");
  const std::string base = std::string(tmp ? tmp : "/tmp") + "/bench_zelgrid_" +
                           std::to_string(static_cast<long>(getpid()));
  const std::vector<std::uint8_t> bytes = brick_grid(n);
  if (!nopo::save(base + ".nopo", bytes)) {
    std::fprintf(stderr, "cannot write %s.nopo\n", base.c_str());
    return 1;
  }
  auto name = mexhost::make_string(base);
  auto problem = mexhost::make_string("3D");
  std::vector<double> seconds;
  for (int run = 0; run < 6; ++run) {
    const auto start = std::chrono::steady_clock::now();
    mexhost::CallResult r =
        mexhost::call(zelgrid::gateway, 4, {name.get(), problem.get()}, "zelgrid");
    const auto stop = std::chrono::steady_clock::now();
    if (r.failed || r.escaped) {
      std::fprintf(stderr, "import failed: %s\n", r.error.c_str());
      unlink((base + ".nopo").c_str());
      return 1;
    }
    if (run == 0) {
      std::printf("Node %lld x %lld, Elt %lld x %lld\n", (long long)mxGetM(r.out(0)),
                  (long long)mxGetN(r.out(0)), (long long)mxGetM(r.out(1)),
                  (long long)mxGetN(r.out(1)));
      continue; // the first run brings the file into the page cache
    }
    seconds.push_back(std::chrono::duration<double>(stop - start).count());
  }
  unlink((base + ".nopo").c_str());
  std::sort(seconds.begin(), seconds.end());
  const double megabytes = static_cast<double>(bytes.size()) / 1e6;
  std::printf("zelgrid import of %d hexa8 elements: file %.1f MB, best %.3f s, median %.3f s, "
              "%.0f MB/s (best)\n",
              n * n * n, megabytes, seconds.front(), seconds[seconds.size() / 2],
              megabytes / seconds.front());
  return 0;
}
