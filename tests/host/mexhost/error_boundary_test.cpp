// The error boundary against a host whose error function leaves the gateway's frames without
// unwinding them: when that function is entered, no heap memory taken during the call (the
// message, the identifier, the exception) may still be held. Global allocations of this test
// binary are counted for that purpose.
#include "common/error.h"
#include "common/gateway.h"
#include "mexhost/harness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>

namespace {
std::atomic<long> live_allocations{0};
long live_at_error = -1;
} // namespace

void* operator new(std::size_t bytes) {
  void* p = std::malloc(bytes ? bytes : 1);
  if (!p) throw std::bad_alloc();
  ++live_allocations;
  return p;
}
void operator delete(void* p) noexcept {
  if (!p) return;
  --live_allocations;
  std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
  operator delete(p);
}

namespace {

// Fails with a message far longer than any small-string buffer, built on the heap.
void failing_route(const mexkit::Call&) {
  const std::string name(300, 'n');
  mexkit::fail_in(mexkit::category::file, "%s.nopo: No such file.", name.c_str());
}

void failing_gateway(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  mexkit::run_guarded("zelgrid", failing_route, nlhs, plhs, nrhs, prhs);
}

TEST(ErrorBoundary, NothingOnTheHeapIsHeldWhenTheErrorFunctionIsEntered) {
  mexhost::set_error_hook([] { live_at_error = live_allocations.load(); });
  const long before = live_allocations.load();
  bool ended = false;
  try {
    failing_gateway(0, nullptr, 0, nullptr);
  } catch (...) { // the host's own unwinding
    ended = true;
  }
  mexhost::set_error_hook(nullptr);
  EXPECT_TRUE(ended);
  EXPECT_EQ(live_at_error, before);
}

TEST(ErrorBoundary, TheHostReceivesTheCategoryAndTheWholeMessage) {
  auto r = mexhost::call(failing_gateway, 0, {});
  ASSERT_TRUE(r.failed);
  EXPECT_FALSE(r.escaped);
  EXPECT_EQ(r.error_id, "zelgrid:file");
  EXPECT_EQ(r.error, std::string(300, 'n') + ".nopo: No such file.");
}

} // namespace
