// In-place assembly through velmat's gateway: "asmsparse" with value lists, full and sparse
// element matrices against a dense reference, its skip rules and failures, and the small
// in-place commands "asm_full", "insertval" and "fillvalue".
#include "mexhost/harness.h"
#include "support/module_call.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using mexhost::ArrayPtr;
using mexhost::make_column;
using mexhost::make_double;
using mexhost::make_int32_column;
using mexhost::make_scalar;
using mexhost::make_string;
using mexhost::values;

using test_support::velmat;

// Leaves the registry unarmed in mode 0, whatever earlier tests did with it.
void reset_registry() {
  auto init = make_string("initmissing");
  auto get = make_string("getmissing");
  auto zero = make_scalar(0);
  velmat(0, {init.get(), zero.get(), zero.get()});
  velmat(1, {get.get()});
}

// A sparse matrix storing, column by column, the listed rows (in the given order).
ArrayPtr pattern(mwSize m, const std::vector<std::vector<mwIndex>>& columns) {
  std::vector<mwIndex> jc{0}, ir;
  for (const auto& rows : columns) {
    ir.insert(ir.end(), rows.begin(), rows.end());
    jc.push_back(static_cast<mwIndex>(ir.size()));
  }
  return mexhost::make_sparse(m, static_cast<mwSize>(columns.size()), jc, ir,
                              std::vector<double>(ir.size(), 0.0));
}

// Dense copy of a sparse matrix (duplicate rows in a column summed).
std::vector<double> dense(const mxArray* k) {
  const mwSize m = mxGetM(k), n = mxGetN(k);
  std::vector<double> d(static_cast<std::size_t>(m * n), 0.0);
  const mwIndex* jc = mxGetJc(k);
  for (mwSize c = 0; c < n; ++c)
    for (mwIndex p = jc[c]; p < jc[c + 1]; ++p) d[mxGetIr(k)[p] + c * m] += mxGetPr(k)[p];
  return d;
}

ArrayPtr descriptor(std::int32_t n, std::int32_t packed, std::int32_t lower,
                    const std::vector<std::int32_t>& dof) {
  std::vector<std::int32_t> d{n, packed, lower};
  d.insert(d.end(), dof.begin(), dof.end());
  return make_int32_column(d);
}

// Position map of a packed upper triangle: (j, i) and (i, j) both read value min + max(max+1)/2.
ArrayPtr packed_map(std::int32_t n) {
  std::vector<std::int32_t> map(static_cast<std::size_t>(n * n));
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j < n; ++j) {
      const std::int32_t lo = std::min(i, j), hi = std::max(i, j);
      map[j + i * n] = lo + 1 + hi * (hi + 1) / 2;
    }
  return mexhost::make_int32(n, n, map);
}

ArrayPtr full_map(std::int32_t n) {
  std::vector<std::int32_t> map(static_cast<std::size_t>(n * n));
  for (std::int32_t k = 0; k < n * n; ++k) map[k] = k + 1;
  return mexhost::make_int32(n, n, map);
}

// "asmsparse" of the full n-by-n element matrix e (column-major) with the given dofs into k.
mexhost::CallResult add_full_element(mxArray* k, const std::vector<std::int32_t>& dof,
                                     const std::vector<double>& e) {
  const auto n = static_cast<std::int32_t>(dof.size());
  auto name = make_string("asmsparse");
  auto d = descriptor(n, 0, 0, dof);
  auto v = make_double(n, n, e);
  auto map = full_map(n);
  return velmat(0, {name.get(), k, d.get(), v.get(), map.get()});
}

// The 4-by-4 global pattern of the fixtures: full except entries (0,3) and (3,0).
ArrayPtr global_pattern() {
  return pattern(4, {{0, 1, 2}, {0, 1, 2, 3}, {0, 1, 2, 3}, {1, 2, 3}});
}

// A symmetric 3-by-3 element matrix e(j, i) = 10 * (min + 1) + max + 1, column-major.
std::vector<double> element_full() {
  std::vector<double> e(9);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) e[j + 3 * i] = 10.0 * (std::min(i, j) + 1) + std::max(i, j) + 1;
  return e;
}

