// The missing-entry registry across calls: its three modes, growth by doubling, release, and
// the balance of persistent memory and module locks. Each test leaves the registry released in
// mode 0, since the module's state is shared by every test of the process.
#include "mexhost/harness.h"
#include "support/module_call.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using mexhost::ArrayPtr;
using mexhost::make_double;
using mexhost::make_int32;
using mexhost::make_int32_column;
using mexhost::make_scalar;
using mexhost::make_string;
using mexhost::values;

using test_support::velmat;

mexhost::CallResult initmissing(double mode, double capacity) {
  auto name = make_string("initmissing");
  auto m = make_scalar(mode), c = make_scalar(capacity);
  return velmat(0, {name.get(), m.get(), c.get()});
}

mexhost::CallResult getmissing() {
  auto name = make_string("getmissing");
  return velmat(1, {name.get()});
}

// A registry released in mode 0, holding no memory and no lock.
class Registry : public ::testing::Test {
protected:
  void SetUp() override { reset(); }
  void TearDown() override {
    reset();
    EXPECT_EQ(mexhost::persistent_blocks(), baseline_blocks_);
    EXPECT_EQ(mexhost::lock_count(), 0);
  }
  static void reset() {
    initmissing(0, 0);
    getmissing();
  }

  // The 2-by-2 pattern storing only the diagonal; an element on dofs {0, 1} with values
  // 1 + k (k the column-major index) finds no place for its two off-diagonal entries.
  mexhost::CallResult add_element(double scale = 1) {
    return add_element({1 * scale, 2 * scale, 3 * scale, 4 * scale});
  }
  mexhost::CallResult add_element(const std::vector<double>& values) {
    auto name = make_string("asmsparse");
    auto d = make_int32_column({2, 0, 0, 0, 1});
    auto v = make_double(2, 2, values);
    auto map = make_int32(2, 2, {1, 2, 3, 4});
    return velmat(1, {name.get(), k_.get(), d.get(), v.get(), map.get()});
  }

  ArrayPtr k_ = mexhost::make_sparse(2, 2, {0, 1, 2}, {0, 1}, {0, 0});
  std::size_t baseline_blocks_ = mexhost::persistent_blocks();
};

TEST_F(Registry, ModeTwoAccumulatesAndGrowsByDoubling) {
  auto r = initmissing(2, 4);
  EXPECT_EQ(r.printed, "missing: mode: 2, alloc: 4\n");
  EXPECT_EQ(mexhost::lock_count(), 1);
  EXPECT_EQ(mexhost::persistent_blocks(), baseline_blocks_ + 2);
  std::vector<std::string> printed;
  // Five entries (a zero outside the pattern is not recorded): the fifth finds the storage full.
  for (const std::vector<double>& v :
       {std::vector<double>{1, 2, 3, 4}, {10, 20, 30, 40}, {100, 200, 0, 400}}) {
    r = add_element(v);
    ASSERT_FALSE(r.failed) << r.error;
    EXPECT_TRUE(r.outputs.empty()) << "mode 2 returns nothing from asmsparse";
    printed.push_back(r.printed);
  }
  EXPECT_EQ(printed, (std::vector<std::string>{"", "", "new alloc: 8\n"}));
  EXPECT_EQ(mexhost::persistent_blocks(), baseline_blocks_ + 2) << "old storage freed";
  EXPECT_EQ(values(k_.get()), (std::vector<double>{111, 444}));

  r = getmissing();
  EXPECT_EQ(r.printed, "miss: 5\n");
  ASSERT_EQ(mxGetM(r.out(0)), 3);
  ASSERT_EQ(mxGetN(r.out(0)), 5);
  EXPECT_EQ(values(r.out(0)),
            (std::vector<double>{1, 0, 2, 0, 1, 3, 1, 0, 20, 0, 1, 30, 1, 0, 200}));
  EXPECT_EQ(mexhost::lock_count(), 0);
  EXPECT_EQ(mexhost::persistent_blocks(), baseline_blocks_);
}

TEST_F(Registry, ModeOneReturnsEachCallsOwnEntries) {
  initmissing(1, 4);
  for (double scale : {1, 10}) {
    auto r = add_element(scale);
    ASSERT_FALSE(r.failed) << r.error;
    ASSERT_EQ(mxGetN(r.out(0)), 2);
    EXPECT_EQ(values(r.out(0)), (std::vector<double>{1, 0, 2 * scale, 0, 1, 3 * scale}));
  }
  // A call that misses nothing returns 0-by-0.
  auto name = make_string("asmsparse");
  auto d = make_int32_column({1, 0, 0, 1});
  auto v = make_double(1, 1, {5});
  auto map = make_int32(1, 1, {1});
  auto r = velmat(1, {name.get(), k_.get(), d.get(), v.get(), map.get()});
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(mxGetM(r.out(0)), 0);
  EXPECT_EQ(mxGetN(r.out(0)), 0);

  r = getmissing();
  EXPECT_EQ(r.printed, "miss: 0\n");
  EXPECT_EQ(mxGetNumberOfElements(r.out(0)), 0);
  EXPECT_EQ(mexhost::lock_count(), 0);
}

