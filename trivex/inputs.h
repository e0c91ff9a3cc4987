// Argument checks shared by trivex's handlers: real double arrays, shared storage, the order N
// of a list's matrix.
#pragma once

#include "common/convert.h"
#include "common/host.h"

#include <cstdint>

namespace trivex {

// Values of a full real double array; any other array is refused, naming `what`.
mexkit::View<double> real_doubles(const mxArray* a, const char* what);

// Whether the data of two arrays overlap (a command that writes one while reading the other
// must refuse them or copy first).
bool share_storage(const mxArray* a, const mxArray* b);

// The order N of a list's matrix, the first value of `a` (named `what`) + 0.1 truncated, so that
// an order computed in floating point just below a whole number is that number: from 0 to the
// largest order whose linear indices are exact in doubles.
std::int64_t list_order(const mxArray* a, const char* what, const char* command);

} // namespace trivex