struct AssemblyCase {
  const char* name;
  std::vector<std::int32_t> dof;
  bool lower;
  std::vector<double> expected; // dense 4-by-4 result
};

// Expected dense results of adding element_full() with the dofs of each case.
std::vector<AssemblyCase> assembly_cases() {
  // dof {2, 1, -1}: element rows/columns 0, 1 go to global 2, 1; element row 2 is dropped.
  std::vector<double> drop(16, 0.0);
  drop[2 + 4 * 2] = 11, drop[1 + 4 * 2] = 12, drop[2 + 4 * 1] = 12, drop[1 + 4 * 1] = 22;
  std::vector<double> drop_lower = drop;
  drop_lower[1 + 4 * 2] = 0; // global row 1 < column 2
  // Repeated dof {1, 1, 2}: global (1,1) receives e(0,0) + e(1,0) + e(0,1) + e(1,1).
  std::vector<double> repeat(16, 0.0);
  repeat[1 + 4 * 1] = 11 + 12 + 12 + 22;
  repeat[2 + 4 * 1] = 13 + 23, repeat[1 + 4 * 2] = 13 + 23, repeat[2 + 4 * 2] = 33;
  return {{"a dof of -1 drops its row and column", {2, 1, -1}, false, drop},
          {"the lower flag drops pairs above the diagonal", {2, 1, -1}, true, drop_lower},
          {"repeated dofs receive every contribution", {1, 1, 2}, false, repeat}};
}

TEST(Asmsparse, ValueListsFullAndSparseElementsAddTheSameMatrix) {
  reset_registry();
  auto name = make_string("asmsparse");
  const std::vector<double> e = element_full();
  std::vector<double> upper; // packed upper triangle, column by column
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j <= i; ++j) upper.push_back(e[j + 3 * i]);
  auto packed_values = make_column(upper);
  auto full_values = make_double(3, 3, e);
  // The sparse element matrix stores its rows in reverse order within each column.
  auto sparse_values = mexhost::make_sparse(3, 3, {0, 3, 6, 9}, {2, 1, 0, 2, 1, 0, 2, 1, 0},
                                            {e[2], e[1], e[0], e[5], e[4], e[3], e[8], e[7], e[6]});
  auto pmap = packed_map(3), fmap = full_map(3);
  for (const auto& c : assembly_cases()) {
    struct Form {
      const char* form;
      std::int32_t packed;
      const mxArray* values;
      const mxArray* map;
    };
    for (const Form& f : {Form{"packed", 1, packed_values.get(), pmap.get()},
                          Form{"full", 0, full_values.get(), fmap.get()},
                          Form{"sparse", 0, sparse_values.get(), nullptr}}) {
      auto k = global_pattern();
      auto alias = mexhost::share(k.get());
      auto d = descriptor(3, f.packed, c.lower, c.dof);
      std::vector<const mxArray*> in{name.get(), k.get(), d.get(), f.values};
      if (f.map) in.push_back(f.map);
      auto r = velmat(1, in);
      ASSERT_FALSE(r.failed) << c.name << ", " << f.form << ": " << r.error;
      EXPECT_TRUE(r.outputs.empty());
      EXPECT_EQ(dense(k.get()), c.expected) << c.name << ", " << f.form;
      EXPECT_EQ(dense(alias.get()), c.expected) << "the caller's data itself changes";
    }
  }
}

TEST(Asmsparse, FirstStoredRowWinsWhateverTheRowOrder) {
  reset_registry();
  auto name = make_string("asmsparse");
  // Column 0 stores row 1 twice and its rows out of order; column 1 is sorted.
  auto k = pattern(2, {{1, 0, 1}, {0, 1}});
  auto d = descriptor(2, 0, 0, {0, 1});
  auto v = make_double(2, 2, {1, 2, 3, 4});
  auto map = full_map(2);
  auto r = velmat(0, {name.get(), k.get(), d.get(), v.get(), map.get()});
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(values(k.get()), (std::vector<double>{2, 1, 0, 3, 4}));
}

