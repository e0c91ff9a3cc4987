// The one home of the missing-entry registry's module-level state. The storage is host memory
// made persistent; the registry holds a single mexLock from the moment it owns storage (or is
// armed) until it is released, so the module cannot be unloaded while the state matters and can
// always be unloaded after "getmissing".
#include "velmat/assembly/registry.h"

#include "common/convert.h"
#include "common/host_buffer.h"

#include <algorithm>
#include <cstddef>

namespace velmat {
namespace registry {
namespace {

struct State {
  std::int64_t mode = 0;
  std::int64_t capacity = 0;
  std::int64_t count = 0;
  std::int32_t* indices = nullptr; // row and column of entry k at 2k and 2k+1
  double* values = nullptr;
  bool locked = false;
};

State state; // zero when the module is loaded

// Capacity taken when an entry arrives and the storage holds nothing (a starting capacity below
// 1, or a recording after "getmissing"): doubling 0 would stay 0.
constexpr std::int64_t restart_capacity = 16;

void hold_lock() {
  if (!state.locked) mexLock();
  state.locked = true;
}

void drop_lock() {
  if (state.locked) mexUnlock();
  state.locked = false;
}

void free_storage() {
  mxFree(state.indices);
  mxFree(state.values);
  state.indices = nullptr;
  state.values = nullptr;
  state.capacity = 0;
  state.count = 0;
}

// Replaces the storage by zero-filled persistent arrays of `capacity` entries holding the first
// `keep` recorded entries. Nothing changes if an allocation fails.
void reallocate(std::int64_t capacity, std::int64_t keep) {
  std::int32_t* indices = nullptr;
  double* values = nullptr;
  if (capacity > 0) {
    const std::size_t n = static_cast<std::size_t>(capacity);
    mexkit::HostBuffer<std::int32_t> new_indices(2 * n);
    mexkit::HostBuffer<double> new_values(n);
    std::copy_n(state.indices, 2 * keep, new_indices.data());
    std::copy_n(state.values, keep, new_values.data());
    indices = new_indices.release();
    values = new_values.release();
    mexMakeMemoryPersistent(indices);
    mexMakeMemoryPersistent(values);
  }
  free_storage();
  state.indices = indices;
  state.values = values;
  state.capacity = capacity > 0 ? capacity : 0;
  state.count = keep;
}

mxArray* entries_matrix() {
  mxArray* out;
  if (state.count < 1) {
    mexkit::create_output(&out, 0, 0);
    return out;
  }
  double* p = mexkit::create_output(&out, 3, state.count).data;
  for (std::int64_t k = 0; k < state.count; ++k) {
    p[3 * k] = state.indices[2 * k];
    p[3 * k + 1] = state.indices[2 * k + 1];
    p[3 * k + 2] = state.values[k];
  }
  return out;
}

} // namespace

std::int64_t mode() {
  return state.mode;
}

std::int64_t count() {
  return state.count;
}

std::int64_t record(std::int32_t row, std::int32_t column, double value) {
  std::int64_t grown = 0;
  if (state.count >= state.capacity) {
    grown = state.capacity > 0 ? 2 * state.capacity : restart_capacity;
    reallocate(grown, state.count);
    hold_lock();
  }
  state.indices[2 * state.count] = row;
  state.indices[2 * state.count + 1] = column;
  state.values[state.count] = value;
  ++state.count;
  return grown;
}

void arm(std::int64_t mode, std::int64_t capacity) {
  reallocate(capacity, 0);
  state.mode = mode;
  hold_lock();
}

mxArray* take_entries() {
  mxArray* out = entries_matrix();
  state.count = 0;
  return out;
}

mxArray* release() {
  mxArray* out = nullptr;
  if (state.mode == 2)
    out = entries_matrix();
  else
    mexkit::create_output(&out, 0, 0);
  free_storage();
  drop_lock();
  return out;
}

} // namespace registry
} // namespace velmat
