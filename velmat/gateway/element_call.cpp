// Element-matrix call path: checks the int32 descriptions, sizes the outputs from point
// (deriving the default lengths from the element's degree-of-freedom count), records the call
// kind in the caller's integ and hands every array to the element dispatch.
#include "velmat/gateway/commands.h"

#include "common/convert.h"
#include "common/error.h"
#include "velmat/elements/dispatch.h"

#include <algorithm>
#include <limits>

namespace velmat {
namespace {

using elements::ElementArrays;

// name, point, integ, props, coords; inputs 6 to 9 are optional.
constexpr int required_inputs = 5;
constexpr int optional_inputs = 4;

struct OutputLengths {
  std::int64_t first;
  std::int64_t second;
  bool derived_first;
  bool derived_second;
};

// Degrees of freedom per node of the richest elements (plates and shells).
constexpr std::int64_t max_node_dofs = 6;

std::int64_t checked_length(std::int64_t length, const char* what) {
  if (length < 0 || length > std::numeric_limits<std::int32_t>::max())
    mexkit::fail("%s = %lld is not a valid output length", what, static_cast<long long>(length));
  return length;
}

// No element of `nodes` nodes writes more than the packed matrix of six degrees of freedom per
// node; a longer output would only be a large block of zeros, so it is refused before it is
// created.
void check_plausible(std::int64_t length, const char* what, std::int64_t nodes) {
  const std::int64_t dofs = max_node_dofs * nodes;
  const std::int64_t most = dofs * (dofs + 1) / 2;
  if (length > most)
    mexkit::fail("%s = %lld is more than an element of %lld nodes (the larger dimension of coords) "
                 "can write: at most %lld values",
                 what, static_cast<long long>(length), static_cast<long long>(nodes),
                 static_cast<long long>(most));
}

// Lengths given by point(1) and point(2); point(1) = 0 asks for the default of the call kind:
// the packed n-by-n triangle for matrices (both outputs for kind 0), n values for a load.
OutputLengths output_lengths(const ElementArrays& a, const elements::Blocks& blocks, bool two,
                             std::int64_t nodes) {
  OutputLengths lengths{a.point[0], a.point[1], false, false};
  const std::int32_t kind = a.point[4];
  if (lengths.first == 0) {
    const std::int64_t n = a.integ[blocks.b + 2];
    if (n < 0)
      mexkit::fail("integ(point(6)+3) = %lld is not a number of degrees of freedom",
                   static_cast<long long>(n));
    const std::int64_t packed = n * (n + 1) / 2;
    if (kind == elements::both_matrices) {
      lengths = {packed, packed, true, true};
    } else if (kind >= 1 && kind <= 3) { // 3 is sized here and refused by the dispatch
      lengths.first = packed;
      lengths.derived_first = true;
    } else if (kind == elements::load_vector) {
      lengths.first = n;
      lengths.derived_first = true;
    }
  }
  checked_length(lengths.first, "point(1)");
  if (two || lengths.derived_second) checked_length(lengths.second, "point(2)");
  check_plausible(lengths.first,
                  lengths.derived_first ? "the length derived for point(1)" : "point(1)", nodes);
  if (two)
    check_plausible(lengths.second,
                    lengths.derived_second ? "the length derived for point(2)" : "point(2)", nodes);
  return lengths;
}

} // namespace

void element_matrix_call(const mexkit::Call& call, const char* name) {
  // integ's class is tested first, then point's, then the count of inputs.
  if (call.nrhs > 2 && !mxIsInt32(call.prhs[2])) throw mexkit::Error("integ must be int32");
  if (call.nrhs > 1 && !mxIsInt32(call.prhs[1])) throw mexkit::Error("point must be int32");
  if (call.nrhs < required_inputs)
    mexkit::fail("element call '%s' has %d input%s; it needs the element name, point, integ, "
                 "props and coords",
                 name, call.nrhs, call.nrhs == 1 ? "" : "s");

  ElementArrays a{};
  a.name = name;
  a.inputs = call.nrhs;
  a.point = mexkit::int32_data(call.prhs[1], "point");
  a.integ = mexkit::int32_data(call.prhs[2], "integ");
  a.props = mexkit::raw_doubles(call.prhs[3]);
  a.coords = mexkit::raw_doubles(call.prhs[4]);
  a.coord_rows = static_cast<std::int64_t>(mxGetM(call.prhs[4]));
  mexkit::View<double>* optional[optional_inputs] = {&a.input6, &a.input7, &a.input8, &a.input9};
  for (int k = 0; k < optional_inputs; ++k) {
    const int position = required_inputs + k; // 0-based input index
    *optional[k] = call.nrhs > position ? mexkit::raw_doubles(call.prhs[position]) : a.coords;
  }

  // Everything is checked against the lengths the outputs will have before any write.
  const elements::Blocks blocks = elements::block_offsets(a);
  const bool two_outputs = call.nlhs >= 2;
  const std::int64_t nodes =
      static_cast<std::int64_t>(std::max(mxGetM(call.prhs[4]), mxGetN(call.prhs[4])));
  const OutputLengths lengths = output_lengths(a, blocks, two_outputs, nodes);
  a.output1 = {nullptr, lengths.first};
  a.output2 = two_outputs ? mexkit::View<double>{nullptr, lengths.second} : a.output1;
  const std::int32_t kind = a.point[4];
  elements::check_element_call(a, kind);

  // The caller's integ receives the call kind, and point the lengths derived for it.
  a.integ[blocks.b + 4] = kind;
  if (lengths.derived_first) a.point[0] = static_cast<std::int32_t>(lengths.first);
  if (lengths.derived_second) a.point[1] = static_cast<std::int32_t>(lengths.second);

  a.output1 = mexkit::create_output(&call.plhs[0], lengths.first, 1);
  a.output2 = two_outputs ? mexkit::create_output(&call.plhs[1], lengths.second, 1) : a.output1;
  elements::element_dispatch(a);
}

} // namespace velmat