// Neighbouring columns that store the same rows share their positions; every other column is
// searched. Each entry must land on the first stored match of its row, whichever way it was
// found.
TEST(Asmsparse, ColumnsThatRepeatTheirNeighbourLandOnTheFirstMatch) {
  reset_registry();
  const std::vector<std::vector<mwIndex>> columns = {
      {0, 1, 2, 3, 4, 5, 6},    // sorted
      {0, 1, 2, 3, 4, 5, 6},    // repeats column 0
      {6, 5, 4, 3, 2, 1, 0},    // the same rows in another order
      {6, 5, 4, 3, 2, 1, 0},    // repeats column 2
      {0, 1, 2, 3, 4, 6, 5, 5}, // row 5 stored twice
      {0, 1, 2, 3, 4, 6, 5, 5}, // repeats column 4
      {0, 1, 2, 3, 5, 6, 4, 4}, // as long as column 5, other rows at the end
  };
  auto k = pattern(7, columns);
  const std::vector<std::int32_t> dof{0, 1, 2, 3, 4, 5, 6};
  const std::int32_t n = 7;
  std::vector<double> e(static_cast<std::size_t>(n * n));
  for (std::size_t t = 0; t < e.size(); ++t) e[t] = static_cast<double>(t + 1);
  std::vector<double> expected;
  for (std::int32_t c = 0; c < n; ++c) {
    std::vector<double> column(columns[c].size(), 0.0);
    for (std::int32_t j = 0; j < n; ++j) {
      const auto first = std::find(columns[c].begin(), columns[c].end(), dof[j]);
      if (first != columns[c].end()) column[first - columns[c].begin()] += e[j + c * n];
    }
    expected.insert(expected.end(), column.begin(), column.end());
  }
  const auto r = add_full_element(k.get(), dof, e);
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(values(k.get()), expected);
}

TEST(Asmsparse, LargeElementsGiveTheSameSumsAsSmallOnes) {
  reset_registry();
  // n = 150 with dofs 149, 148, ..., 0 into a full pattern whose columns are unsorted in half
  // of the columns: every global entry receives exactly one element entry.
  const std::int32_t n = 150;
  std::vector<std::vector<mwIndex>> columns(n);
  for (mwIndex c = 0; c < n; ++c)
    for (mwIndex r = 0; r < n; ++r) columns[c].push_back(c % 2 ? n - 1 - r : r);
  auto k = pattern(n, columns);
  std::vector<std::int32_t> dof(n);
  for (std::int32_t j = 0; j < n; ++j) dof[j] = n - 1 - j;
  std::vector<double> e(static_cast<std::size_t>(n * n));
  for (std::size_t t = 0; t < e.size(); ++t) e[t] = static_cast<double>(t) + 0.5;
  const auto r = add_full_element(k.get(), dof, e);
  ASSERT_FALSE(r.failed) << r.error;
  const std::vector<double> result = dense(k.get());
  for (std::int32_t i = 0; i < n; ++i)
    for (std::int32_t j = 0; j < n; ++j)
      ASSERT_EQ(result[dof[j] + dof[i] * n], e[j + i * n]) << j << "," << i;
}

TEST(Asmsparse, AddsWithoutTakingHostMemory) {
  reset_registry();
  auto name = make_string("asmsparse");
  auto k = global_pattern();
  auto d = descriptor(3, 1, 0, {0, 1, 2});
  auto v = make_column({1, 2, 3, 4, 5, 6});
  auto map = packed_map(3);
  mexhost::fail_allocation(1); // any allocation during the call would fail it
  auto r = velmat(0, {name.get(), k.get(), d.get(), v.get(), map.get()});
  mexhost::fail_allocation(0);
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(dense(k.get())[1 + 4 * 2], 5.0);
}

