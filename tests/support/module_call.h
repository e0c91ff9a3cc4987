// Calls of the module under test through the host layer. Each C++ test binary links one
// module, whose mexFunction these wrappers drive.
#pragma once

#include "mexhost/harness.h"

#include <gtest/gtest.h>

#include <vector>

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

namespace test_support {

inline mexhost::CallResult velmat(int nlhs, const std::vector<const mxArray*>& inputs) {
  return mexhost::call(mexFunction, nlhs, inputs, "velmat");
}
inline mexhost::CallResult trivex(int nlhs, const std::vector<const mxArray*>& inputs) {
  return mexhost::call(mexFunction, nlhs, inputs, "trivex");
}
inline mexhost::CallResult call_zelgrid(int nlhs, const std::vector<const mxArray*>& inputs) {
  return mexhost::call(mexFunction, nlhs, inputs, "zelgrid");
}
inline mexhost::CallResult stepra(int nlhs, const std::vector<const mxArray*>& inputs) {
  return mexhost::call(mexFunction, nlhs, inputs, "stepra");
}

// Values of output k of a call that must have succeeded; the test fails (and the list is
// empty) when the call failed or left the output out.
inline std::vector<double> output_values(const mexhost::CallResult& r, std::size_t k = 0) {
  EXPECT_FALSE(r.failed) << r.error;
  const mxArray* out = r.out(k);
  EXPECT_NE(out, nullptr) << "output " << k + 1 << " is missing";
  return out ? mexhost::values(out) : std::vector<double>();
}

// Text of output k of a call that must have succeeded (empty when it did not).
inline std::string output_text(const mexhost::CallResult& r, std::size_t k = 0) {
  EXPECT_FALSE(r.failed) << r.error;
  const mxArray* out = r.out(k);
  EXPECT_NE(out, nullptr) << "output " << k + 1 << " is missing";
  return out ? mexhost::text(out) : std::string();
}

} // namespace test_support
