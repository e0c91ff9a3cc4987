// "insertinkie" appends an element matrix to the caller's index/value buffer; "mind" and
// "mindsym" sort, merge and compress a list (the caller's buffer or vectors, rewritten in place
// and marked used, or a list file). Every check that does not need the sort runs before the
// first write, so a refused call leaves the caller's arrays as they were.
#include "trivex/list_commands.h"

#include "common/error.h"
#include "common/host_buffer.h"
#include "common/host_capabilities.h"
#include "common/sparse.h"
#include "trivex/inputs.h"
#include "trivex/sparse_list.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <sys/stat.h>

namespace trivex {
namespace {

using mexkit::Call;
using mexkit::fail;
using mexkit::fail_in;
// Rows of a buffer grown from `rows`: a quarter more and 10.
std::int64_t grown_rows(std::int64_t rows) {
  return 10 + rows + rows / 4;
}

// Replaces the storage of the M-by-2 buffer by one of `rows` rows holding the same pairs.
void grow_buffer(mxArray* kie, std::int64_t rows) {
  const std::int64_t old_rows = static_cast<std::int64_t>(mxGetM(kie));
  double* old = mxGetPr(kie);
  double* fresh = nullptr;
  try {
    mexkit::HostBuffer<double> block(static_cast<std::size_t>(rows) * 2);
    fresh = block.release();
  } catch (const std::bad_alloc&) {
    throw mexkit::Error("Realloc failure.", mexkit::category::out_of_memory);
  }
  std::memcpy(fresh, old, static_cast<std::size_t>(old_rows) * sizeof(double));
  std::memcpy(fresh + rows, old + old_rows, static_cast<std::size_t>(old_rows) * sizeof(double));
  mxSetPr(kie, fresh);
  mxSetM(kie, static_cast<mwSize>(rows));
  mxFree(old);
}

ElementMatrix element_matrix(const mxArray* ke) {
  const std::int64_t n = static_cast<std::int64_t>(mxGetM(ke));
  if (!mxIsDouble(ke) || mxIsComplex(ke))
    fail("insertinkie: ke must be a real double matrix, full or sparse; it is %s%s",
         mxIsComplex(ke) ? "complex " : "", mxGetClassName(ke));
  if (!mxIsSparse(ke)) return {n, mxGetPr(ke)};
  const mexkit::SparseView s = mexkit::sparse_data(ke, "insertinkie: ke (input 2)");
  return {n, s.pr, s.ir, s.jc};
}

} // namespace

// insertinkie(ke, ind, Kie, NW, N): appends the taken entries of ke to rows NW.. of Kie and
// advances NW, in place.
void insertinkie(const Call& call) {
  if (call.nrhs != 6) fail("Not enough inputs.");
  if (call.nlhs > 0) fail("No output is required.");
  const mxArray* ke = call.prhs[1];
  if (mxGetM(ke) != mxGetN(ke) || mxGetNumberOfDimensions(ke) != 2) fail("Matrix must be square.");
  const ElementMatrix e = element_matrix(ke);
  auto ind = mexkit::int32_data(call.prhs[2], "insertinkie: ind (input 3)");
  if (ind.size < e.n)
    fail("insertinkie: ind has %lld entries; ke has order %lld", static_cast<long long>(ind.size),
         static_cast<long long>(e.n));
  mxArray* kie = const_cast<mxArray*>(call.prhs[3]);
  real_doubles(kie, "insertinkie: Kie (input 4)");
  if (mxGetN(kie) != 2)
    fail("insertinkie: Kie has %lld columns; the buffer has 2 (indices, values)",
         static_cast<long long>(mxGetN(kie)));
  auto nw_array = mexkit::int32_data(call.prhs[4], "insertinkie: NW (input 5)");
  if (nw_array.size < 1) fail("insertinkie: NW (input 5) is empty; it holds the rows in use");
  const std::int64_t rows = static_cast<std::int64_t>(mxGetM(kie));
  const std::int64_t nw = nw_array[0];
  if (nw < 0 || nw > rows)
    fail("insertinkie: NW is %lld; Kie has %lld rows", static_cast<long long>(nw),
         static_cast<long long>(rows));
  const std::int64_t order = list_order(call.prhs[5], "insertinkie: N (input 6)", call.command);
  for (std::int64_t k = 0; k < e.n; ++k)
    if (ind[k] >= order)
      fail("insertinkie: ind entry %lld is %d; DOF numbers of an N = %lld matrix end at %lld",
           static_cast<long long>(k + 1), ind[k], static_cast<long long>(order),
           static_cast<long long>(order - 1));
  if (share_storage(ke, kie)) fail("insertinkie: ke and Kie share their data");

  const std::int64_t count = count_taken(e, ind.data);
  const std::int64_t needed = nw + count;
  mexkit::check_int32_size(needed, "insertinkie: the entries in use after this element (NW)");
  if (needed > rows) {
    if (!mexkit::host_installs_into_inputs)
      fail("Kie buffer overflow: Kie has %lld rows, %lld in use, and this element adds %lld; "
           "this host cannot enlarge Kie in place, so create it with at least %lld rows",
           static_cast<long long>(rows), static_cast<long long>(nw), static_cast<long long>(count),
           static_cast<long long>(needed));
    std::int64_t grown = rows;
    while (grown < needed) {
      grown = grown_rows(grown);
      mexPrintf("OK");
    }
    grow_buffer(kie, grown);
    if (!e.ir) {
      mexPrintf("At %lld\n", static_cast<long long>(grown));
      throw mexkit::Error("Kie buffer overflow");
    }
  }
  const std::int64_t m = static_cast<std::int64_t>(mxGetM(kie));
  double* ki = mxGetPr(kie);
  nw_array[0] = static_cast<std::int32_t>(append_taken(e, ind.data, order, ki, ki + m, nw));
}

namespace {

// A list of nw pairs: the caller's (rewritten in place and marked used) or read from a file.
struct List {
  double* ki = nullptr;
  double* ke = nullptr;
  std::int64_t nw = 0;
  bool callers = true;
};

// Reads a list file: int32 count n, then n doubles ki and n doubles ke, native byte order.
void read_list_file(const std::string& path, std::unique_ptr<mexkit::HostBuffer<double>>& store,
                    List& list, const char* command) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f)
    fail_in(mexkit::category::file, "%s: cannot open the list file '%s'", command, path.c_str());
  struct Closer {
    std::FILE* f;
    ~Closer() { std::fclose(f); }
  } closer{f};
  // Only regular files are read: their size is known, so a count they cannot hold is refused
  // before anything is allocated, and no read waits on a pipe or a terminal.
  struct stat info;
  if (fstat(fileno(f), &info) != 0 || !S_ISREG(info.st_mode))
    fail_in(mexkit::category::file, "%s: the list file '%s' cannot be read as a file", command,
            path.c_str());
  const long long size = static_cast<long long>(info.st_size);
  std::int32_t count = 0;
  if (size < static_cast<long long>(sizeof count) || std::fread(&count, sizeof count, 1, f) != 1)
    fail_in(mexkit::category::file,
            "%s: the list file '%s' holds %lld bytes; it starts with a 4-byte count", command,
            path.c_str(), size);
  const long long need = 4 + 16LL * count;
  if (count < 0 || size < need)
    fail_in(mexkit::category::file,
            "%s: the list file '%s' counts %d pairs; its %lld bytes hold %lld", command,
            path.c_str(), count, size, (size - 4) / 16);
  const std::size_t n = static_cast<std::size_t>(count);
  store.reset(new mexkit::HostBuffer<double>(2 * n));
  if (std::fread(store->data(), sizeof(double), 2 * n, f) != 2 * n)
    fail_in(mexkit::category::file, "%s: reading the list file '%s' failed", command, path.c_str());
  list = {store->data(), store->data() + n, count, false};
}

