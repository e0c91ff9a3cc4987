// Conversion helpers; the only place where doubles become counts and spans are checked.
#include "common/convert.h"

#include "common/error.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace mexkit {

// Turns host arrays into checked numbers, views and new matrices for the command handlers. Scalars
// pass through first_double and then truncate_integer, so a bad value fails with the caller's own
// wording. The views point into the host array's storage without copying, so they are valid only
// while that array lives.
std::int64_t truncate_integer(double value, const char* what) {
  // The limit sits just below 2^63, about 9.223e18, because casting a double outside the 64-bit
  // range is undefined; NaN is stopped by the finite test.
  if (!std::isfinite(value) || std::fabs(value) >= 9.2e18)
    fail("%s must be a finite whole number; got %g", what, value);
  return static_cast<std::int64_t>(value); // conversion truncates toward zero
}

double first_double(const mxArray* a, const char* what) {
  if (!(mxIsNumeric(a) || mxIsLogical(a) || mxIsChar(a)) || mxIsEmpty(a))
    fail("%s must be a non-empty numeric array", what);
  return mxGetScalar(a);
}

std::int64_t first_integer(const mxArray* a, const char* what) {
  return truncate_integer(first_double(a, what), what);
}

void check_span(std::int64_t offset, std::int64_t length, std::int64_t count, const char* what) {
  // With offset 8, length 5 and count 10, the length exceeds the 2 entries left, and the message
  // names entries 8 to 12.
  if (!span_inside(offset, length, count))
    fail("%s: entries %lld to %lld are outside an array of %lld entries", what,
         static_cast<long long>(offset), static_cast<long long>(offset + length - 1),
         static_cast<long long>(count));
}

std::int64_t check_int32_size(std::int64_t value, const char* what) {
  if (value < 0 || value > std::numeric_limits<std::int32_t>::max())
    fail("%s must lie in 0 .. 2147483647; got %lld", what, static_cast<long long>(value));
  return value;
}

View<double> double_data(const mxArray* a, const char* what) {
  if (!mxIsDouble(a) || mxIsSparse(a)) fail("%s must be a full double array", what);
  return {mxGetPr(a), static_cast<std::int64_t>(mxGetNumberOfElements(a))};
}

// A sparse array yields its nzmax slots, which may exceed the nonzeros in use. A class without
// numbers or text gives an empty view instead of an error, so callers must check the size.
View<double> raw_doubles(const mxArray* a) {
  if (mxIsSparse(a)) return {mxGetPr(a), static_cast<std::int64_t>(mxGetNzmax(a))};
  if (!(mxIsNumeric(a) || mxIsLogical(a) || mxIsChar(a))) return {nullptr, 0};
  return storage_as<double>(a);
}

View<std::int32_t> int32_data(const mxArray* a, const char* what) {
  if (!mxIsInt32(a)) fail("%s must be int32", what);
  return {static_cast<std::int32_t*>(mxGetData(a)),
          static_cast<std::int64_t>(mxGetNumberOfElements(a))};
}

// The class is not converted: the bits are reinterpreted, so a double array of 3 elements gives 6
// values.
View<const std::int32_t> int32_storage(const mxArray* a, const char* what) {
  if (mxIsSparse(a) || !(mxIsNumeric(a) || mxIsLogical(a)))
    fail("%s must be a full numeric array of 32-bit integers", what);
  return storage_as<const std::int32_t>(a);
}

View<double> stored_doubles(const mxArray* a, const char* what) {
  if (!mxIsDouble(a)) fail("%s must be a double array", what);
  if (mxIsSparse(a)) return {mxGetPr(a), static_cast<std::int64_t>(mxGetNzmax(a))};
  return {mxGetPr(a), static_cast<std::int64_t>(mxGetNumberOfElements(a))};
}

// A null s is accepted, so the result of one lookup can feed the next without a check between
// them.
const mxArray* find_field(const mxArray* s, const char* name) {
  return s && mxIsStruct(s) && !mxIsEmpty(s) ? mxGetField(s, 0, name) : nullptr;
}

const mxArray* struct_field(const mxArray* s, const char* name, const char* what) {
  const mxArray* f = find_field(s, name);
  if (!f) fail("%s has no field \"%s\"", what, name);
  return f;
}

mxArray* create_matrix(std::int64_t m, std::int64_t n, const double* values) {
  mxArray* a = mxCreateDoubleMatrix(static_cast<mwSize>(m), static_cast<mwSize>(n), mxREAL);
  // Null values leave the matrix zero-filled, and an empty matrix skips the copy.
  if (values && m * n > 0)
    std::memcpy(mxGetPr(a), values, static_cast<std::size_t>(m * n) * sizeof(double));
  return a;
}

mxArray* create_scalar(double value) {
  return create_matrix(1, 1, &value);
}

View<double> create_output(mxArray** slot, std::int64_t m, std::int64_t n) {
  *slot = mxCreateDoubleMatrix(static_cast<mwSize>(m), static_cast<mwSize>(n), mxREAL);
  return {mxGetPr(*slot), m * n};
}

} // namespace mexkit
