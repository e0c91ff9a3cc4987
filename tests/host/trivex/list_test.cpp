// "insertinkie", "mind" and "mindsym" through the host layer: the entries taken, buffer growth,
// sorting and merging against a dense reference, range tables, list files, the in-place effects
// on the caller's list, and refusals that leave every in-place argument as it was.
#include "tests/host/trivex/trivex_fixture.h"

#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <unistd.h>

namespace {

using mexhost::make_column;
using mexhost::make_double;
using mexhost::make_int32_column;
using mexhost::make_scalar;
using mexhost::make_string;
using mexhost::values;
using trivex_test::ArrayPtr;
using trivex_test::dense;
using trivex_test::run;
using trivex_test::stored;
using trivex_test::trivex;

// The two arrays that insertinkie updates in place: the list of pairs and its int32 counter. The
// struct owns both, so a test can pass it to several calls and read the results from it
// afterwards.
struct Buffer {
  ArrayPtr kie, nw;
};

// An M-by-2 buffer holding `pairs` (index, value) in its first rows, and its counter.
Buffer buffer(mwSize rows, const std::vector<std::pair<double, double>>& pairs) {
  // Storage is column-major: the index of pair k is at k and its value at k + rows. With 6 rows,
  // pair 0 fills offsets 0 and 6. There must be no more pairs than rows; the unused rows stay 0.
  std::vector<double> v(static_cast<std::size_t>(2 * rows), 0.0);
  for (std::size_t k = 0; k < pairs.size(); ++k) {
    v[k] = pairs[k].first;
    v[k + static_cast<std::size_t>(rows)] = pairs[k].second;
  }
  return {make_double(rows, 2, v), make_int32_column({static_cast<std::int32_t>(pairs.size())})};
}

// Asks for no outputs, so what the call does is read back from b and from the returned error and
// printed text. The entries of ind count from 0, and a negative one leaves out that row and column
// of the element.
mexhost::CallResult insert(const mxArray* ke, const std::vector<std::int32_t>& ind, const Buffer& b,
                           double n) {
  auto name = make_string("insertinkie");
  auto i = make_int32_column(ind);
  auto order = make_scalar(n);
  return trivex(0, {name.get(), ke, i.get(), b.kie.get(), b.nw.get(), order.get()});
}

TEST(Insertinkie, TakesEntriesWithBothIndicesAndANonZeroValue) {
  // Full and sparse forms of one matrix; the zero at (1, 0) and row/column 1 (ind -1) are left
  // out, and the rest is appended column by column.
  const std::vector<double> ke = {1, 0, 5, 2, 3, 6, 4, 7, 8};
  // A linear index is row + 1 + column * N with both from 0. Element entry (0, 0) goes to row 2,
  // column 2 of the order-4 matrix, hence 3 + 2 * 4 = 11; entry (2, 0) goes to row 0, column 2,
  // hence 9.
  const std::vector<double> expected_ki = {3 + 2 * 4, 1 + 2 * 4, 3, 1};
  const std::vector<double> expected_ke = {1, 5, 4, 8};
  auto full = make_double(3, 3, ke);
  auto sparse = trivex_test::sparse_of(3, 3, ke);
  for (const mxArray* element : {full.get(), sparse.get()}) {
    // One pair is already in the buffer, so the four new ones start at its second row and the
    // counter goes from 1 to 5. The buffer has 6 rows, which puts the values at offset 6 onwards.
    Buffer b = buffer(6, {{7, 9}});
    auto r = insert(element, {2, -1, 0}, b, 4);
    ASSERT_FALSE(r.failed) << r.error;
    EXPECT_EQ(mexhost::int32_values(b.nw.get()), std::vector<std::int32_t>{5});
    const auto v = values(b.kie.get());
    EXPECT_EQ(
        std::vector<double>(v.begin(), v.begin() + 5),
        (std::vector<double>{7, expected_ki[0], expected_ki[1], expected_ki[2], expected_ki[3]}));
    EXPECT_EQ(
        std::vector<double>(v.begin() + 6, v.begin() + 11),
        (std::vector<double>{9, expected_ke[0], expected_ke[1], expected_ke[2], expected_ke[3]}));
  }
  // The example of a 2-by-2 element: only (0, 0) is taken.
  Buffer b = buffer(2, {});
  // The second variable shares the buffer's data. Reading the result through it shows that the
  // call wrote into the existing storage instead of giving b a private copy.
  auto shared = mexhost::share(b.kie.get());
  auto two = make_double(2, 2, {1, 3, 2, 4});
  ASSERT_FALSE(insert(two.get(), {0, -1}, b, 5).failed);
  EXPECT_EQ(values(shared.get()), (std::vector<double>{1, 0, 1, 0})); // seen by every sharer
}

TEST(Insertinkie, ReadsTheOrderAsMindDoes) {
  // An order computed in floating point just below 4 is 4 for "mind", so the element's indices
  // must be those of a 4-by-4 matrix too: (2, 1) and (1, 2), from 0, are 7 and 10.
  for (double n : {4.0, 4 - 1e-12, 3.95}) {
    // The element holds 5 at (1, 0) and 6 at (0, 1). With ind {1, 2} they go to 3 + 1 * 4 = 7 and
    // 2 + 2 * 4 = 10. Cutting 3.95 down to 3 would give 6 and 8 instead.
    Buffer b = buffer(4, {});
    auto two = make_double(2, 2, {0, 5, 6, 0});
    auto r = insert(two.get(), {1, 2}, b, n);
    ASSERT_FALSE(r.failed) << r.error;
    EXPECT_EQ(values(b.kie.get()), (std::vector<double>{7, 10, 0, 0, 5, 6, 0, 0})) << n;
  }
}

// The only row is taken, so the buffer grows from 1 to 11 rows before the new pair is appended.
// Growth changes where the second column starts: the old value 4 must move from offset 1 to offset
// 11, and the new value 2 lands at 12.
TEST(Insertinkie, GrowsAFullBufferForASparseElement) {
  Buffer b = buffer(1, {{3, 4}});
  auto ke = trivex_test::sparse_of(1, 1, {2});
  auto r = insert(ke.get(), {0}, b, 1);
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(r.printed, "OK");
  ASSERT_EQ(mxGetM(b.kie.get()), 11);
  EXPECT_EQ(mexhost::int32_values(b.nw.get()), std::vector<std::int32_t>{2});
  const auto v = values(b.kie.get());
  EXPECT_EQ((std::vector<double>{v[0], v[1], v[11], v[12]}), (std::vector<double>{3, 1, 4, 2}));
}

// A full element grows the buffer as a sparse one does, but this call still fails and leaves the
// counter at 1. The larger buffer stays with the caller and the old pair is already in its new
// layout, so repeating the same call succeeds.
TEST(Insertinkie, AFullElementThatDoesNotFitGrowsTheBufferAndFailsWithNothingWritten) {
  Buffer b = buffer(1, {{3, 4}});
  auto ke = make_double(1, 1, {2});
  auto r = insert(ke.get(), {0}, b, 1);
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(r.error, "Kie buffer overflow");
  EXPECT_EQ(r.printed, "OKAt 11\n");
  EXPECT_EQ(mexhost::int32_values(b.nw.get()), std::vector<std::int32_t>{1});
  ASSERT_EQ(mxGetM(b.kie.get()), 11);
  EXPECT_EQ(values(b.kie.get())[0], 3);
  EXPECT_EQ(values(b.kie.get())[11], 4);
  // The caller calls again and the element fits.
  ASSERT_FALSE(insert(ke.get(), {0}, b, 1).failed);
  EXPECT_EQ(mexhost::int32_values(b.nw.get()), std::vector<std::int32_t>{2});
}

// Makes the first allocation fail, then the second, and so on until a call gets through. After
// each failed call the buffer must still have one row with its old pair, and the counter must
// still be 1.
TEST(Insertinkie, AFailedAllocationKeepsTheBufferAsItWas) {
  auto ke = trivex_test::sparse_of(1, 1, {2});
  // These inputs are made once, ahead of the loop, and the call does not go through insert(). That
  // helper builds its own arrays, which could use up the allocation meant to fail inside the
  // command.
  auto name = make_string("insertinkie");
  auto ind = make_int32_column({0});
  auto order = make_scalar(1);
  bool growth_failed = false;
  for (long k = 1;; ++k) {
    // Each round needs a new, full buffer, so that the call has to grow it again.
    Buffer b = buffer(1, {{3, 4}});
    mexhost::fail_allocation(k);
    auto r = trivex(0, {name.get(), ke.get(), ind.get(), b.kie.get(), b.nw.get(), order.get()});
    if (!r.failed) break;
    EXPECT_FALSE(r.escaped);
    growth_failed |= r.error == "Realloc failure.";
    EXPECT_EQ(mxGetM(b.kie.get()), 1);
    EXPECT_EQ(values(b.kie.get()), (std::vector<double>{3, 4}));
    EXPECT_EQ(mexhost::int32_values(b.nw.get()), std::vector<std::int32_t>{1});
  }
  // Turns the forced failure off, so that it cannot reach the tests that follow.
  mexhost::fail_allocation(0);
  // Shows that the loop reached the growth itself; without this, failures in earlier allocations
  // alone would satisfy the test.
  EXPECT_TRUE(growth_failed);
}

// Each case breaks one rule and keeps the other arguments valid, so the message shows which check
// refused it. Failures must come back as ordinary errors, with r.escaped false.
TEST(Insertinkie, RefusalsLeaveTheBufferAndCounterUnchanged) {
  struct Case {
    const char* what;
    ArrayPtr ke;
    std::vector<std::int32_t> ind;
    mwSize rows, columns;
    std::int32_t nw;
    double n;
    const char* error; // the message, or its start
  };
  auto square = [] { return make_double(2, 2, {1, 2, 3, 4}); };
  std::vector<Case> cases;
  cases.push_back({"not square", make_double(2, 3), {0, 1}, 4, 2, 0, 3, "Matrix must be square."});
  // Messages number the entries of ind from 1, while the entries themselves count from 0. With N =
  // 3 the largest one allowed is 2, so {0, 3} is refused at entry 2.
  cases.push_back({"short ind", square(), {0}, 4, 2, 0, 3, "insertinkie: ind has 1 entries"});
  cases.push_back(
      {"DOF beyond N-1", square(), {0, 3}, 4, 2, 0, 3, "insertinkie: ind entry 2 is 3"});
  cases.push_back(
      {"three columns", square(), {0, 1}, 4, 3, 0, 3, "insertinkie: Kie has 3 columns"});
  cases.push_back({"count above rows", square(), {0, 1}, 4, 2, 5, 3, "insertinkie: NW is 5"});
  cases.push_back({"negative count", square(), {0, 1}, 4, 2, -1, 3, "insertinkie: NW is -1"});
  cases.push_back({"complex",
                   mexhost::make_complex(2, 2, {1, 2, 3, 4}, {1, 1, 1, 1}),
                   {0, 1},
                   4,
                   2,
                   0,
                   3,
                   "insertinkie: ke must be a real"});
  cases.push_back({"int32 element",
                   mexhost::make_int32(2, 2, {1, 2, 3, 4}),
                   {0, 1},
                   4,
                   2,
                   0,
                   3,
                   "insertinkie: ke must be a real"});
  for (const Case& c : cases) {
    // The buffer is filled with 7 so that a stray write of an index, a value or a zero would show
    // in the comparison.
    std::vector<double> initial(static_cast<std::size_t>(c.rows * c.columns), 7.0);
    auto kie = make_double(c.rows, c.columns, initial);
    auto nw = make_int32_column({c.nw});
    auto name = make_string("insertinkie");
    auto ind = make_int32_column(c.ind);
    auto order = make_scalar(c.n);
    auto r = trivex(0, {name.get(), c.ke.get(), ind.get(), kie.get(), nw.get(), order.get()});
    EXPECT_TRUE(r.failed) << c.what;
    EXPECT_FALSE(r.escaped) << c.what;
    // A search that may match only at position 0 is a prefix test. The cases can therefore leave
    // out the tail of a long message.
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.what << ": " << r.error;
    EXPECT_EQ(values(kie.get()), initial) << c.what;
    EXPECT_EQ(mexhost::int32_values(nw.get()), std::vector<std::int32_t>{c.nw}) << c.what;
  }
  // Counts of inputs and outputs, and an element that is the buffer itself.
  Buffer b = buffer(2, {});
  // The 2-by-2 buffer is itself a square real matrix, so it passes as an element by shape and
  // type. Only the shared storage is left to refuse: appending to the buffer would change the
  // element while it is being read.
  auto name = make_string("insertinkie");
  auto ind = make_int32_column({0, 1});
  auto order = make_scalar(3);
  auto r = trivex(0, {name.get(), b.kie.get(), ind.get(), b.kie.get(), b.nw.get()});
  EXPECT_EQ(r.error, "Not enough inputs.");
  r = trivex(1, {name.get(), b.kie.get(), ind.get(), b.kie.get(), b.nw.get(), order.get()});
  EXPECT_EQ(r.error, "No output is required.");
  r = trivex(0, {name.get(), b.kie.get(), ind.get(), b.kie.get(), b.nw.get(), order.get()});
  EXPECT_EQ(r.error, "insertinkie: ke and Kie share their data");
  EXPECT_EQ(values(b.kie.get()), std::vector<double>(4, 0.0));
}

// Dense N-by-N sum of the triplets (ki, ke), mirrored when `mirror` is set.
std::vector<double> reference(const std::vector<double>& ki, const std::vector<double>& ke,
                              std::int64_t n, std::int64_t count, bool mirror) {
  std::vector<double> out(static_cast<std::size_t>(n * n));
  for (std::int64_t k = 0; k < count; ++k) {
    // Splits the linear index into row and column from 0. For N = 2, index 3 gives q = 2, row 0,
    // column 1, and the mirrored copy goes to offset 1. Diagonal entries are not mirrored, since
    // that would count them twice.
    const std::int64_t q = static_cast<std::int64_t>(ki[k]) - 1, r = q % n, c = q / n;
    out[static_cast<std::size_t>(q)] += ke[k];
    if (mirror && r != c) out[static_cast<std::size_t>(c + r * n)] += ke[k];
  }
  return out;
}

// Compared with the number of stored entries, this shows that positions whose sum cancels to
// exactly 0 are not kept in the sparse result.
std::int64_t non_zeros(const std::vector<double>& v) {
  std::int64_t k = 0;
  for (double x : v) k += x != 0;
  return k;
}

// Index 4 occurs twice with values 1 and 3, so entry (2, 2) becomes 4, while index 1 gives 2 at
// (1, 1).
TEST(Mind, SmallListsSumRepeatsAndDropExactZeros) {
  auto ki = make_column({4, 1, 4}), ke = make_column({1, 2, 3}), n = make_scalar(2);
  auto r = run("mind", {ki.get(), ke.get(), n.get()});
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(dense(r.out(0)), (std::vector<double>{2, 0, 0, 4}));
  // The caller's list comes back merged (row + 0.1, sums) and marked used.
  EXPECT_EQ(values(ki.get()), (std::vector<double>{-1, 1.1, 4}));
  // Sorting gives the values 2, 1, 3 for the indices 1, 4, 4, and merging turns the first two
  // slots into 2 and 4. The third slot lies past the merged entries and keeps what the sort left
  // there. In ki, 1.1 is row 1 counted from 0, and the -1 takes the place of the first row.
  EXPECT_EQ(values(ke.get()), (std::vector<double>{2, 4, 3}));

  // Two values of one index that cancel must leave no stored entry, not a stored zero.
  auto zero_ki = make_column({1, 1}), zero_ke = make_column({1, -1});
  r = run("mind", {zero_ki.get(), zero_ke.get(), n.get()});
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(stored(r.out(0)), 0);

  // Index 3 is row 1, column 2 of a 2-by-2 matrix. mindsym takes the upper triangle and mirrors
  // it, so the value 2 appears on both sides of the diagonal.
  auto sym_ki = make_column({1, 3, 4}), sym_ke = make_column({1, 2, 3});
  r = run("mindsym", {sym_ki.get(), sym_ke.get(), n.get()});
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(dense(r.out(0)), (std::vector<double>{1, 2, 2, 3}));
}

// A 23-by-23 matrix has 529 positions, so long lists repeat many of them. The values are whole
// numbers from -2 to 2, which keeps the sums exact in floating point and lets the results be
// compared with == whatever the order of adding.
TEST(Mind, RandomListsEqualTheDenseSumInEveryListForm) {
  std::mt19937 random(11);
  const std::int64_t n = 23;
  for (bool symmetric : {false, true}) {
    for (int trial = 0; trial < 6; ++trial) {
      const std::int64_t count = 1 + static_cast<std::int64_t>(random() % 3000);
      std::vector<double> ki(static_cast<std::size_t>(count)), ke(ki.size());
      for (std::size_t k = 0; k < ki.size(); ++k) {
        std::int64_t r = random() % n, c = random() % n;
        // mindsym refuses entries below the diagonal, so the row and column are swapped where
        // needed to keep the row at or above it.
        if (symmetric && r > c) std::swap(r, c);
        ki[k] = static_cast<double>(r + 1 + c * n);
        ke[k] = static_cast<double>(static_cast<int>(random() % 5) - 2); // sums cancel often
      }
      const auto expected = reference(ki, ke, n, count, symmetric);
      const char* command = symmetric ? "mindsym" : "mind";
      auto order = make_scalar(static_cast<double>(n));
      // Plain vectors.
      auto vi = make_column(ki), ve = make_column(ke);
      auto r = run(command, {vi.get(), ve.get(), order.get()});
      ASSERT_FALSE(r.failed) << r.error;
      EXPECT_EQ(dense(r.out(0)), expected) << command << " vectors " << trial;
      EXPECT_EQ(stored(r.out(0)), non_zeros(expected));
      // The buffer, with rows beyond the counter that would not pass the checks.
      std::vector<std::pair<double, double>> pairs;
      for (std::size_t k = 0; k < ki.size(); ++k) pairs.push_back({ki[k], ke[k]});
      Buffer b = buffer(static_cast<mwSize>(count + 5), pairs);
      // An index of 1e9 is far beyond N^2 = 529 and would be refused if it were read. The call
      // must neither check nor change rows past the counter, and the later look at row count
      // confirms that the first of them is untouched.
      for (int k = 0; k < 5; ++k) mxGetPr(b.kie.get())[count + k] = 1e9;
      r = run(command, {b.kie.get(), b.nw.get(), order.get()});
      ASSERT_FALSE(r.failed) << r.error;
      EXPECT_EQ(dense(r.out(0)), expected) << command << " buffer " << trial;
      EXPECT_EQ(mxGetPr(b.kie.get())[0], -1);
      EXPECT_EQ(mxGetPr(b.kie.get())[count], 1e9);
      // A counter in a3's second value: only the first half is read.
      const std::int64_t half = count / 2;
      auto hi = make_column(ki), he = make_column(ke);
      // The third argument can carry N and the number of pairs to use. The half is rounded down,
      // so a list of one pair gives 0 and the reference is then all zeros.
      auto order_count = make_column({static_cast<double>(n), static_cast<double>(half)});
      r = run(command, {hi.get(), he.get(), order_count.get()});
      ASSERT_FALSE(r.failed) << r.error;
      EXPECT_EQ(dense(r.out(0)), reference(ki, ke, n, half, symmetric));
    }
  }
}

// A row of the table is [start end factor], with both ends counted from 1 and included. Pairs
// outside the listed ranges are left out, and a factor of 0 removes its pairs from the result. For
// [2 3 2] the values 2 and 4 become 4 and 8, and the first pair is dropped.
TEST(Mind, RangeTablesSelectAndScaleStretches) {
  struct Case {
    std::vector<double> table; // R rows, 3 columns, column-major
    std::vector<double> expected;
  };
  // Pairs (1,1)=1, (2,1)=2, (1,2)=4 of a 2-by-2 matrix.
  const std::vector<Case> cases = {
      {{1, 3, 2, 3, 1, 0}, {1, 2, 0, 0}}, // [1 2 1; 3 3 0]
      {{2, 3, 2}, {0, 4, 8, 0}},          // [2 3 2]
      {{3, 1, 3, 1, 1, 1}, {1, 0, 4, 0}}, // rows given out of order: [3 3 1; 1 1 1]
      {{2, 1, 0.5}, {0, 0, 0, 0}},        // start above end: unused, so nothing is kept
      // A NaN start marks an unused row; it leaves the others in order of start.
      {{1, 3, NAN, 2, 1, 3, 1, 2, 1, 1, 1, 1}, {1, 2, 4, 0}}, // [1 1 1; 3 3 1; NaN 1 1; 2 2 1]
  };
  for (const Case& c : cases) {
    // A successful call uses up its list, so each table gets a new one.
    auto ki = make_column({1, 2, 3}), ke = make_column({1, 2, 4}), n = make_scalar(2);
    auto table = make_double(static_cast<mwSize>(c.table.size() / 3), 3, c.table);
    auto r = run("mind", {ki.get(), ke.get(), n.get(), table.get()});
    ASSERT_FALSE(r.failed) << r.error;
    EXPECT_EQ(dense(r.out(0)), c.expected);
  }
  struct Refusal {
    std::vector<double> table;
    const char* error;
  };
  // In order: a start below 1, an end past the three list entries, and two ranges that both hold
  // entry 2. A shared entry is refused even though both factors here are 1.
  const std::vector<Refusal> refusals = {
      {{0.5, 2, 1}, "indices must be positive"},
      {{1, 4, 1}, "mind > size(ke)"},
      {{1, 2, 2, 3, 1, 1}, "mind: ranges [1 2] and [2 3] of the range table share list"},
  };
  for (const Refusal& c : refusals) {
    auto ki = make_column({1, 2, 3}), ke = make_column({1, 2, 4}), n = make_scalar(2);
    auto table = make_double(static_cast<mwSize>(c.table.size() / 3), 3, c.table);
    auto r = run("mind", {ki.get(), ke.get(), n.get(), table.get()});
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << r.error;
    EXPECT_EQ(values(ki.get()), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(values(ke.get()), (std::vector<double>{1, 2, 4}));
  }
}

TEST(Mind, AnEmptyCountReturnsAnEmptyMatrixAndLeavesTheListAlone) {
  // The buffer holds a pair, but the counter is then set to 0, and the counter decides. The list
  // does not get the -1 mark either, so it can still be filled and used later.
  Buffer b = buffer(2, {{1, 5}});
  *static_cast<std::int32_t*>(mxGetData(b.nw.get())) = 0;
  auto n = make_scalar(3);
  auto r = run("mind", {b.kie.get(), b.nw.get(), n.get()});
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(mxGetM(r.out(0)), 3);
  EXPECT_EQ(mxGetN(r.out(0)), 3);
  EXPECT_EQ(stored(r.out(0)), 0);
  EXPECT_EQ(values(b.kie.get()), (std::vector<double>{1, 0, 5, 0}));
}

// mind works on the caller's arrays in place, so its checks must finish before the first write.
// The comparison covers all the arguments of a call, not just the list.
TEST(Mind, RefusalsLeaveTheListUnchanged) {
  struct Case {
    const char* what;
    std::vector<ArrayPtr> args; // after the command name
    const char* error;          // the message, or its start
    const char* command = "mind";
  };
  std::vector<Case> cases;
  auto col = [](std::vector<double> v) { return make_column(v); };
  // The arrays are moved in one at a time, so that each case owns its arguments until the loop has
  // run it.
  auto add = [&](const char* what, const char* error, ArrayPtr a1, ArrayPtr a2, ArrayPtr a3,
                 const char* command = "mind") {
    std::vector<ArrayPtr> args;
    args.push_back(std::move(a1));
    args.push_back(std::move(a2));
    args.push_back(std::move(a3));
    cases.push_back({what, std::move(args), error, command});
  };
  add("beyond N^2", "index exceeds matrix dimension (ki>N^2)", col({5, 1}), col({1, 1}),
      make_scalar(2));
  // A first index of -1 is the mark that a successful call leaves. Passing the same list a second
  // time therefore ends here instead of assembling from merged data.
  add("used list", "mind: ki entry 1 is -1; linear indices start at 1", col({-1, 2}), col({1, 1}),
      make_scalar(2));
  add("fraction", "mind: ki entry 1 is 1.5; linear indices are whole numbers", col({1.5, 2}),
      col({1, 1}), make_scalar(2));
  add("complex values", "ke must be real", col({1, 2}), mexhost::make_complex(2, 1, {1, 1}, {0, 1}),
      make_scalar(2));
  add("sparse indices", "ki must be full", trivex_test::sparse_of(2, 1, {1, 2}), col({1, 1}),
      make_scalar(2));
  add("sparse values", "ke must be full", col({1, 2}), trivex_test::sparse_of(2, 1, {1, 2}),
      make_scalar(2));
  // The third argument is {N, count}: a count of 3 for a list of two pairs.
  add("count above length", "NW must be <= length(ki)", col({1, 2}), col({1, 1}), col({2, 3}));
  add("rows differ", "data and index must have the same size", col({1, 2}),
      make_double(1, 2, {1, 1}), make_scalar(2));
  add("buffer of 3 columns", "mind: Kie has 3 columns", make_double(2, 3, {1, 2, 1, 1, 0, 0}),
      make_int32_column({2}), make_scalar(2));
  add("count above rows", "mind: NW is 3; the Kie buffer has 2 rows",
      make_double(2, 2, {1, 2, 1, 1}), make_int32_column({3}), make_scalar(2));
  add("negative order", "mind: N is -3", col({1, 2}), col({1, 1}), make_scalar(-3));
  // N^2 would be 1e16, above 2^53 (about 9.007e15), beyond which a double cannot hold every whole
  // number. Linear indices of that size could no longer be told apart.
  add("order beyond exact indices", "mind: N is 1e+08", col({1, 2}), col({1, 1}), make_scalar(1e8));
  add("lower entry", "mindsym: ki entry 2 (row 2, column 1, from 1) lies below", col({1, 2}),
      col({1, 1}), make_scalar(2), "mindsym");
  for (const Case& c : cases) {
    // Snapshots are taken of all arguments before the call, so that a change to one of them is
    // found whichever check refused it.
    std::vector<std::vector<unsigned char>> before;
    for (const ArrayPtr& a : c.args) before.push_back(trivex_test::snapshot(a.get()));
    std::vector<const mxArray*> args;
    for (const ArrayPtr& a : c.args) args.push_back(a.get());
    auto r = run(c.command, args);
    EXPECT_TRUE(r.failed) << c.what;
    EXPECT_FALSE(r.escaped) << c.what;
    EXPECT_EQ(r.error.rfind(c.error, 0), 0u) << c.what << ": " << r.error;
    for (std::size_t k = 0; k < c.args.size(); ++k)
      EXPECT_EQ(trivex_test::snapshot(c.args[k].get()), before[k])
          << c.what << " argument " << k + 1;
  }
  // Counts, and one array passed as both ki and ke.
  auto ki = make_column({1, 2}), n = make_scalar(2);
  EXPECT_EQ(run("mind", {ki.get(), ki.get()}).error, "Bad number of inputs.");
  EXPECT_EQ(run("mind", {ki.get(), ki.get(), n.get()}, 2).error, "Bad number of outputs.");
  // The indices and values are sorted and merged in place, so they cannot share one storage:
  // writing a sum would overwrite an index.
  auto r = run("mind", {ki.get(), ki.get(), n.get()});
  EXPECT_EQ(r.error.rfind("mind: ki and ke share their data", 0), 0u) << r.error;
  EXPECT_EQ(values(ki.get()), (std::vector<double>{1, 2}));
}

// A list file: int32 count, then the indices and the values as doubles.
std::string write_list_file(const std::vector<double>& ki, const std::vector<double>& ke,
                            std::int32_t count) {
  // mkstemp replaces the six X characters in this array with a unique name and returns the new
  // file already open. The stream takes over that descriptor, so fclose closes both. The caller
  // removes the file.
  char path[] = "/tmp/trivex_list_XXXXXX";
  const int fd = mkstemp(path);
  std::FILE* f = fdopen(fd, "wb");
  // The count is written as given, not taken from the vectors, so a test can make a header that
  // disagrees with the data after it.
  std::fwrite(&count, sizeof count, 1, f);
  std::fwrite(ki.data(), sizeof(double), ki.size(), f);
  std::fwrite(ke.data(), sizeof(double), ke.size(), f);
  std::fclose(f);
  return path;
}

// With a path as first argument, the list comes from the file and the second argument is only a
// placeholder. The indices 4 and 1 lie on the diagonal, so mind and mindsym give the same matrix,
// and the second call shows that the file can be read again.
TEST(Mind, ReadsListFiles) {
  const std::string good = write_list_file({4, 1, 4}, {1, 2, 3}, 3);
  // Three indices and two values after the count make 4 + 5 * 8 = 44 bytes. A pair takes 16, so
  // the 40 bytes of data hold two whole pairs, not the three counted.
  const std::string short_file = write_list_file({4, 1, 4}, {1, 2}, 3);
  const std::string negative = write_list_file({}, {}, -2);
  auto n = make_scalar(2), unused = make_scalar(0);
  auto path = make_string(good);
  auto r = run("mind", {path.get(), unused.get(), n.get()});
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(dense(r.out(0)), (std::vector<double>{2, 0, 0, 4}));
  r = run("mindsym", {path.get(), unused.get(), n.get()});
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(dense(r.out(0)), (std::vector<double>{2, 0, 0, 4}));
  struct Case {
    std::string file;
    const char* error;
  };
  for (const Case& c :
       {Case{short_file, "counts 3 pairs; its 44 bytes hold 2"}, Case{negative, "counts -2 pairs"},
        Case{"/nonexistent/list", "cannot open the list file"},
        Case{"/tmp", "cannot be read as a file"}}) {
    auto name = make_string(c.file);
    r = run("mind", {name.get(), unused.get(), n.get()});
    EXPECT_TRUE(r.failed);
    EXPECT_FALSE(r.escaped);
    EXPECT_NE(r.error.find(c.error), std::string::npos) << r.error;
  }
  // Checked after the refused files too: a call that fails partway must not leave memory blocks
  // behind.
  EXPECT_EQ(mexhost::call_blocks(), 0u);
  for (const std::string& f : {good, short_file, negative}) std::remove(f.c_str());
}

} // namespace
