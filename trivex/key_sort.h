// In-place sort of whole-number keys with values carried along: most-significant-digit radix
// passes of up to 11 bits that permute the keys within their own array (American flag sort), and
// insertion sort for short runs. No memory beyond a few digit tables on the stack; the order
// among equal keys is unspecified.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>

namespace trivex {

// Keys are whole numbers from 0 to 2^63 - 1: the linear indices of a sparse list (doubles) or
// packed positions (unsigned integers).
inline std::uint64_t key_bits(double k) {
  return static_cast<std::uint64_t>(static_cast<std::int64_t>(k));
}
inline std::uint64_t key_bits(std::uint64_t k) {
  return k;
}

namespace detail {

constexpr int digit_bits = 11;
constexpr std::size_t digits = std::size_t(1) << digit_bits;
constexpr std::size_t short_run = 32;

template <class Key, class Carry>
void insertion_sort(Key* key, std::size_t lo, std::size_t hi, Carry& carry) {
  for (std::size_t i = lo + 1; i < hi; ++i)
    for (std::size_t j = i; j > lo && key[j] < key[j - 1]; --j) {
      std::swap(key[j], key[j - 1]);
      carry.swap(j, j - 1);
    }
}

// Sorts key[lo, hi) whose keys agree above their lowest `width` bits. A pass splits on the
// next digit, of fewer bits for short ranges so that its tables stay small beside the keys.
template <class Key, class Carry>
void radix_sort(Key* key, std::size_t lo, std::size_t hi, int width, Carry& carry) {
  int bits = 1;
  while (bits < digit_bits && (std::size_t(1) << bits) < hi - lo) ++bits;
  if (bits > width) bits = width;
  const int shift = width - bits;
  const std::size_t count = std::size_t(1) << bits;
  const std::uint64_t mask = count - 1;
  std::size_t start[digits + 1];
  for (std::size_t d = 0; d <= count; ++d) start[d] = 0;
  for (std::size_t i = lo; i < hi; ++i) ++start[((key_bits(key[i]) >> shift) & mask) + 1];
  start[0] = lo;
  for (std::size_t d = 0; d < count; ++d) start[d + 1] += start[d];
  std::size_t head[digits];
  for (std::size_t d = 0; d < count; ++d) head[d] = start[d];
  // Each swap puts the key at `i` into the next free place of its digit's run.
  for (std::size_t d = 0; d < count; ++d) {
    while (head[d] < start[d + 1]) {
      const std::size_t i = head[d];
      const std::size_t e = (key_bits(key[i]) >> shift) & mask;
      if (e == d) {
        ++head[d];
        continue;
      }
      const std::size_t j = head[e]++;
      std::swap(key[i], key[j]);
      carry.swap(i, j);
    }
  }
  if (shift == 0) return;
  for (std::size_t d = 0; d < count; ++d) {
    const std::size_t size = start[d + 1] - start[d];
    if (size > short_run)
      radix_sort(key, start[d], start[d + 1], shift, carry);
    else if (size > 1)
      insertion_sort(key, start[d], start[d + 1], carry);
  }
}

} // namespace detail

// Sorts key[0, n) ascending; carry.swap(i, j) exchanges whatever travels with keys i and j.
// `largest` bounds every key.
template <class Key, class Carry>
void sort_keys(Key* key, std::size_t n, std::uint64_t largest, Carry& carry) {
  if (n <= detail::short_run) {
    detail::insertion_sort(key, 0, n, carry);
    return;
  }
  int width = 0;
  while (width < 64 && (largest >> width) != 0) ++width;
  if (width == 0) return; // every key is 0
  detail::radix_sort(key, 0, n, width, carry);
}

// Carries one array of doubles.
struct CarryValues {
  double* values;
  void swap(std::size_t i, std::size_t j) const { std::swap(values[i], values[j]); }
};

// Carries the real and imaginary parts of complex values.
struct CarryComplex {
  double* re;
  double* im;
  void swap(std::size_t i, std::size_t j) const {
    std::swap(re[i], re[j]);
    std::swap(im[i], im[j]);
  }
};

} // namespace trivex
