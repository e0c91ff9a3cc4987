// The thread-count setting, kept while the module is loaded.
#include "velmat/gateway/thread_commands.h"

#include "common/convert.h"
#include "common/error.h"

#include <sched.h>

#include <algorithm>
#include <cstdlib>

namespace velmat {
namespace {

int setting = 0; // 0: not set by "threadcount"

// OMP_NUM_THREADS when it starts with a positive whole number (a list "4,2" gives 4), else 0.
int environment_limit() {
  const char* text = std::getenv("OMP_NUM_THREADS");
  if (!text) return 0;
  char* end = nullptr;
  const long value = std::strtol(text, &end, 10);
  if (end == text || value < 1) return 0;
  return static_cast<int>(std::min<long>(value, max_thread_count));
}

} // namespace

int usable_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) != 0) return 1;
  return std::clamp(CPU_COUNT(&set), 1, max_thread_count);
}

int thread_count() {
  if (setting > 0) return setting;
  const int limit = environment_limit();
  return limit > 0 ? std::min(usable_cores(), limit) : usable_cores();
}

void threadcount(const mexkit::Call& call) {
  if (call.has(2)) {
    const std::int64_t n = mexkit::first_integer(call.prhs[1], "threadcount: the thread count");
    if (n < 0 || n > max_thread_count)
      mexkit::fail("threadcount: the thread count must lie in 0 .. %d (0: every core this "
                   "process may use); got %lld",
                   max_thread_count, static_cast<long long>(n));
    setting = n == 0 ? usable_cores() : static_cast<int>(n);
  }
  call.plhs[0] = mexkit::create_scalar(thread_count());
}

} // namespace velmat
