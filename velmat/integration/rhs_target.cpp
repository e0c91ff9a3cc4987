// Right-hand-side targets: direct additions and the replay of a log.
#include "velmat/integration/rhs_target.h"

namespace velmat {
namespace integration {

void RhsTarget::add(std::int32_t row, double value) const {
  if (column_) {
    column_[row] += value;
    return;
  }
  if (!log_) return;
  if (log_->count < log_->capacity) {
    log_->rows[log_->count] = row;
    log_->values[log_->count] = value;
  }
  ++log_->count;
}

void replay(const RhsLog& log, double* column) {
  for (std::int64_t k = 0; k < log.count; ++k) column[log.rows[k]] += log.values[k];
}

} // namespace integration
} // namespace velmat
