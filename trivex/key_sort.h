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

// Ranges beyond the caches split on 10 bits (few write streams); ranges that fit in them on up to
// 11 bits (fewer passes).
constexpr int wide_digit_bits = 10;
constexpr int cached_digit_bits = 11;
constexpr std::size_t cached_range = std::size_t(1) << 17;
constexpr std::size_t digits = std::size_t(1) << cached_digit_bits;
constexpr std::size_t short_run = 32;

template <class Key, class Carry>
void insertion_sort(Key* key, std::size_t lo, std::size_t hi, Carry& carry) {
  for (std::size_t i = lo + 1; i < hi; ++i)
    for (std::size_t j = i; j > lo && key[j] < key[j - 1]; --j) {
      std::swap(key[j], key[j - 1]);
      carry.swap(j, j - 1);
    }
}

// Sorts key[lo, hi). Each pass splits the range between the smallest and the largest key on
// its leading digit, of fewer bits for short ranges so that the tables stay small beside the
// keys; clustered keys thus take few passes.
template <class Key, class Carry>
void radix_sort(Key* key, std::size_t lo, std::size_t hi, Carry& carry) {
  std::uint64_t smallest = key_bits(key[lo]), largest = smallest;
  for (std::size_t i = lo + 1; i < hi; ++i) {
    const std::uint64_t k = key_bits(key[i]);
    smallest = k < smallest ? k : smallest;
    largest = k > largest ? k : largest;
  }
  const std::uint64_t span = largest - smallest;
  if (span == 0) return;
  int width = 0;
  while (width < 64 && (span >> width) != 0) ++width;
  const int most = hi - lo > cached_range ? wide_digit_bits : cached_digit_bits;
  int bits = 1;
  while (bits < most && (std::size_t(1) << bits) < hi - lo) ++bits;
  if (bits > width) bits = width;
  const int shift = width - bits;
  const std::size_t count = std::size_t(1) << bits;
  std::size_t start[digits + 1];
  for (std::size_t d = 0; d <= count; ++d) start[d] = 0;
  for (std::size_t i = lo; i < hi; ++i) ++start[((key_bits(key[i]) - smallest) >> shift) + 1];
  start[0] = lo;
  for (std::size_t d = 0; d < count; ++d) start[d + 1] += start[d];
  std::size_t head[digits];
  for (std::size_t d = 0; d < count; ++d) head[d] = start[d];
  // The key at `i` is taken in hand and carried along its cycle: each step drops it at the next
  // free place of its digit's run and picks up the key found there, until one belongs at `i`.
  for (std::size_t d = 0; d < count; ++d) {
    while (head[d] < start[d + 1]) {
      const std::size_t i = head[d];
      Key k = key[i];
      std::size_t e = (key_bits(k) - smallest) >> shift;
      if (e == d) {
        ++head[d];
        continue;
      }
      auto held = carry.take(i);
      do {
        const std::size_t j = head[e]++;
        std::swap(k, key[j]);
        carry.exchange(held, j);
        e = (key_bits(k) - smallest) >> shift;
      } while (e != d);
      key[i] = k;
      carry.put(i, held);
      ++head[d];
    }
  }
  if (shift == 0) return;
  for (std::size_t d = 0; d < count; ++d) {
    const std::size_t size = start[d + 1] - start[d];
    if (size > short_run)
      radix_sort(key, start[d], start[d + 1], carry);
    else if (size > 1)
      insertion_sort(key, start[d], start[d + 1], carry);
  }
}

} // namespace detail

// Sorts key[0, n) ascending, moving whatever travels with the keys through `carry`: swap(i, j),
// take(i), exchange(held, j) and put(i, held), as CarryValues below.
template <class Key, class Carry> void sort_keys(Key* key, std::size_t n, Carry& carry) {
  if (n <= detail::short_run)
    detail::insertion_sort(key, 0, n, carry);
  else
    detail::radix_sort(key, 0, n, carry);
}

// Carries one array of doubles.
struct CarryValues {
  double* values;
  void swap(std::size_t i, std::size_t j) const { std::swap(values[i], values[j]); }
  double take(std::size_t i) const { return values[i]; }
  void exchange(double& held, std::size_t j) const { std::swap(held, values[j]); }
  void put(std::size_t i, double held) const { values[i] = held; }
};

// Carries the real and imaginary parts of complex values.
struct CarryComplex {
  double* re;
  double* im;
  struct Held {
    double re, im;
  };
  void swap(std::size_t i, std::size_t j) const {
    std::swap(re[i], re[j]);
    std::swap(im[i], im[j]);
  }
  Held take(std::size_t i) const { return {re[i], im[i]}; }
  void exchange(Held& held, std::size_t j) const {
    std::swap(held.re, re[j]);
    std::swap(held.im, im[j]);
  }
  void put(std::size_t i, const Held& held) const {
    re[i] = held.re;
    im[i] = held.im;
  }
};

} // namespace trivex