TEST(Asmsparse, OutsideThePatternInModeZeroLeavesKAsItWas) {
  reset_registry();
  auto name = make_string("asmsparse");
  auto map = full_map(2);
  // dofs {0, 3}: (3,0) and (0,3) are not stored. The missing (3,0) comes after (0,0) in the
  // loop order, yet nothing is added.
  auto k = global_pattern();
  const std::vector<double> k_before = values(k.get());
  auto d = descriptor(2, 0, 0, {0, 3});
  auto v = make_double(2, 2, {1, 2.5, 3, 4});
  auto r = velmat(0, {name.get(), k.get(), d.get(), v.get(), map.get()});
  EXPECT_TRUE(r.failed);
  EXPECT_FALSE(r.escaped);
  EXPECT_EQ(r.error, "Non-existent matrix item!");
  EXPECT_EQ(r.printed, "2 (3,0) 2.500000");
  EXPECT_EQ(values(k.get()), k_before);

  // Entry (1,1) absent, found last: the three additions before it are not made either.
  auto k4 = pattern(4, {{0, 1}, {0}, {}, {}});
  auto d4 = descriptor(2, 0, 0, {0, 1});
  auto v4 = make_double(2, 2, {1, 2, 3, 4});
  auto map4 = mexhost::make_int32(2, 2, {1, 3, 2, 4});
  const std::vector<double> k4_before = values(k4.get());
  r = velmat(0, {name.get(), k4.get(), d4.get(), v4.get(), map4.get()});
  EXPECT_EQ(r.error, "Non-existent matrix item!");
  EXPECT_EQ(r.printed, "4 (1,1) 4.000000");
  EXPECT_EQ(values(k4.get()), k4_before);

  // Zero values outside the pattern, and pairs above the diagonal under the lower flag, are
  // ignored.
  auto zero_off = make_double(2, 2, {1, 0, 0, 4});
  r = velmat(0, {name.get(), k.get(), d.get(), zero_off.get(), map.get()});
  EXPECT_FALSE(r.failed) << r.error;
  auto lower = descriptor(2, 0, 1, {3, 0}); // global pair (0,3) is above the diagonal
  auto nonzero = make_double(2, 2, {1, 2, 3, 4});
  auto k2 = pattern(4, {{0, 3}, {}, {}, {3}});
  r = velmat(0, {name.get(), k2.get(), lower.get(), nonzero.get(), map.get()});
  EXPECT_FALSE(r.failed) << r.error;
  EXPECT_EQ(values(k2.get()), (std::vector<double>{4, 3, 1}));

  // A sparse element matrix fails on an unstored global pair even where it stores nothing.
  auto k3 = global_pattern();
  auto diagonal = mexhost::make_sparse(2, 2, {0, 1, 2}, {0, 1}, {1, 4});
  const std::vector<double> k3_before = values(k3.get());
  r = velmat(0, {name.get(), k3.get(), d.get(), diagonal.get()});
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.error, "Non-existent matrix item!");
  EXPECT_EQ(r.printed, "");
  EXPECT_EQ(values(k3.get()), k3_before);
}

// Elements of every size the kernel treats apart (kept additions up to 64 dofs, a second lookup
// beyond; a merge per column up to 128 dofs, a scan per row beyond): K holds only its diagonal,
// and the one non-zero off-diagonal value, the last pair in the loop order, has no place. The
// call is refused with K as it was; with the pair's value zero, the diagonal is added.
TEST(Asmsparse, EverySizeFindsItsPositionsBeforeAdding) {
  reset_registry();
  auto name = make_string("asmsparse");
  for (const std::int32_t n : {3, 64, 65, 130}) {
    std::vector<std::vector<mwIndex>> diagonal(static_cast<std::size_t>(n));
    std::vector<std::int32_t> dof(static_cast<std::size_t>(n));
    for (std::int32_t j = 0; j < n; ++j) {
      diagonal[static_cast<std::size_t>(j)] = {static_cast<mwIndex>(j)};
      dof[static_cast<std::size_t>(j)] = j;
    }
    auto k = pattern(static_cast<mwSize>(n), diagonal);
    auto d = descriptor(n, 0, 0, dof);
    auto map = full_map(n);
    std::vector<double> e(static_cast<std::size_t>(n) * n, 0.0);
    for (std::int32_t j = 0; j < n; ++j) e[static_cast<std::size_t>(j) * (n + 1)] = 1;
    e[static_cast<std::size_t>(n - 2) + static_cast<std::size_t>(n - 1) * n] =
        5; // row n-2, column n-1
    auto values_in = make_double(static_cast<mwSize>(n), static_cast<mwSize>(n), e);
    auto r = velmat(0, {name.get(), k.get(), d.get(), values_in.get(), map.get()});
    EXPECT_EQ(r.error, "Non-existent matrix item!") << "n = " << n;
    EXPECT_EQ(values(k.get()), std::vector<double>(static_cast<std::size_t>(n), 0.0))
        << "n = " << n;

    e[static_cast<std::size_t>(n - 2) + static_cast<std::size_t>(n - 1) * n] = 0;
    auto zeros_off = make_double(static_cast<mwSize>(n), static_cast<mwSize>(n), e);
    r = velmat(0, {name.get(), k.get(), d.get(), zeros_off.get(), map.get()});
    EXPECT_FALSE(r.failed) << "n = " << n << ": " << r.error;
    EXPECT_EQ(values(k.get()), std::vector<double>(static_cast<std::size_t>(n), 1.0))
        << "n = " << n;
  }
}

