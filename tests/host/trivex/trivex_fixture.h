// Shared helpers of the trivex tests: calling the gateway through the host layer and reading
// sparse results back as dense column-major values.
#pragma once

#include "tests/support/module_call.h"

#include <cstdint>
#include <vector>

namespace trivex_test {

using mexhost::ArrayPtr;
using test_support::trivex;

// trivex(command, args...) with `nlhs` outputs.
inline mexhost::CallResult run(const char* command, const std::vector<const mxArray*>& args,
                               int nlhs = 1) {
  auto name = mexhost::make_string(command);
  std::vector<const mxArray*> inputs{name.get()};
  inputs.insert(inputs.end(), args.begin(), args.end());
  return trivex(nlhs, inputs);
}

// The call failed through the host's error function with a message starting with `start`.
inline void expect_refusal(const mexhost::CallResult& r, const char* start) {
  EXPECT_TRUE(r.failed) << start;
  EXPECT_FALSE(r.escaped) << start;
  EXPECT_EQ(r.error.rfind(start, 0), 0u)
      << "expected \"" << start << "\", got \"" << r.error << "\"";
}

// Dense values of a sparse matrix; fails the test when its columns are not compressed columns
// with strictly increasing rows.
inline std::vector<double> dense(const mxArray* a) {
  const std::int64_t m = mxGetM(a), n = mxGetN(a);
  std::vector<double> out(static_cast<std::size_t>(m * n));
  const mwIndex* jc = mxGetJc(a);
  const mwIndex* ir = mxGetIr(a);
  const double* pr = mxGetPr(a);
  EXPECT_EQ(jc[0], 0);
  EXPECT_LE(jc[n], mxGetNzmax(a));
  for (std::int64_t c = 0; c < n; ++c) {
    EXPECT_LE(jc[c], jc[c + 1]);
    for (mwIndex p = jc[c]; p < jc[c + 1]; ++p) {
      EXPECT_LT(ir[p], m);
      if (p > jc[c]) {
        EXPECT_LT(ir[p - 1], ir[p]) << "rows out of order in column " << c;
      }
      out[static_cast<std::size_t>(ir[p] + c * m)] = pr[p];
    }
  }
  return out;
}

// The bytes of an array's data (the stored values of a sparse one), of any class: compared
// before and after a refused call.
inline std::vector<unsigned char> snapshot(const mxArray* a) {
  const std::size_t count = mxIsSparse(a) ? static_cast<std::size_t>(mxGetJc(a)[mxGetN(a)])
                                          : static_cast<std::size_t>(mxGetNumberOfElements(a));
  const auto* p = static_cast<const unsigned char*>(mxGetData(a));
  return std::vector<unsigned char>(p, p + count * mxGetElementSize(a));
}

inline std::int64_t stored(const mxArray* a) {
  return static_cast<std::int64_t>(mxGetJc(a)[mxGetN(a)]);
}

// A sparse matrix holding the non-zero entries of the dense m-by-n `values`.
inline ArrayPtr sparse_of(mwSize m, mwSize n, const std::vector<double>& values, mwSize spare = 0) {
  std::vector<mwIndex> jc{0}, ir;
  std::vector<double> pr;
  for (mwSize c = 0; c < n; ++c) {
    for (mwSize r = 0; r < m; ++r)
      if (values[static_cast<std::size_t>(r + c * m)] != 0) {
        ir.push_back(r);
        pr.push_back(values[static_cast<std::size_t>(r + c * m)]);
      }
    jc.push_back(static_cast<mwIndex>(ir.size()));
  }
  return mexhost::make_sparse(m, n, jc, ir, pr, static_cast<mwSize>(ir.size()) + spare);
}

} // namespace trivex_test
