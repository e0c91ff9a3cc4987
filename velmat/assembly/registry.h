// The missing-entry registry: contributions that find no place in a sparse pattern, kept across
// calls in persistent host memory while the registry holds the module locked.
#pragma once

#include "common/host.h"

#include <cstdint>

namespace velmat {
namespace registry {

// 0: a missing position is an error; 1: "asmsparse" returns the entries of each call;
// 2: entries accumulate until "getmissing"; other values record entries that nothing returns.
std::int64_t mode();

// Number of entries recorded and not yet taken.
std::int64_t count();

// Appends one entry (0-based global row and column, value), doubling the storage when full;
// returns the new capacity when it grew, 0 otherwise.
std::int64_t record(std::int32_t row, std::int32_t column, double value);

// Largest starting capacity "initmissing" accepts (12 bytes per entry: 192 MB).
constexpr std::int64_t max_starting_capacity = std::int64_t(1) << 24;

// "initmissing": discards any earlier registry and starts an empty one.
void arm(std::int64_t mode, std::int64_t capacity);

// The recorded entries as a 3-by-count matrix (row, column, value per column; 0-by-0 when
// empty); the count returns to 0 and the storage stays.
mxArray* take_entries();

// "getmissing": the entries in mode 2 (otherwise 0-by-0), then the storage is freed and the
// module unlocked. The mode keeps its value.
mxArray* release();

} // namespace registry
} // namespace velmat