struct FailureCase {
  const char* name;
  std::vector<const mxArray*> inputs; // after the command name
  const char* error;                  // exact text, or a prefix when `prefix` is set
  const char* printed;
  bool prefix;
};

TEST(Asmsparse, RejectsWhatItCannotAssemble) {
  reset_registry();
  auto name = make_string("asmsparse");
  auto k = global_pattern();
  auto full_k = make_double(4, 4);
  auto d3p = descriptor(3, 1, 0, {0, 1, 2});
  auto d3 = descriptor(3, 0, 0, {0, 1, 2});
  auto d2 = descriptor(2, 0, 0, {0, 1});
  auto d_short = make_int32_column({3, 1, 0, 0, 1});
  auto d_tiny = make_int32_column({1, 0});
  auto d_bad_dof = descriptor(2, 0, 0, {0, 4});
  auto wide_k = pattern(2, {{0}, {1}, {0, 1}, {1}}); // 2 rows, 4 columns
  auto d_beyond_rows = descriptor(2, 0, 0, {0, 3});
  auto d_neg_dof = descriptor(2, 0, 0, {-2, 1});
  auto d1p = descriptor(1, 1, 0, {0});
  auto six = make_column({1, 2, 3, 4, 5, 6});
  auto nine = make_double(3, 3);
  auto five = make_column({1, 2, 3, 4, 5});
  auto four = make_double(2, 2, {1, 2, 3, 4});
  auto int_four = mexhost::make_int32(2, 2, {1, 2, 3, 4});
  auto sparse1 = mexhost::make_sparse(1, 1, {0, 1}, {0}, {2});
  auto sparse_column = mexhost::make_sparse(4, 1, {0, 1}, {0}, {2}); // 4 values, one column
  auto map2 = full_map(2);
  auto map3 = packed_map(3);
  auto map_short = make_int32_column({1, 2, 3});
  auto map_zero = mexhost::make_int32(2, 2, {1, 0, 3, 4});
  auto map_high = mexhost::make_int32(2, 2, {1, 2, 3, 5});

  const std::vector<FailureCase> cases = {
      {"three inputs", {k.get(), d2.get()}, "At least 4 args required!", "", false},
      {"nine values for a triangle of 3",
       {k.get(), d3p.get(), nine.get(), map3.get()},
       "Number of values does not match triangle!",
       "9 3 1",
       false},
      {"five values for a full 2-by-2",
       {k.get(), d2.get(), five.get(), map2.get()},
       "Number of values does not match full matrix!",
       "5 2 0",
       false},
      {"int32 values",
       {k.get(), d2.get(), int_four.get(), map2.get()},
       "4th arg must be a sparse or double matrix!",
       "",
       false},
      {"packed sparse element",
       {k.get(), d1p.get(), sparse1.get()},
       "Symmetric sparse storage of element matrix not supported!",
       "",
       false},
      {"K not sparse",
       {full_k.get(), d2.get(), four.get(), map2.get()},
       "asmsparse: input 2 (K) must be a real sparse double matrix; it is double",
       "",
       false},
      {"descriptor without the flags",
       {k.get(), d_tiny.get(), four.get(), map2.get()},
       "asmsparse: the assembly descriptor has 2 entries",
       "",
       true},
      {"descriptor shorter than n+3",
       {k.get(), d_short.get(), six.get(), map3.get()},
       "asmsparse: the assembly descriptor has 5 entries; an element of 3 rows needs 6",
       "",
       false},
      {"dof beyond the columns of K",
       {k.get(), d_bad_dof.get(), four.get(), map2.get()},
       "dof 1 of the element is 4; it must be -1 or a row and a column of K (0 .. 3; K is 4 by 4)",
       "",
       false},
      {"dof beyond the rows of a wide K",
       {wide_k.get(), d_beyond_rows.get(), four.get(), map2.get()},
       "dof 1 of the element is 3; it must be -1 or a row and a column of K (0 .. 1; K is 2 by 4)",
       "",
       false},
      {"dof below -1",
       {k.get(), d_neg_dof.get(), four.get(), map2.get()},
       "dof 0 of the element is -2",
       "",
       true},
      {"value list without a map",
       {k.get(), d2.get(), four.get()},
       "asmsparse: input 5 (the position map) is required",
       "",
       true},
      {"map shorter than n*n",
       {k.get(), d2.get(), four.get(), map_short.get()},
       "the position map has 3 entries; an element of 2 rows needs 4",
       "",
       false},
      {"map entry 0",
       {k.get(), d2.get(), four.get(), map_zero.get()},
       "position map entry (2,1) is 0; it must lie in 1 .. 4",
       "",
       true},
      {"map entry beyond the values",
       {k.get(), d2.get(), four.get(), map_high.get()},
       "position map entry (2,2) is 5",
       "",
       true},
      {"sparse element with fewer columns than n",
       {k.get(), d2.get(), sparse_column.get()},
       "asmsparse: the sparse element matrix has 1 columns; n is 2",
       "",
       false},
  };
  const std::vector<double> before = values(k.get());
  for (const auto& c : cases) {
    std::vector<const mxArray*> in{name.get()};
    in.insert(in.end(), c.inputs.begin(), c.inputs.end());
    auto r = velmat(0, in);
    EXPECT_TRUE(r.failed) << c.name;
    EXPECT_FALSE(r.escaped) << c.name;
    const std::string got = c.prefix ? r.error.substr(0, std::string(c.error).size()) : r.error;
    EXPECT_EQ(got, c.error) << c.name;
    EXPECT_EQ(r.printed, c.printed) << c.name;
    EXPECT_EQ(values(k.get()), before) << c.name << ": nothing was added";
  }
}

