// Reading host arrays into plain views, with the checks every handler needs: class, element
// count, truncation of doubles used as counts or offsets, and spans inside an array.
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

// Fails unless 0 <= offset, 0 <= length and offset + length <= count.
void check_span(std::int64_t offset, std::int64_t length, std::int64_t count, const char* what);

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

// Creates a real m-by-n double matrix holding `values` (column-major; m*n entries).
mxArray* create_matrix(std::int64_t m, std::int64_t n, const double* values);
mxArray* create_scalar(double value);

} // namespace mexkit
