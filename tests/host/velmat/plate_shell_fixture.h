// Shared fixture of the plate and shell tests: element calls of "dktp" and "mitc4" through the
// host layer with every input they read, and the dense algebra the checks need (from the solid
// fixture).
#pragma once

#include "tests/host/velmat/solid_fixture.h"

#include <cstdint>
#include <string>
#include <vector>

namespace plate_shell_test {

using solid_test::dot;
using solid_test::max_abs;
using solid_test::multiply;
using solid_test::unpack;

// point = [length length2 0 0 kind 0 0 0], integ = [0 0 n 0 0 0 0 params...], props as given
// (density, factor, then the elastic block); inputs 6 to 9 passed up to the last non-empty one
// (or up to `inputs` when that is larger), an empty one before it as a 0-by-0 array.
struct PlateShellInput {
  std::string name = "dktp";
  int kind = 1;
  std::vector<double> coords;
  int rows = 3;
  std::vector<double> props = {1, 1, 200, 0.3, 0.1};
  std::vector<std::int32_t> params = {0};
  int n = 9;
  int length = 0, length2 = 0;
  std::vector<double> input6, input7, input8, input9;
  int inputs = 0; // at least this many inputs are passed
  int nlhs = 1;
};

struct PlateShellOutput {
  mexhost::CallResult result;
  std::vector<std::int32_t> point, integ;
  std::vector<double> out1, out2;
};

inline PlateShellOutput run_plate_shell(const PlateShellInput& in) {
  std::vector<std::int32_t> point = {in.length, in.length2, 0, 0, in.kind, 0, 0, 0};
  std::vector<std::int32_t> integ = {0, 0, in.n, 0, 0, 0, 0};
  integ.insert(integ.end(), in.params.begin(), in.params.end());
  auto name = mexhost::make_string(in.name);
  auto p = mexhost::make_int32_column(point);
  auto q = mexhost::make_int32_column(integ);
  auto r = mexhost::make_column(in.props);
  const int columns = in.rows ? static_cast<int>(in.coords.size()) / in.rows : 0;
  auto x = mexhost::make_double(in.rows, columns, in.coords);
  std::vector<const mxArray*> inputs = {name.get(), p.get(), q.get(), r.get(), x.get()};
  const std::vector<double>* optional[4] = {&in.input6, &in.input7, &in.input8, &in.input9};
  std::vector<mexhost::ArrayPtr> held;
  int last = in.inputs;
  for (int k = 0; k < 4; ++k)
    if (!optional[k]->empty()) last = std::max(last, 6 + k);
  for (int k = 0; k < 4 && 6 + k <= last; ++k) {
    held.push_back(optional[k]->empty() ? mexhost::make_double(0, 0)
                                        : mexhost::make_column(*optional[k]));
    inputs.push_back(held.back().get());
  }
  PlateShellOutput out;
  out.result = mexhost::call(mexFunction, in.nlhs, inputs, "velmat");
  out.point = mexhost::int32_values(p.get());
  out.integ = mexhost::int32_values(q.get());
  if (!out.result.failed) {
    out.out1 = mexhost::values(out.result.out(0));
    if (in.nlhs >= 2) out.out2 = mexhost::values(out.result.out(1));
  }
  return out;
}

// The values of a call that must succeed.
inline std::vector<double> plate_shell_values(const PlateShellInput& in) {
  auto out = run_plate_shell(in);
  EXPECT_FALSE(out.result.failed) << in.name << ": " << out.result.error;
  EXPECT_FALSE(out.result.escaped);
  return out.out1;
}

// A call that must be refused with a message containing `message`, printing nothing and leaving
// point(1) and the kind slot integ(5) as they were.
struct Refusal {
  const char* what;
  PlateShellInput in;
  const char* message;
};

inline void expect_refusals(const std::vector<Refusal>& cases) {
  for (const Refusal& c : cases) {
    const auto out = run_plate_shell(c.in);
    EXPECT_TRUE(out.result.failed) << c.what;
    EXPECT_FALSE(out.result.escaped) << c.what;
    EXPECT_NE(out.result.error.find(c.message), std::string::npos)
        << c.what << ": " << out.result.error;
    EXPECT_EQ(out.result.printed, "") << c.what;
    EXPECT_EQ(out.point[0], c.in.length) << c.what;
    EXPECT_EQ(out.integ[4], 0) << c.what;
  }
}

} // namespace plate_shell_test
