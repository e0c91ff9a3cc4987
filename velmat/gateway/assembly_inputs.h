// Reading the integer arrays of the assembly and graph commands: any numeric array is read as
// 32-bit integers, and the view covers only the whole 32-bit values its storage holds.
#pragma once

#include "common/convert.h"
#include "common/host.h"

#include <cstdint>

namespace velmat {

// Data of a full numeric (or logical) array read as int32; sparse and non-numeric arrays are
// rejected, naming `what`.
mexkit::View<const std::int32_t> raw_int32(const mxArray* a, const char* what);

// Fails unless the whole number `value` (named `what`) lies in 0 .. 2^31 - 1: the sizes and
// strides that are compared with 32-bit node and DOF numbers.
std::int64_t check_size(std::int64_t value, const char* what);

// Fails when `size`, the order of a square result (named `what`), exceeds both a floor of 2^24
// and `entries`, the number of values in `array`, the input whose numbers index the result:
// such a result would be nearly all empty columns, and its column starts alone would take
// gigabytes.
void check_result_order(std::int64_t size, std::int64_t entries, const char* what,
                        const char* array);

} // namespace velmat
