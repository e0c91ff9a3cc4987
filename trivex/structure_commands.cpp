// Sparse structure commands and "setinput". "spind" renumbers a real matrix in its own storage
// (the caller's variable then holds A(ind, ind)); an extraction, or any complex matrix, leaves
// A untouched. "setinput" writes into the caller's full matrix after checking every index.
#include "trivex/structure_commands.h"

#include "common/convert.h"
#include "common/error.h"
#include "common/host_buffer.h"
#include "common/host_capabilities.h"
#include "common/sparse.h"
#include "trivex/inputs.h"
#include "trivex/key_sort.h"
#include "trivex/sparse_structure.h"

#include <cmath>
#include <cstring>
#include <string>

namespace trivex {

using mexkit::Call;
using mexkit::fail;

namespace {

// A sparse double matrix, after the system's own test for a full one.
mexkit::SparseView sparse_input(const mxArray* a, const char* what) {
  if (!mxIsSparse(a)) fail("Matrix must be sparse.");
  return mexkit::sparse_data(a, what);
}

std::int64_t rows_of(const mxArray* a) {
  return static_cast<std::int64_t>(mxGetM(a));
}
std::int64_t columns_of(const mxArray* a) {
  return static_cast<std::int64_t>(mxGetN(a));
}

// New position of each old row and column: map[floor(ind(q)) - 1] = q, -1 for those not named.
// Indices must lie in 1..n_old and be distinct.
void position_map(const mexkit::View<double>& ind, std::int64_t n_old, std::int64_t* map) {
  for (std::int64_t k = 0; k < n_old; ++k) map[k] = -1;
  for (std::int64_t q = 0; q < ind.size; ++q) {
    const double v = std::floor(ind[q]);
    if (v > static_cast<double>(n_old)) throw mexkit::Error("Index larger than sparse matrix size");
    if (!(v >= 1))
      fail("spind: ind entry %lld is %g; indices start at 1", static_cast<long long>(q + 1),
           ind[q]);
    const std::int64_t k = static_cast<std::int64_t>(v) - 1;
    if (map[k] >= 0)
      fail("spind: ind entries %lld and %lld both name index %lld; each index may appear once",
           static_cast<long long>(map[k] + 1), static_cast<long long>(q + 1),
           static_cast<long long>(k + 1));
    map[k] = q;
  }
}

// A border wider than both 4096 and the matrix is refused: its full rows and columns would
// dwarf the matrix and could take gigabytes.
void check_border(std::int64_t m, std::int64_t extra) {
  if (extra < 0)
    fail("addcol: n is %lld; it counts the rows and columns added", static_cast<long long>(extra));
  if (extra > 4096 && extra > m)
    fail("addcol: n is %lld; a border wider than both 4096 and the matrix (%lld) is refused",
         static_cast<long long>(extra), static_cast<long long>(m));
}

} // namespace

// h = profile(A): the profile height of each column.
void profile(const Call& call) {
  if (call.nrhs != 2) fail("Two inputs required.");
  const mxArray* a = call.prhs[1];
  if (!mxIsSparse(a)) fail("Matrix must be sparse.");
  const mexkit::SparseView s = mexkit::sparse_pattern(a, "profile: A (input 2)");
  auto h = mexkit::create_output(call.plhs, s.columns, 1);
  profile_heights(s.jc, s.ir, s.columns, h.data);
}

// B = spind(A, ind): A(ind, ind). With as many indices as A has columns, a real A is renumbered
// in its own storage and B is a copy of it.
void spind(const Call& call) {
  const mxArray* a = call.input(2, "A");
  if (!mxIsSparse(a)) fail("Matrix must be sparse.");
  if (call.nrhs != 3) fail("three inputs are required.");
  if (call.nlhs != 1) fail("one output is required.");
  const mexkit::SparseView s = mexkit::sparse_data(a, "spind: A (input 2)");
  const std::int64_t n_old = s.columns;
  if (s.rows != n_old)
    fail("spind: A is %lld-by-%lld; it must be square", static_cast<long long>(rows_of(a)),
         static_cast<long long>(n_old));
  auto ind = real_doubles(call.prhs[2], "spind: ind (input 3)");
  const std::int64_t n = ind.size;
  if (n > n_old)
    fail("spind: ind has %lld entries; A has %lld columns", static_cast<long long>(n),
         static_cast<long long>(n_old));
  mexkit::HostBuffer<std::int64_t> map(static_cast<std::size_t>(n_old));
  position_map(ind, n_old, map.data());
  const std::int64_t entries = s.stored();
  const bool complex = mxIsComplex(a);
  const bool in_place = n == n_old && !complex;
  mexkit::HostBuffer<std::uint64_t> keys(static_cast<std::size_t>(entries));
  renumbered_keys(s.jc, s.ir, n_old, map.data(), n, keys.data());
  const std::uint64_t dropped = static_cast<std::uint64_t>(n) * static_cast<std::uint64_t>(n);

  if (in_place) {
    CarryValues carry{s.pr};
    sort_keys(keys.data(), static_cast<std::size_t>(entries), carry);
    columns_from_keys(keys.data(), entries, n, s.jc, s.ir);
    call.plhs[0] = mxDuplicateArray(a);
    return;
  }
  const std::size_t count = static_cast<std::size_t>(entries);
  mexkit::HostBuffer<double> re(count), im(complex ? count : 0);
  std::memcpy(re.data(), s.pr, count * sizeof(double));
  if (complex) {
    std::memcpy(im.data(), mxGetPi(a), count * sizeof(double));
    CarryComplex carry{re.data(), im.data()};
    sort_keys(keys.data(), count, carry);
  } else {
    CarryValues carry{re.data()};
    sort_keys(keys.data(), count, carry);
  }
  std::int64_t kept = 0;
  while (kept < entries && keys[kept] < dropped) ++kept;
  const std::size_t kept_bytes = static_cast<std::size_t>(kept) * sizeof(double);
  if (complex) {
    mxArray* b = mxCreateSparse(static_cast<mwSize>(n), static_cast<mwSize>(n),
                                static_cast<mwSize>(kept > 0 ? kept : 1), mxCOMPLEX);
    columns_from_keys(keys.data(), kept, n, mxGetJc(b), mxGetIr(b));
    std::memcpy(mxGetPr(b), re.data(), kept_bytes);
    std::memcpy(mxGetPi(b), im.data(), kept_bytes);
    call.plhs[0] = b;
    return;
  }
  const mexkit::SparseView b = mexkit::create_sparse(call.plhs, n, n, kept);
  columns_from_keys(keys.data(), kept, n, b.jc, b.ir);
  std::memcpy(b.pr, re.data(), kept_bytes);
}

// s = sp2st(A): the compressed-column storage of A as fields pr, ir, jc and nzmax.
void sp2st(const Call& call) {
  const mexkit::SparseView a = sparse_input(call.input(2, "A"), "sp2st: A (input 2)");
  const std::int64_t nzmax = a.nzmax;
  const std::int64_t n = a.columns;
  mxArray* pr = mxCreateDoubleMatrix(1, static_cast<mwSize>(nzmax), mxREAL);
  mxArray* ir = mxCreateDoubleMatrix(1, static_cast<mwSize>(nzmax), mxREAL);
  mxArray* jc = mxCreateDoubleMatrix(1, static_cast<mwSize>(n + 1), mxREAL);
  if (nzmax > 0) std::memcpy(mxGetPr(pr), a.pr, static_cast<std::size_t>(nzmax) * sizeof(double));
  double* out_ir = mxGetPr(ir);
  double* out_jc = mxGetPr(jc);
  for (std::int64_t k = 0; k < nzmax; ++k) out_ir[k] = static_cast<double>(a.ir[k]);
  for (std::int64_t k = 0; k <= n; ++k) out_jc[k] = static_cast<double>(a.jc[k]);
  const char* names[] = {"pr", "ir", "jc", "nzmax"};
  mxArray* s = mxCreateStructMatrix(1, 1, 4, names);
  mxSetField(s, 0, "pr", pr);
  mxSetField(s, 0, "ir", ir);
  mxSetField(s, 0, "jc", jc);
  mxSetField(s, 0, "nzmax", mexkit::create_scalar(static_cast<double>(nzmax)));
  call.plhs[0] = s;
}

// B = addcol(A, n): the pattern of A bordered by n full rows and columns, every value 1.
void addcol(const Call& call) {
  const mxArray* a = call.input(2, "A");
  const mxArray* count = call.input(3, "n");
  const mexkit::SparseView s = mexkit::sparse_pattern(a, "addcol: A (input 2)");
  const std::int64_t m = s.rows;
  if (s.columns != m)
    fail("addcol: A is %lld-by-%lld; it must be square", static_cast<long long>(m),
         static_cast<long long>(s.columns));
  const std::int64_t extra = mexkit::first_integer(count, "addcol: n (input 3)");
  check_border(m, extra);
  const std::int64_t size = m + extra;
  const std::int64_t entries = s.stored() + 2 * m * extra + extra * extra;
  const mexkit::SparseView b = mexkit::create_sparse(call.plhs, size, size, entries);
  bordered_pattern(s.jc, s.ir, m, extra, b.jc, b.ir);
  for (std::int64_t k = 0; k < entries; ++k) b.pr[k] = 1;
}

namespace {

enum class Operator { assign, add, subtract, multiply, divide, scale, shrink };

Operator operator_of(const Call& call) {
  if (call.nrhs <= 5) return Operator::assign;
  const std::string op = mexkit::text_of(call.prhs[5]);
  if (op == "+") return Operator::add;
  if (op == "-") return Operator::subtract;
  if (op == ".*") return Operator::multiply;
  if (op == "./") return Operator::divide;
  if (op == "*") return Operator::scale;
  if (op == "/") return Operator::shrink;
  return Operator::assign;
}

// A 1-based int32 index list whose every entry addresses one of `size` rows or columns.
mexkit::View<std::int32_t> index_list(const mxArray* a, std::int64_t size, const char* what) {
  auto list = mexkit::int32_data(a, what);
  for (std::int64_t k = 0; k < list.size; ++k) {
    if (list[k] > size) throw mexkit::Error("Wrong indices");
    if (list[k] < 1)
      fail("%s entry %lld is %d; indices start at 1", what, static_cast<long long>(k + 1), list[k]);
  }
  return list;
}

void apply(Operator op, double& target, double v) {
  switch (op) {
  case Operator::add:
    target += v;
    break;
  case Operator::subtract:
    target -= v;
    break;
  case Operator::multiply:
  case Operator::scale:
    target *= v;
    break;
  case Operator::divide:
  case Operator::shrink:
    target /= v;
    break;
  case Operator::assign:
    target = v;
    break;
  }
}

void set_matrix(const Call& call, Operator op) {
  mxArray* a = const_cast<mxArray*>(call.prhs[1]);
  const mxArray* v = call.prhs[2];
  real_doubles(a, "setinput: A (input 2)");
  auto values = real_doubles(v, "setinput: V (input 3)");
  const std::int64_t rows = rows_of(a);
  auto ri = index_list(call.input(4, "row indices"), rows, "setinput: ri");
  auto ci = index_list(call.input(5, "column indices"), columns_of(a), "setinput: ci");
  const bool by_scalar = op == Operator::scale || op == Operator::shrink;
  std::int64_t vm = rows_of(v), vn = columns_of(v);
  if (by_scalar) {
    if (values.size < 1) fail("setinput: V is empty; '*' and '/' use its first value");
    vm = ri.size;
    vn = ci.size;
  } else if (vm > ri.size || vn > ci.size) {
    fail("setinput: V is %lld-by-%lld; the index lists name %lld rows and %lld columns",
         static_cast<long long>(vm), static_cast<long long>(vn), static_cast<long long>(ri.size),
         static_cast<long long>(ci.size));
  }
  // V read from a copy when it shares A's storage, so that no write changes a value still to
  // be read.
  const bool shared = share_storage(a, v);
  mexkit::HostBuffer<double> copy(shared ? static_cast<std::size_t>(values.size) : 0);
  const double* source = values.data;
  if (shared) {
    std::memcpy(copy.data(), values.data, static_cast<std::size_t>(values.size) * sizeof(double));
    source = copy.data();
  }
  double* target = mxGetPr(a);
  for (std::int64_t j = 0; j < vn; ++j)
    for (std::int64_t i = 0; i < vm; ++i)
      apply(op, target[(ri[i] - 1) + (ci[j] - 1) * rows],
            by_scalar ? source[0] : source[i + j * vm]);
}

void set_cell(const Call& call) {
  mxArray* cell = const_cast<mxArray*>(call.prhs[1]);
  const std::int64_t k =
      mexkit::first_integer(call.input(4, "cell index"), "setinput: the cell index (input 4)") - 1;
  const std::int64_t count = static_cast<std::int64_t>(mxGetNumberOfElements(cell));
  if (k < 0 || k >= count)
    fail("setinput: the cell index is %lld; the cell has %lld elements",
         static_cast<long long>(k + 1), static_cast<long long>(count));
  if (!mexkit::host_installs_into_inputs)
    fail("setinput: this host does not pass a replaced cell element back to the caller; assign "
         "it in the script instead (C{%lld} = V)",
         static_cast<long long>(k + 1));
  mxSetCell(cell, static_cast<mwIndex>(k), mxDuplicateArray(call.prhs[2]));
}

} // namespace

// setinput(A, V, ri, ci [, op]) writes V into A(ri, ci) in place; setinput(C, V, k) replaces
// element k of the cell C where the host passes that back.
void setinput(const Call& call) {
  const Operator op = operator_of(call);
  if (call.nrhs < 3) fail("Bad number of input arguments");
  const mxArray* a = call.prhs[1];
  const mxArray* v = call.prhs[2];
  if (mxIsDouble(a) && mxIsDouble(v))
    set_matrix(call, op);
  else if (mxIsCell(a))
    set_cell(call);
  else
    fail("Not a supported setinput case");
}

} // namespace trivex
