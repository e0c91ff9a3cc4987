// Handlers that add into the caller's arrays in place ("asmsparse", "asm_full", "insertval",
// "fillvalue") and manage the missing-entry registry ("initmissing", "getmissing"). Every index
// that would address an array is checked before the kernels run.
#include "velmat/gateway/assembly_commands.h"

#include "common/convert.h"
#include "common/error.h"
#include "common/sparse.h"
#include "velmat/assembly/asm_element.h"
#include "velmat/assembly/registry.h"
#include "velmat/gateway/registry_sink.h"

#include <algorithm>

namespace velmat {
namespace {

using mexkit::Call;
using mexkit::fail;

std::int64_t element_count(const mxArray* a) {
  return static_cast<std::int64_t>(mxGetM(a)) * static_cast<std::int64_t>(mxGetN(a));
}

} // namespace

// asmsparse(K, descriptor, values [, map]): adds one element matrix into the values of K.
void asmsparse(const Call& call) {
  if (call.nrhs < 4) throw mexkit::Error("At least 4 args required!");
  const mexkit::SparseView k = mexkit::sparse_data(call.prhs[1], "asmsparse: input 2 (K)");
  auto descriptor =
      mexkit::int32_storage(call.prhs[2], "asmsparse: input 3 (the assembly descriptor)");
  if (descriptor.size < 3)
    fail("asmsparse: the assembly descriptor has %lld entries; it needs n, the packed flag, "
         "the lower flag and n dofs",
         static_cast<long long>(descriptor.size));
  const std::int32_t n = descriptor[0];
  const std::int32_t packed = descriptor[1];
  const bool lower = descriptor[2] != 0;
  if (n < 0) fail("asmsparse: the element size n (descriptor entry 1) is %d", n);
  if (descriptor.size < 3 + static_cast<std::int64_t>(n))
    fail("asmsparse: the assembly descriptor has %lld entries; an element of %d rows needs %lld",
         static_cast<long long>(descriptor.size), n, 3 + static_cast<long long>(n));

  const mxArray* element = call.prhs[3];
  const std::int64_t m = element_count(element);
  const std::int64_t nn = static_cast<std::int64_t>(n);
  if (packed != 0 && m != nn * (nn + 1) / 2) {
    mexPrintf("%lld %d %d", static_cast<long long>(m), n, packed);
    throw mexkit::Error("Number of values does not match triangle!");
  }
  if (packed == 0 && m != nn * nn) {
    mexPrintf("%lld %d %d", static_cast<long long>(m), n, 0);
    throw mexkit::Error("Number of values does not match full matrix!");
  }
  const bool sparse_element = mxIsSparse(element);
  if (!sparse_element && !mxIsDouble(element))
    throw mexkit::Error("4th arg must be a sparse or double matrix!");
  if (sparse_element && packed != 0)
    throw mexkit::Error("Symmetric sparse storage of element matrix not supported!");
  if (sparse_element && !mxIsDouble(element))
    fail("asmsparse: input 4 is a sparse matrix of class %s; it must be double",
         mxGetClassName(element));

  const std::int32_t* dof = descriptor.data + 3;
  check_dof_list(dof, n, k.columns);
  const std::int32_t* map = nullptr;
  mexkit::SparseView e{}; // a value list when the element is full: only pr
  if (sparse_element) {
    e = mexkit::sparse_data(element, "asmsparse: input 4");
    if (e.columns < nn)
      fail("asmsparse: the sparse element matrix has %lld columns; n is %d",
           static_cast<long long>(e.columns), n);
  } else {
    e.pr = mexkit::double_data(element, "asmsparse: input 4").data;
    if (call.nrhs < 5)
      fail("asmsparse: input 5 (the position map) is required when the element values are not "
           "sparse");
    auto map_view = mexkit::int32_storage(call.prhs[4], "asmsparse: input 5 (the position map)");
    check_position_map(map_view.data, map_view.size, n, lower, dof, m);
    map = map_view.data;
  }

  asm_element(k.ir, k.jc, k.pr, n, packed != 0, lower, dof, map, e.ir, e.jc, e.pr, registry_sink());
  if (registry::mode() == 1) call.plhs[0] = registry::take_entries();
}

// initmissing(mode, capacity): arms the registry.
void initmissing(const Call& call) {
  const std::int64_t mode = mexkit::first_integer(call.input(2, "mode"), "initmissing: the mode");
  const std::int64_t capacity =
      mexkit::first_integer(call.input(3, "starting capacity"), "initmissing: the capacity");
  // The storage grows by doubling as entries arrive, so a large start only reserves memory that
  // may never be used; one beyond the limit is refused before anything is allocated.
  if (capacity > registry::max_starting_capacity)
    fail("initmissing: a starting capacity of %lld entries is more than the registry sets aside "
         "at once (at most %lld); it grows as entries arrive",
         static_cast<long long>(capacity), static_cast<long long>(registry::max_starting_capacity));
  mexPrintf("missing: mode: %lld, alloc: %lld\n", static_cast<long long>(mode),
            static_cast<long long>(capacity));
  registry::arm(mode, capacity);
}

// getmissing(): the entries of a mode-2 registry; releases the registry.
void getmissing(const Call& call) {
  mexPrintf("miss: %lld\n", static_cast<long long>(registry::count()));
  call.plhs[0] = registry::release();
}

// fillvalue(target, value): every stored value of the target becomes `value`, in place.
void fillvalue(const Call& call) {
  const mxArray* target = call.input(2, "target");
  if (!mxIsDouble(target)) throw mexkit::Error("Unsupported input type!");
  const double value = mexkit::first_double(call.input(3, "value"), "fillvalue: the value");
  auto stored = mexkit::stored_doubles(target, "fillvalue: the target");
  std::fill_n(stored.data, stored.size, value);
}

// asm_full(target, positions, values): target(positions(k)) += values(k), in place.
void asm_full(const Call& call) {
  auto target = mexkit::stored_doubles(call.input(2, "target"), "asm_full: the target");
  auto positions = mexkit::int32_storage(call.input(3, "positions"), "asm_full: the positions");
  auto values = mexkit::double_data(call.input(4, "values"), "asm_full: the values");
  if (values.size < positions.size)
    fail("asm_full: %lld positions but only %lld values", static_cast<long long>(positions.size),
         static_cast<long long>(values.size));
  for (std::int64_t k = 0; k < positions.size; ++k)
    if (positions[k] != -1 && (positions[k] < 0 || positions[k] >= target.size))
      fail("asm_full: position %lld is %d; it must be -1 or lie in 0 .. %lld",
           static_cast<long long>(k + 1), positions[k], static_cast<long long>(target.size - 1));
  for (std::int64_t k = 0; k < positions.size; ++k)
    if (positions[k] != -1) target[positions[k]] += values[k];
}

// insertval(result, a, source, b, len): result(a + t) = source(b + t), t = 0 .. len-1, in place.
void insertval(const Call& call) {
  auto result = mexkit::double_data(call.input(2, "result vector"), "insertval: the result");
  const std::int64_t a =
      mexkit::first_integer(call.input(3, "result offset"), "insertval: the result offset");
  auto source = mexkit::double_data(call.input(4, "source vector"), "insertval: the source");
  const std::int64_t b =
      mexkit::first_integer(call.input(5, "source offset"), "insertval: the source offset");
  const std::int64_t len = mexkit::first_integer(call.input(6, "count"), "insertval: the count");
  if (a < 0 || b < 0 || len < 0)
    fail("insertval: offsets and count must not be negative; got %lld, %lld and %lld",
         static_cast<long long>(a), static_cast<long long>(b), static_cast<long long>(len));
  if (result.size - a < len) throw mexkit::Error("insert(): result vector too small!");
  if (source.size - b < len) throw mexkit::Error("insert(): source vector too small!");
  // Ascending copy, element by element: a result that shares the source's data sees the
  // values already copied.
  for (std::int64_t t = 0; t < len; ++t) result[a + t] = source[b + t];
}

} // namespace velmat
