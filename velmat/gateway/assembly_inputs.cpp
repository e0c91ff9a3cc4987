// Integer views shared by the assembly and graph handlers.
#include "velmat/gateway/assembly_inputs.h"

#include "common/error.h"

#include <limits>

namespace velmat {

mexkit::View<const std::int32_t> raw_int32(const mxArray* a, const char* what) {
  if (mxIsSparse(a) || !(mxIsNumeric(a) || mxIsLogical(a)))
    mexkit::fail("%s must be a full numeric array of 32-bit integers", what);
  const std::int64_t bytes = static_cast<std::int64_t>(mxGetNumberOfElements(a)) *
                             static_cast<std::int64_t>(mxGetElementSize(a));
  return {static_cast<const std::int32_t*>(mxGetData(a)),
          bytes / static_cast<std::int64_t>(sizeof(std::int32_t))};
}

std::int64_t check_size(std::int64_t value, const char* what) {
  if (value < 0 || value > std::numeric_limits<std::int32_t>::max())
    mexkit::fail("%s must lie in 0 .. 2147483647; got %lld", what, static_cast<long long>(value));
  return value;
}

} // namespace velmat
