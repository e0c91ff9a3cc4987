// The host layer behaves as the modules rely on: in-place writes reach the caller, call memory
// is released when a call ends, an error ends a call with no outputs, and the gateway boundary
// turns every failure into a host error without letting an exception escape.
#include "common/error.h"
#include "common/gateway.h"
#include "common/host_buffer.h"
#include "mexhost/harness.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

using mexhost::make_double;
using mexhost::values;

// Adds 1 to every value of input 1 through mxGetPr.
void increment_in_place(int, mxArray*[], int, const mxArray* prhs[]) {
  // mxGetPr hands back a writable pointer even for a const input, so the loop below changes the
  // caller's own storage and no copy is made.
  double* p = mxGetPr(prhs[0]);
  for (mwSize k = 0; k < mxGetNumberOfElements(prhs[0]); ++k) p[k] += 1;
}

// The write bypasses any copying on change: a and b hold one block of data, so adding 1 to {1, 2}
// through a must show {2, 3} through both.
TEST(HostLayer, InPlaceWritesReachEveryVariableSharingTheData) {
  auto a = make_double(2, 1, {1, 2});
  auto b = mexhost::share(a.get());
  auto r = mexhost::call(increment_in_place, 0, {a.get()});
  ASSERT_FALSE(r.failed);
  EXPECT_EQ(values(a.get()), (std::vector<double>{2, 3}));
  EXPECT_EQ(values(b.get()), (std::vector<double>{2, 3}));
}

// Installs new storage into input 1 and reshapes it, as the host's set calls allow.
void replace_storage(int, mxArray*[], int, const mxArray* prhs[]) {
  // The set calls take a non-const array, so the const of the input list has to be cast away
  // before the caller's array can be changed.
  mxArray* a = const_cast<mxArray*>(prhs[0]);
  // This block starts as call memory. Once mxSetPr installs it, it belongs to the array and must
  // no longer be released when the call ends.
  double* p = static_cast<double*>(mxMalloc(3 * sizeof(double)));
  p[0] = 7, p[1] = 8, p[2] = 9;
  mxSetPr(a, p);
  mxSetM(a, 3);
  mxSetN(a, 1);
}

TEST(HostLayer, SetCallsChangeTheCallersArrayAndItOwnsTheMemory) {
  auto a = make_double(1, 1, {5});
  auto r = mexhost::call(replace_storage, 0, {a.get()});
  ASSERT_FALSE(r.failed);
  // These reads come after the call has ended, so they would touch released memory if the new
  // block were still owned by the call. The array grew from one value to three, which needs both
  // the new pointer and the new row count.
  EXPECT_EQ(mxGetM(a.get()), 3);
  EXPECT_EQ(values(a.get()), (std::vector<double>{7, 8, 9}));
  EXPECT_EQ(mexhost::call_blocks(), 0u);
}

// Takes work memory, one persistent block, a temporary array, then either returns or fails.
void* kept_block = nullptr;
// The three allocations at the top are dropped without freeing, which leaves their release to the
// host. The persistent block outlives the call on both paths, so its address goes out through
// kept_block for the test to free.
void allocate_then_maybe_fail(int, mxArray* plhs[], int, const mxArray* prhs[]) {
  mxMalloc(100);
  mxCalloc(4, 8);
  mxCreateDoubleMatrix(10, 10, mxREAL);
  kept_block = mxMalloc(16);
  mexMakeMemoryPersistent(kept_block);
  plhs[0] = mxCreateDoubleScalar(1);
  mexPrintf("value %d\n", 42);
  // The output is already set here, so the failing path shows that an output created before the
  // error is still not handed over.
  if (mxGetScalar(prhs[0]) != 0) mexErrMsgIdAndTxt("test:fail", "%s", "it failed");
}

TEST(HostLayer, CallMemoryIsReleasedAndErrorsGiveNoOutputs) {
  auto ok = make_double(1, 1, {0});
  // The baseline is taken after the input exists, so the input counts in it. The total comes back
  // to this number only when the persistent block is freed and the outputs are cleared.
  const std::size_t before = mexhost::live_blocks();
  auto r = mexhost::call(allocate_then_maybe_fail, 1, {ok.get()});
  ASSERT_FALSE(r.failed);
  ASSERT_EQ(r.outputs.size(), 1u);
  EXPECT_EQ(r.printed, "value 42\n");
  EXPECT_EQ(mexhost::call_blocks(), 0u);
  EXPECT_EQ(mexhost::persistent_blocks(), 1u);
  mxFree(kept_block);
  r.outputs.clear();
  EXPECT_EQ(mexhost::live_blocks(), before);

  auto bad = make_double(1, 1, {1});
  // This run overwrites kept_block with a second persistent block. That is possible without a leak
  // because the first one was freed above.
  r = mexhost::call(allocate_then_maybe_fail, 1, {bad.get()});
  EXPECT_TRUE(r.failed);
  EXPECT_FALSE(r.escaped);
  EXPECT_EQ(r.error, "it failed");
  EXPECT_EQ(r.error_id, "test:fail");
  EXPECT_TRUE(r.outputs.empty());
  EXPECT_EQ(mexhost::call_blocks(), 0u);
  // An error does not release persistent memory either, so the block must be freed by hand before
  // the count can reach 0.
  mxFree(kept_block);
  EXPECT_EQ(mexhost::persistent_blocks(), 0u);
}

