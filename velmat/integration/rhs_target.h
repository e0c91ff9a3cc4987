// Where the right-hand-side additions of one element go: straight into the right-hand-side
// column of the DOF values, or into a log that is replayed later, in element order, so that
// elements formed on several threads add into each row in the order one thread would.
#pragma once

#include <cstdint>

namespace velmat {
namespace integration {

// The additions of one element in the order they were made (rows of the right-hand-side
// column and values); `count` goes on counting past `capacity` so that an overflow shows.
struct RhsLog {
  std::int32_t* rows = nullptr;
  double* values = nullptr;
  std::int64_t capacity = 0;
  std::int64_t count = 0;
  bool overflowed() const { return count > capacity; }
};

class RhsTarget {
public:
  RhsTarget() = default;
  RhsTarget(double* column) : column_(column) {} // implicit: a plain column is a target
  explicit RhsTarget(RhsLog* log) : log_(log) {}
  explicit operator bool() const { return column_ || log_; }
  // rhs(row) += value. Out of line, so that the product a caller passes is rounded before the
  // addition whichever target it goes to.
  void add(std::int32_t row, double value) const;

private:
  double* column_ = nullptr;
  RhsLog* log_ = nullptr;
};

// Adds the logged values into `column`, in the order they were logged.
void replay(const RhsLog& log, double* column);

} // namespace integration
} // namespace velmat