TEST_F(Registry, SparseElementsRecordWhatTheyStoreEvenZero) {
  // Off the diagonal the sparse element stores an explicit 0 at (0,1) and nothing at (1,0):
  // the stored zero is recorded (a value list would skip it), the absent entry is not.
  initmissing(2, 4);
  auto name = make_string("asmsparse");
  auto d = make_int32_column({2, 0, 0, 0, 1});
  auto e = mexhost::make_sparse(2, 2, {0, 1, 3}, {0, 0, 1}, {5, 0, 7});
  auto r = velmat(0, {name.get(), k_.get(), d.get(), e.get()});
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(values(k_.get()), (std::vector<double>{5, 7}));
  r = getmissing();
  EXPECT_EQ(r.printed, "miss: 1\n");
  EXPECT_EQ(values(r.out(0)), (std::vector<double>{0, 1, 0}));
}

TEST_F(Registry, OtherModesReturnNothingFromGetmissing) {
  struct Case {
    double mode;
    int elements;
    const char* printed;
  };
  // Mode 2 with nothing recorded; mode 3 records (and grows from 1) but returns nothing.
  for (const Case& c : {Case{2, 0, "miss: 0\n"}, Case{3, 2, "miss: 4\n"}}) {
    initmissing(c.mode, 1);
    std::string grown;
    for (int e = 0; e < c.elements; ++e) grown += add_element().printed;
    if (c.elements) {
      EXPECT_EQ(grown, "new alloc: 2\nnew alloc: 4\n");
    }
    auto r = getmissing();
    EXPECT_EQ(r.printed, c.printed);
    EXPECT_EQ(mxGetM(r.out(0)), 0);
    EXPECT_EQ(mxGetN(r.out(0)), 0);
    EXPECT_EQ(mexhost::lock_count(), 0);
    EXPECT_EQ(mexhost::persistent_blocks(), baseline_blocks_);
  }
}

TEST_F(Registry, StorageStartsAfreshWhenItHoldsNothing) {
  // A starting capacity of 0, and a recording after getmissing (the mode stays 2): both take a
  // fresh positive capacity, and the registry holds the module again until the next release.
  initmissing(2, 0);
  EXPECT_EQ(mexhost::persistent_blocks(), baseline_blocks_);
  auto r = add_element();
  EXPECT_EQ(r.printed, "new alloc: 16\n");
  r = getmissing();
  EXPECT_EQ(mxGetN(r.out(0)), 2);
  EXPECT_EQ(mexhost::lock_count(), 0);

  r = add_element(10);
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(r.printed, "new alloc: 16\n");
  EXPECT_EQ(mexhost::lock_count(), 1);
  r = getmissing();
  EXPECT_EQ(values(r.out(0)), (std::vector<double>{1, 0, 20, 0, 1, 30}));
  EXPECT_EQ(mexhost::lock_count(), 0);
}

TEST_F(Registry, RepeatedArmingLeavesOneRegistryAndOneLock) {
  for (int cycle = 0; cycle < 3; ++cycle) {
    initmissing(2, 4);
    add_element();
    auto r = initmissing(2, 8); // discards the earlier registry's entries and storage
    EXPECT_EQ(r.printed, "missing: mode: 2, alloc: 8\n");
    EXPECT_EQ(mexhost::persistent_blocks(), baseline_blocks_ + 2);
    EXPECT_EQ(mexhost::lock_count(), 1);
    add_element(10);
    r = getmissing();
    EXPECT_EQ(values(r.out(0)), (std::vector<double>{1, 0, 20, 0, 1, 30}));
    EXPECT_EQ(mexhost::persistent_blocks(), baseline_blocks_);
    EXPECT_EQ(mexhost::lock_count(), 0);
  }
  // A release without a registry prints its count and unlocks nothing.
  auto r = getmissing();
  EXPECT_EQ(r.printed, "miss: 0\n");
  EXPECT_EQ(mexhost::lock_count(), 0);
}

TEST_F(Registry, AFailedGrowthKeepsTheEntriesRecordedSoFar) {
  initmissing(2, 1);
  mexhost::fail_allocation(1); // the growth at the second entry fails
  auto r = add_element();
  EXPECT_TRUE(r.failed);
  EXPECT_FALSE(r.escaped);
  EXPECT_EQ(r.error, "Out of memory.");
  r = getmissing();
  EXPECT_EQ(values(r.out(0)), (std::vector<double>{1, 0, 2}));
}

TEST_F(Registry, ModesAndCapacitiesAreTruncated) {
  auto r = initmissing(2.9, 3.7);
  EXPECT_EQ(r.printed, "missing: mode: 2, alloc: 3\n");
  auto name = make_string("initmissing");
  auto one = make_scalar(1);
  r = velmat(0, {name.get(), one.get()});
  EXPECT_TRUE(r.failed);
  EXPECT_FALSE(r.escaped);
  getmissing();
}

} // namespace