TEST(HostLayer, StringsLocksAndSparseStorage) {
  auto s = mexhost::make_string("matrixintegration");
  // Fifteen bytes hold 14 characters and the terminator, so the 17-letter text is cut to
  // "matrixintegrat", still terminated, and the return value 1 reports the cut.
  char buffer[15];
  EXPECT_EQ(mxGetString(s.get(), buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "matrixintegrat");
  auto d = make_double(1, 1);
  buffer[0] = 'x';
  EXPECT_EQ(mxGetString(d.get(), buffer, sizeof buffer), 1);
  EXPECT_EQ(buffer[0], 'x'); // nothing is filled for a non-text array

  // The lock count is compared with its starting value: two locks and one unlock leave +1, and the
  // last unlock restores the count for whatever runs next.
  const int locks = mexhost::lock_count();
  mexLock();
  mexLock();
  mexUnlock();
  EXPECT_EQ(mexhost::lock_count(), locks + 1);
  mexUnlock();

  // Column pointers {0, 1, 2} put one value in each column: 5 at row 3 of column 1 and 6 at row 1
  // of column 2. The element count is the full 3 * 2 = 6, while values gives just the two stored
  // entries, not the room for 4.
  auto k = mexhost::make_sparse(3, 2, {0, 1, 2}, {2, 0}, {5, 6}, 4);
  EXPECT_EQ(mxGetNzmax(k.get()), 4);
  EXPECT_EQ(mxGetNumberOfElements(k.get()), 6);
  EXPECT_EQ(mxGetIr(k.get())[0], 2);
  EXPECT_EQ(values(k.get()), (std::vector<double>{5, 6}));
}

// A gateway over the shared boundary whose route fails in the way the input selects.
void guarded_route(const mexkit::Call& call) {
  // The buffer and the output are taken before the switch, so each failing mode leaves with both
  // of them live. Mode 0 matches no case and returns normally.
  mexkit::HostBuffer<double> work(1000);
  call.plhs[0] = mxCreateDoubleScalar(1);
  switch (static_cast<int>(mxGetScalar(call.input(1, "mode")))) {
  case 1:
    throw mexkit::Error("Not supported call type");
  case 6:
    mexkit::fail_in(mexkit::category::not_implemented, "Error computing %s : not implemented",
                    "RHS");
  case 2:
    throw std::bad_alloc();
  case 3:
    throw std::logic_error("broken invariant");
  case 4:
    // An int is not a std::exception, so this reaches the boundary with no text to report, and the
    // expected message is the bare "internal error".
    throw 17;
  case 5:
    mexkit::HostBuffer<double> more(10);
    break;
  }
}
// The name given here becomes the first part of each error identifier, as in "velmat:internal".
void guarded(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  mexkit::run_guarded("velmat", guarded_route, nlhs, plhs, nrhs, prhs);
}

TEST(HostLayer, TheBoundaryReportsEveryFailureAndReleasesWorkMemory) {
  struct Case {
    double mode;
    bool failed;
    const char* message;
    const char* id;
  };
  // Mode 5 is left out because it succeeds unless an allocation is made to fail, which the next
  // test does.
  const Case cases[] = {
      {0, false, "", ""},
      {1, true, "Not supported call type", "velmat:arguments"},
      {2, true, "Out of memory.", "velmat:outOfMemory"},
      {3, true, "internal error: broken invariant", "velmat:internal"},
      {4, true, "internal error", "velmat:internal"},
      {6, true, "Error computing RHS : not implemented", "velmat:notImplemented"},
  };
  for (const Case& c : cases) {
    auto mode = make_double(1, 1, {c.mode});
    auto r = mexhost::call(guarded, 1, {mode.get()});
    EXPECT_FALSE(r.escaped) << c.mode;
    EXPECT_EQ(r.failed, c.failed) << c.mode;
    EXPECT_EQ(r.error, c.message);
    EXPECT_EQ(r.error_id, c.id);
    EXPECT_EQ(r.outputs.size(), c.failed ? 0u : 1u);
    EXPECT_EQ(mexhost::call_blocks(), 0u);
  }
  // With no inputs, reading the mode fails inside the route, after the work buffer and the output
  // were made. The message gives the one-based position and the name that the route passed to
  // input.
  auto r = mexhost::call(guarded, 1, {});
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.error, "velmat: input 1 (mode) is missing; the call has 0 inputs");
}

TEST(HostLayer, AFailedAllocationEndsTheCallCleanly) {
  auto mode = make_double(1, 1, {5});
  // The numbering follows the allocation order in guarded_route for mode 5, so a new allocation
  // there shifts which one fails and calls for a larger upper bound.
  for (long k = 1; k <= 3; ++k) { // work buffer, output, second buffer
    mexhost::fail_allocation(k);
    auto r = mexhost::call(guarded, 1, {mode.get()});
    EXPECT_FALSE(r.escaped);
    EXPECT_TRUE(r.failed) << k;
    EXPECT_EQ(r.error, "Out of memory.");
    EXPECT_EQ(mexhost::call_blocks(), 0u);
  }
  // The same call without an injected failure succeeds, which ties the three failures above to the
  // injection and shows that none of it carries over.
  auto r = mexhost::call(guarded, 1, {mode.get()});
  EXPECT_FALSE(r.failed);
}

} // namespace
