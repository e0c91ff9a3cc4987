// stepra's gateway: version, "cvs", and the three per-step commands. An unknown command returns
// nothing. Every argument is checked before anything is written.
#include "stepra/gateway.h"

#include "common/convert.h"
#include "common/error.h"
#include "common/gateway.h"
#include "stepra/stepping.h"

#include <algorithm>

namespace stepra {
namespace {

using mexkit::Call;
using mexkit::fail;

// Reads its command from the first argument, looks it up in a table and runs a handler that
// unpacks the arrays, checks sizes and calls a stepping kernel. State between time steps lives in
// the caller's own arrays: the handlers write the search state, the last-step columns and the
// output structure's fields in place. Those inputs are therefore results too, and a handler has to
// finish its size and index checks before its first write to them.
void cvs(const Call& call) {
  call.plhs[0] = mxCreateString("$Revision: 1.18 $  $Date: 2006/01/16 17:31:29 $");
}

// Lets a vector be given as a row or a column: 1-by-5 and 5-by-1 both count as 5. An empty 0-by-5
// array would also give 5, so callers test for emptiness first.
std::int64_t larger_dimension(const mxArray* a) {
  return static_cast<std::int64_t>(std::max(mxGetM(a), mxGetN(a)));
}

// Start of the hunt from the stored index: out-of-range or not-a-number hints are clamped.
std::int64_t search_start(double hint, std::int64_t m) {
  // The negated comparison catches NaN as well as negative hints, since a comparison with NaN is
  // false.
  if (!(hint >= 0)) return 0;
  // Compared as doubles before the cast, because converting an infinite or too large double to an
  // integer is undefined. With m = 5, a hint of 7 becomes 4, the last row.
  if (hint >= static_cast<double>(m)) return m - 1;
  return static_cast<std::int64_t>(hint);
}

// lininterp(table, xi, state): interpolates the table's value columns at xi; updates state.
void lininterp(const Call& call) {
  // The count includes the command name in prhs[0], so three real arguments follow it.
  if (call.nrhs != 4) fail("4 inputs required.");
  const mxArray* table = call.prhs[1];
  auto t = mexkit::double_data(table, "lininterp: the table");
  auto xi = mexkit::double_data(call.prhs[2], "lininterp: the query abscissas");
  auto state = mexkit::double_data(call.prhs[3], "lininterp: the search state");
  const std::int64_t m = static_cast<std::int64_t>(mxGetM(table));
  const std::int64_t n = static_cast<std::int64_t>(mxGetN(table));
  if (m < 2 || n < 1) fail("lininterp: the table needs at least 2 rows; it has %lld", (long long)m);
  if (state.size < 3)
    fail("lininterp: the search state needs 3 entries; it has %lld", (long long)state.size);
  // An empty query array counts as 0 even if one of its dimensions is not zero.
  const std::int64_t count = xi.size == 0 ? 0 : larger_dimension(call.prhs[2]);

  // Stays null when no output is requested or there are no queries; the kernel then skips the
  // interpolation arithmetic and only moves the search position.
  double* out = nullptr;
  if (call.nlhs > 0 && count == 0) mexkit::create_output(&call.plhs[0], 0, 0);
  // One row per query and one column per value column: 4 queries on a 10-by-3 table give 4-by-2. A
  // table with only abscissas still gets one column, which receives the 1-based row found.
  if (call.nlhs > 0 && count > 0)
    out = mexkit::create_output(&call.plhs[0], count, std::max<std::int64_t>(n - 1, 1)).data;
  SearchState s{search_start(state[0], m), state[1], state[2]};
  if (!interpolate(t.data, m, n, xi.data, count, s, out))
    fail("lininterp: the table search does not settle; the abscissas in column 1 must be "
         "increasing and no abscissa may be NaN");
  state[0] = static_cast<double>(s.index);
  state[1] = s.abscissa;
  // The kernel computes a coefficient only when it has an output block, so otherwise the stored
  // one stays.
  if (out) state[2] = s.coefficient;
}

// storelaststep(last, u, v, a): copies u, v, a into the three columns of `last`, in place.
void storelaststep(const Call& call) {
  const mxArray* last_array = call.input(2, "last-step array");
  auto last = mexkit::double_data(last_array, "storelaststep: the last-step array");
  const std::int64_t m = static_cast<std::int64_t>(mxGetM(last_array));
  // The total size is checked rather than the column count, since the copies below address the
  // block by offset.
  if (last.size < 3 * m)
    fail("storelaststep: the last-step array has %lld entries; [u v a] needs %lld",
         (long long)last.size, (long long)(3 * m));
  const char* const names[3] = {"u", "v", "a"};
  const char* const whats[3] = {"storelaststep: u", "storelaststep: v", "storelaststep: a"};
  mexkit::View<double> columns[3];
  // All three sources are checked before the copy loop starts, so a short `a` cannot leave `last`
  // with new u and v beside an old a. Longer sources are accepted and only their first m entries
  // used.
  for (int c = 0; c < 3; ++c) {
    columns[c] = mexkit::double_data(call.input(3 + c, names[c]), whats[c]);
    if (columns[c].size < m)
      fail("%s has %lld entries; the last-step array has %lld rows", whats[c],
           (long long)columns[c].size, (long long)m);
  }
  // Column c starts at c * m: with m = 4, u fills entries 0..3, v 4..7 and a 8..11.
  for (int c = 0; c < 3; ++c) std::copy_n(columns[c].data, m, last.data + c * m);
}

const mxArray* field(const mxArray* s, const char* name) {
  return mexkit::struct_field(s, name, "newmarkinterp: the output structure");
}

// newmarkinterp(out, beta, ~, last, a_new, t0, t1): records displacements at output times in
// [t0, t1] into out.def and advances out.cur, in place.
void newmarkinterp(const Call& call) {
  if (call.nrhs != 8) fail("8 inputs required.");
  const mxArray* out = call.prhs[1];
  if (!mxIsStruct(out) || mxIsEmpty(out)) fail("newmarkinterp: input 2 must be a structure");
  auto cur = mexkit::double_data(field(out, "cur"), "newmarkinterp: cur");
  const mxArray* data_array = field(out, "data");
  auto data = mexkit::double_data(data_array, "newmarkinterp: data");
  auto def = mexkit::double_data(field(out, "def"), "newmarkinterp: def");
  const mxArray* ind_array = field(out, "OutInd");
  // Tested before the data is fetched, so that a wrong class gives this message.
  if (!mxIsInt32(ind_array)) fail("ind must be int32");
  auto ind = mexkit::int32_data(ind_array, "newmarkinterp: OutInd");

  const double beta = mexkit::first_double(call.prhs[2], "newmarkinterp: beta");
  const mxArray* last_array = call.prhs[4];
  auto last = mexkit::double_data(last_array, "newmarkinterp: the last-step array");
  auto a_new = mexkit::double_data(call.prhs[5], "newmarkinterp: the new acceleration");
  const double t0 = mexkit::first_double(call.prhs[6], "newmarkinterp: t0");
  const double t1 = mexkit::first_double(call.prhs[7], "newmarkinterp: t1");

  const std::int64_t t_count = static_cast<std::int64_t>(mxGetM(data_array));
  const std::int64_t k = ind.size == 0 ? 0 : larger_dimension(ind_array);
  const std::int64_t m = static_cast<std::int64_t>(mxGetM(last_array));
  if (cur.size < 2) fail("newmarkinterp: cur needs 2 entries; it has %lld", (long long)cur.size);
  if (data.size < t_count) fail("newmarkinterp: data is shorter than its row count");
  // The kernel writes k values for each output time, at r + j * k. With 3 dofs and 100 times, def
  // needs 300 entries.
  if (def.size < k * t_count)
    fail("newmarkinterp: def has %lld entries; %lld output dofs at %lld times need %lld",
         (long long)def.size, (long long)k, (long long)t_count, (long long)(k * t_count));
  if (last.size < 3 * m)
    fail("newmarkinterp: the last-step array has %lld entries; [u v a] needs %lld",
         (long long)last.size, (long long)(3 * m));
  // The kernel subtracts 1 from each index and reads without a check, so both bounds must hold
  // here. The value m is allowed and reaches the last row of each column.
  for (std::int64_t r = 0; r < k; ++r) {
    if (ind[r] < 1 || ind[r] > m)
      fail("newmarkinterp: OutInd(%lld) = %d is outside 1..%lld", (long long)(r + 1), ind[r],
           (long long)m);
    // a_new is a separate array whose length may differ from m, so it needs its own bound.
    if (ind[r] > a_new.size)
      fail("newmarkinterp: OutInd(%lld) = %d is beyond the %lld new accelerations",
           (long long)(r + 1), ind[r], (long long)a_new.size);
  }
  // The step borrows pointers into `last` without copying: with m = 5, u starts at entry 0, v at 5
  // and a at 10.
  NewmarkStep step{last.data, last.data + m, last.data + 2 * m, a_new.data, beta, t0, t1};
  newmark_record(step, data.data, t_count, ind.data, k, cur.data, def.data);
}

constexpr mexkit::Command commands[] = {
    {"cvs", cvs},
    {"lininterp", lininterp},
    {"storelaststep", storelaststep},
    {"newmarkinterp", newmarkinterp},
};
// Checked at compile time, so an overlong name added to the table stops the build.
static_assert(mexkit::names_fit(commands), "a command name is longer than 14 characters");

void route(const Call& call) {
  // Without arguments there is no command name to look up, so this case must come before the
  // dispatch.
  if (call.nrhs == 0) {
    call.plhs[0] = mexkit::create_scalar(5.0001);
    return;
  }
  mexkit::run_named_command(call, commands); // an unknown command returns nothing
}

} // namespace

void gateway(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  mexkit::run_guarded("stepra", route, nlhs, plhs, nrhs, prhs);
}

} // namespace stepra
