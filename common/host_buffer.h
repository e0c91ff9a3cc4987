// Work memory taken from the host for the length of a call, released on every exit path.
#pragma once

#include "common/host.h"

#include <cstddef>
#include <cstdint>
#include <new>

namespace mexkit {

// Asks a HostBuffer for memory that its user writes before reading, so that the host need not
// clear it first.
struct Uninitialized {};
constexpr Uninitialized uninitialized{};

template <class T> class HostBuffer {
public:
  explicit HostBuffer(std::size_t count) : data_(nullptr), size_(count) {
    check(count);
    data_ = static_cast<T*>(mxCalloc(count ? count : 1, sizeof(T)));
    if (!data_) throw std::bad_alloc();
  }
  HostBuffer(std::size_t count, Uninitialized) : data_(nullptr), size_(count) {
    check(count);
    data_ = static_cast<T*>(mxMalloc((count ? count : 1) * sizeof(T)));
    if (!data_) throw std::bad_alloc();
  }
  ~HostBuffer() { mxFree(data_); }
  HostBuffer(const HostBuffer&) = delete;
  HostBuffer& operator=(const HostBuffer&) = delete;

  T* data() const { return data_; }
  std::size_t size() const { return size_; }
  T& operator[](std::size_t k) const { return data_[k]; }
  // Hands the block over (for installing into an array); the buffer no longer frees it.
  T* release() {
    T* p = data_;
    data_ = nullptr;
    return p;
  }

private:
  // A byte count that does not fit is refused here: some hosts multiply without checking and
  // would hand out a block smaller than asked for.
  static void check(std::size_t count) {
    if (count > static_cast<std::size_t>(PTRDIFF_MAX) / sizeof(T)) throw std::bad_alloc();
  }

  T* data_;
  std::size_t size_;
};

} // namespace mexkit