// The list named by the first three arguments of "mind" and "mindsym".
List list_of(const Call& call) {
  const mxArray* a1 = call.prhs[1];
  const mxArray* a2 = call.prhs[2];
  const mxArray* a3 = call.prhs[3];
  List list;
  if (mxIsInt32(a2)) {
    real_doubles(a1, "the Kie buffer (input 2)");
    if (mxGetN(a1) != 2)
      fail("%s: Kie has %lld columns; the buffer has 2 (indices, values)", call.command,
           static_cast<long long>(mxGetN(a1)));
    auto nw = mexkit::int32_data(a2, "NW (input 3)");
    if (nw.size < 1) fail("%s: NW (input 3) is empty", call.command);
    const std::int64_t rows = static_cast<std::int64_t>(mxGetM(a1));
    if (nw[0] < 0 || nw[0] > rows)
      fail("%s: NW is %d; the Kie buffer has %lld rows", call.command, nw[0],
           static_cast<long long>(rows));
    list = {mxGetPr(a1), mxGetPr(a1) + rows, nw[0], true};
    return list;
  }
  auto ki = real_doubles(a1, "ki (input 2)");
  auto ke = real_doubles(a2, "ke (input 3)");
  list = {ki.data, ke.data, ki.size, true};
  if (mxGetM(a3) == 2 || mxGetN(a3) == 2) {
    if (mxGetNumberOfElements(a3) < 2) fail("%s: input 4 has no second value (NW)", call.command);
    const mexkit::View<double> v = mexkit::raw_doubles(a3);
    if (v.size < 2 || !mxIsDouble(a3)) fail("%s: input 4 must be a double array", call.command);
    const std::int64_t nw =
        mexkit::truncate_integer(v[1] + 0.1, "NW (the second value of input 4)");
    if (nw > ki.size) throw mexkit::Error("NW must be <= length(ki)");
    if (nw < 0) fail("%s: NW is %lld; it counts pairs", call.command, static_cast<long long>(nw));
    list.nw = nw;
  }
  if (mxGetM(a1) != mxGetM(a2)) throw mexkit::Error("data and index must have the same size");
  if (ke.size < list.nw)
    fail("%s: ke has %lld values; the list has %lld pairs", call.command,
         static_cast<long long>(ke.size), static_cast<long long>(list.nw));
  if (share_storage(a1, a2))
    fail("%s: ki and ke share their data; the list is rewritten in place, so pass two arrays",
         call.command);
  return list;
}

