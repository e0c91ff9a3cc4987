// The in-place key sort: every size around its thresholds, clustered and spread keys with many
// repeats; the carried values must travel with their keys.
#include "trivex/key_sort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace {

// The keys run from 1 to span, so a span of 1 makes them all equal and 2^40 makes repeats rare.
// Each value starts as its key's position and is unique, so a value that lost its key shows up
// when the pairs are compared.
TEST(KeySort, SortsKeysAndCarriesTheirValues) {
  std::mt19937_64 random(3);
  for (std::size_t n : {0, 1, 2, 31, 32, 33, 257, 5000, 300000}) {
    for (std::uint64_t span : {std::uint64_t{1}, std::uint64_t{40}, std::uint64_t{1} << 40}) {
      std::vector<double> key(n), value(n);
      std::vector<std::pair<double, double>> expected(n);
      for (std::size_t k = 0; k < n; ++k) {
        key[k] = static_cast<double>(1 + random() % span);
        value[k] = static_cast<double>(k);
        expected[k] = {key[k], value[k]};
      }
      trivex::CarryValues carry{value.data()};
      trivex::sort_keys(key.data(), n, carry);
      std::vector<std::pair<double, double>> got(n);
      for (std::size_t k = 0; k < n; ++k) got[k] = {key[k], value[k]};
      EXPECT_TRUE(std::is_sorted(key.begin(), key.end())) << n << " " << span;
      // Sorting both lists as pairs orders equal keys by value. The test thus accepts the values
      // of equal keys in whatever order the sort leaves them.
      std::sort(expected.begin(), expected.end());
      std::sort(got.begin(), got.end());
      EXPECT_EQ(got, expected) << n << " " << span;
    }
  }
}

// Both parts are computed from the key, so each can be checked after the sort without a saved
// copy. Drawing 20000 keys from 977 values gives about 20 repeats per key.
TEST(KeySort, CarriesBothPartsOfComplexValues) {
  std::mt19937_64 random(5);
  const std::size_t n = 20000;
  std::vector<std::uint64_t> key(n);
  std::vector<double> re(n), im(n);
  for (std::size_t k = 0; k < n; ++k) {
    key[k] = random() % 977;
    re[k] = static_cast<double>(key[k]);
    im[k] = -static_cast<double>(key[k]);
  }
  trivex::CarryComplex carry{re.data(), im.data()};
  trivex::sort_keys(key.data(), n, carry);
  EXPECT_TRUE(std::is_sorted(key.begin(), key.end()));
  for (std::size_t k = 0; k < n; ++k) {
    EXPECT_EQ(re[k], static_cast<double>(key[k]));
    EXPECT_EQ(im[k], -static_cast<double>(key[k]));
  }
}

} // namespace
