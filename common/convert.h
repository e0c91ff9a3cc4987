// Reading host arrays into plain views, with the checks every handler needs: class, element
// count, truncation of doubles used as counts or offsets, and spans inside an array; and the
// outputs handed back as writable views. Sparse matrices have their pair in common/sparse.h.
#pragma once

#include "common/host.h"

#include <cstdint>

namespace mexkit {

template <class T> struct View {
  T* data;
  std::int64_t size;
  T& operator[](std::int64_t k) const { return data[k]; }
};

// A double used as a count, offset or mode, truncated toward zero. Non-finite values and values
// beyond the 64-bit range are rejected, naming `what`.
std::int64_t truncate_integer(double value, const char* what);

// First element of a numeric array as a double; an empty or non-numeric array is rejected.
double first_double(const mxArray* a, const char* what);
std::int64_t first_integer(const mxArray* a, const char* what);

// True when 0 <= offset, 0 <= length and offset + length <= count: the one test of a span.
constexpr bool span_inside(std::int64_t offset, std::int64_t length, std::int64_t count) {
  return offset >= 0 && length >= 0 && offset <= count && length <= count - offset;
}

// Fails unless span_inside(offset, length, count).
void check_span(std::int64_t offset, std::int64_t length, std::int64_t count, const char* what);

// Fails unless the whole number `value` lies in 0 .. 2^31 - 1: sizes and strides that are
// compared with the 32-bit numbers of int32 arrays.
std::int64_t check_int32_size(std::int64_t value, const char* what);

// Full (non-sparse) double array, real part.
View<double> double_data(const mxArray* a, const char* what);
// The data of any numeric array read as doubles, as the host hands it out: the view covers
// only the whole doubles that fit in the array's storage.
View<double> raw_doubles(const mxArray* a);
// The data of a full array read as values of type T: the view covers the whole T values that
// fit in its storage (element count times element size).
template <class T> View<T> storage_as(const mxArray* a) {
  const std::int64_t bytes = static_cast<std::int64_t>(mxGetNumberOfElements(a)) *
                             static_cast<std::int64_t>(mxGetElementSize(a));
  return {static_cast<T*>(mxGetData(a)), bytes / static_cast<std::int64_t>(sizeof(T))};
}
// int32 array.
View<std::int32_t> int32_data(const mxArray* a, const char* what);
// The data of a full numeric (or logical) array of any class read as int32, as the host hands
// it out: the view covers the whole 32-bit values its storage holds. Sparse and non-numeric
// arrays are rejected.
View<const std::int32_t> int32_storage(const mxArray* a, const char* what);
// The values of a double array as stored: the capacity (nzmax) of a sparse one, every element
// of a full one.
View<double> stored_doubles(const mxArray* a, const char* what);

// Field `name` of element 1 of the structure `s`, or null when `s` is not a structure or has no
// such field.
const mxArray* find_field(const mxArray* s, const char* name);
// find_field, failing "<what> has no field "<name>"" when the field is absent.
const mxArray* struct_field(const mxArray* s, const char* name, const char* what);

// Creates a real m-by-n double matrix holding `values` (column-major; m*n entries).
mxArray* create_matrix(std::int64_t m, std::int64_t n, const double* values);
mxArray* create_scalar(double value);
// Creates a zero-filled real m-by-n double matrix into *slot and returns a view of its values,
// for the caller to write.
View<double> create_output(mxArray** slot, std::int64_t m, std::int64_t n);

} // namespace mexkit