void assemble_list(const Call& call, bool symmetric) {
  if (call.nrhs < 4) fail("Bad number of inputs.");
  if (call.nlhs > 1) fail("Bad number of outputs.");
  const mxArray* a1 = call.prhs[1];
  const mxArray* a2 = call.prhs[2];
  if (mxIsComplex(a2)) fail("ke must be real");
  if (mxIsSparse(a1)) fail("ki must be full");
  if (mxIsSparse(a2)) fail("ke must be full");
  const std::int64_t order =
      list_order(call.prhs[3], "N (the first value of input 4)", call.command);

  std::unique_ptr<mexkit::HostBuffer<double>> file_store;
  List list;
  if (!mxIsInt32(a2) && mxIsChar(a1))
    read_list_file(mexkit::text_of(a1), file_store, list, call.command);
  else
    list = list_of(call);
  // An order far beyond the pairs would be nearly all empty columns, its column starts alone
  // taking gigabytes.
  if (order > (std::int64_t{1} << 24) && order > list.nw)
    fail("%s: N is %lld; an order above both 2^24 and the %lld pairs of the list is refused",
         call.command, static_cast<long long>(order), static_cast<long long>(list.nw));
  if (list.nw == 0) {
    mexkit::create_sparse(call.plhs, order, order, 0);
    return;
  }

  // Range table: checked whole, and the indices of the pairs it keeps checked, before the list
  // is touched.
  const bool ranged = call.nrhs == 5;
  const mxArray* table = ranged ? call.prhs[4] : nullptr;
  if (ranged) real_doubles(table, "the range table (input 5)");
  const std::int64_t range_count = ranged ? static_cast<std::int64_t>(mxGetM(table)) : 0;
  if (range_count > 0 && mxGetN(table) < 3)
    fail("%s: the range table has %lld columns; it needs start, end and coefficient", call.command,
         static_cast<long long>(mxGetN(table)));
  mexkit::HostBuffer<Range> ranges(static_cast<std::size_t>(range_count));
  if (ranged) {
    const double* t = mxGetPr(table);
    for (std::int64_t k = 0; k < range_count; ++k)
      ranges[k] = {t[k], t[k + range_count], t[k + 2 * range_count]};
    check_ranges(ranges.data(), range_count, list.nw, call.command);
  }
  std::int64_t kept_pairs = 0;
  auto check_span = [&](std::int64_t first, std::int64_t last) {
    check_linear_indices(list.ki, first, last + 1, order, symmetric, call.command);
    kept_pairs += last - first + 1;
  };
  if (ranged)
    for_each_kept_span(ranges.data(), range_count, check_span);
  else
    check_span(0, list.nw - 1);
  if (kept_pairs == 0) {
    mexkit::create_sparse(call.plhs, order, order, 0);
    return;
  }
  mexkit::HostBuffer<mwIndex> counts(static_cast<std::size_t>(order) + 1);

  // From here on the list is rewritten.
  std::int64_t nw = list.nw;
  if (ranged) nw = apply_ranges(ranges.data(), range_count, list.ki, list.ke, nw);
  const std::int64_t kept = sort_and_merge(list.ki, list.ke, nw, order, symmetric, counts.data());
  std::int64_t entries = kept;
  if (symmetric) {
    entries = 0;
    for (std::int64_t c = 0; c < order; ++c) entries += static_cast<std::int64_t>(counts[c]);
  }
  mxArray* k = nullptr;
  mexkit::SparseView result;
  try {
    result = mexkit::create_sparse(&k, order, order, entries);
  } catch (...) {
    if (list.callers) list.ki[0] = -1; // merged but not compressed: no longer a valid list
    throw;
  }
  if (symmetric)
    fill_symmetric(list.ki, list.ke, kept, order, counts.data(), result.jc, result.ir, result.pr);
  else
    fill_columns(list.ki, list.ke, kept, order, counts.data(), result.jc, result.ir, result.pr);
  if (list.callers) list.ki[0] = -1;
  call.plhs[0] = k;
}

} // namespace

void mind(const Call& call) {
  assemble_list(call, false);
}
void mindsym(const Call& call) {
  assemble_list(call, true);
}

} // namespace trivex
