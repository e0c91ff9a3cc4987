// Integer views shared by the assembly and graph handlers.
#include "velmat/gateway/assembly_inputs.h"

#include "common/error.h"

#include <limits>

namespace velmat {

// Screens integer inputs and sizes for other handlers. raw_int32 views the array's storage as it
// stands and converts no values, while the two checks fail with a message naming the argument.
mexkit::View<const std::int32_t> raw_int32(const mxArray* a, const char* what) {
  if (mxIsSparse(a) || !(mxIsNumeric(a) || mxIsLogical(a)))
    mexkit::fail("%s must be a full numeric array of 32-bit integers", what);
  return mexkit::storage_as<const std::int32_t>(a);
}

std::int64_t check_size(std::int64_t value, const char* what) {
  if (value < 0 || value > std::numeric_limits<std::int32_t>::max())
    mexkit::fail("%s must lie in 0 .. 2147483647; got %lld", what, static_cast<long long>(value));
  return value;
}

void check_result_order(std::int64_t size, std::int64_t entries, const char* what,
                        const char* array) {
  const std::int64_t floor = std::int64_t(1) << 24;
  // Both limits must be exceeded: with the floor at 16777216, size 20000000 passes with 30000000
  // entries and fails with 1000.
  if (size > floor && size > entries)
    mexkit::fail("%s is %lld, more than the %lld entries of %s and than %lld: the result would be "
                 "almost all empty columns",
                 what, static_cast<long long>(size), static_cast<long long>(entries), array,
                 static_cast<long long>(floor));
}

} // namespace velmat