TEST(AsmFull, AddsAtPositionsAndSkipsMinusOne) {
  auto name = make_string("asm_full");
  auto target = make_double(2, 2, {1, 1, 1, 1});
  auto alias = mexhost::share(target.get());
  auto positions = make_int32_column({3, -1, 0, 3});
  auto v = make_column({10, 20, 30, 40});
  auto r = velmat(0, {name.get(), target.get(), positions.get(), v.get()});
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(values(alias.get()), (std::vector<double>{31, 1, 1, 51}));

  auto outside = make_int32_column({0, 4});
  auto negative = make_int32_column({-2});
  auto few_values = make_column({1});
  for (auto* bad : {outside.get(), negative.get()}) {
    r = velmat(0, {name.get(), target.get(), bad, v.get()});
    EXPECT_TRUE(r.failed);
    EXPECT_FALSE(r.escaped);
    EXPECT_NE(r.error.find("asm_full: position"), std::string::npos) << r.error;
  }
  r = velmat(0, {name.get(), target.get(), positions.get(), few_values.get()});
  EXPECT_EQ(r.error, "asm_full: 4 positions but only 1 values");
  EXPECT_EQ(values(target.get()), (std::vector<double>{31, 1, 1, 51})) << "nothing written";
}

TEST(Insertval, CopiesARunAndChecksBothEnds) {
  auto name = make_string("insertval");
  auto result = make_column({0, 0, 0, 0});
  auto source = make_column({1, 2, 3});
  auto at = [&](double a, double b, double len) {
    auto pa = make_scalar(a), pb = make_scalar(b), pl = make_scalar(len);
    return velmat(0, {name.get(), result.get(), pa.get(), source.get(), pb.get(), pl.get()});
  };
  auto r = at(2.9, 1, 2); // offsets are truncated: result(2..3) = source(1..2)
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(values(result.get()), (std::vector<double>{0, 0, 2, 3}));

  struct Case {
    double a, b, len;
    const char* error;
  };
  const std::vector<Case> cases = {
      {2, 0, 3, "insert(): result vector too small!"},
      {0, 1, 3, "insert(): source vector too small!"},
      {-1, 0, 1, "insertval: offsets and count must not be negative; got -1, 0 and 1"},
      {0, -1, 1, "insertval: offsets and count must not be negative; got 0, -1 and 1"},
      {0, 0, -2, "insertval: offsets and count must not be negative; got 0, 0 and -2"},
  };
  for (const auto& c : cases) {
    r = at(c.a, c.b, c.len);
    EXPECT_TRUE(r.failed);
    EXPECT_FALSE(r.escaped);
    EXPECT_EQ(r.error, c.error);
  }
  EXPECT_EQ(values(result.get()), (std::vector<double>{0, 0, 2, 3}));
  r = at(1, 0, 3); // a + len equals the result's element count
  EXPECT_FALSE(r.failed) << r.error;
  EXPECT_EQ(values(result.get()), (std::vector<double>{0, 1, 2, 3}));
}

TEST(Insertval, WritesInPlaceVisibleToSharedVariablesAndLeavesThemOnRefusal) {
  auto name = make_string("insertval");
  auto result = make_column({0, 0, 0, 0});
  auto alias = mexhost::share(result.get());
  auto source = make_column({1, 2, 3});
  auto one = make_scalar(1), zero = make_scalar(0), two = make_scalar(2), four = make_scalar(4);
  auto r = velmat(0, {name.get(), result.get(), one.get(), source.get(), zero.get(), two.get()});
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(values(alias.get()), (std::vector<double>{0, 1, 2, 0}));
  r = velmat(0, {name.get(), result.get(), one.get(), source.get(), zero.get(), four.get()});
  EXPECT_EQ(r.error, "insert(): result vector too small!");
  EXPECT_EQ(values(alias.get()), (std::vector<double>{0, 1, 2, 0}));
}

TEST(Fillvalue, SetsEveryStoredValueIncludingSpareSlots) {
  auto name = make_string("fillvalue");
  auto seven = make_scalar(7);
  auto k = mexhost::make_sparse(3, 3, {0, 1, 1, 2}, {0, 2}, {1, 2}, 5);
  auto r = velmat(0, {name.get(), k.get(), seven.get()});
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(std::vector<double>(mxGetPr(k.get()), mxGetPr(k.get()) + 5),
            std::vector<double>(5, 7.0));

  // A complex target is refused: the host may hand the module a converted copy, so that the
  // write would change nothing of the caller's.
  auto z = mexhost::make_complex(1, 2, {1, 2}, {3, 4});
  r = velmat(0, {name.get(), z.get(), seven.get()});
  EXPECT_EQ(r.error, "fillvalue: the target must be a real double array; it is complex double");
  EXPECT_EQ(values(z.get()), (std::vector<double>{1, 2}));

  auto i32 = mexhost::make_int32(1, 2, {1, 2});
  auto logical = mexhost::make_numeric(2, 2, mxLOGICAL_CLASS);
  for (const mxArray* bad : std::vector<const mxArray*>{i32.get(), logical.get()}) {
    r = velmat(0, {name.get(), bad, seven.get()});
    EXPECT_EQ(r.error, "Unsupported input type!");
    EXPECT_FALSE(r.escaped);
  }
}

} // namespace
