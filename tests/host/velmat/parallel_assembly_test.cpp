// The assembly mode of "matrixintegrat" on several threads: every result bit for bit as with
// one thread, failures included, and no host call from another thread; the "threadcount"
// setting.
#include "tests/host/velmat/parallel_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

namespace {

using namespace parallel_test;

std::vector<GroupCall> mixed_groups(const Mesh& m) {
  std::vector<GroupCall> groups;
  groups.push_back(stiffness_group(m));
  groups.push_back(condensed_group(m));
  groups.push_back(hyperelastic_group(m));
  groups.push_back(stiffness_group(m, true));
  return groups;
}

void expect_same(const Outcome& one, const Outcome& many, int threads) {
  SCOPED_TRACE(threads);
  ASSERT_EQ(one.calls.size(), many.calls.size());
  for (std::size_t c = 0; c < one.calls.size(); ++c) {
    EXPECT_EQ(one.calls[c].failed, many.calls[c].failed) << "call " << c;
    EXPECT_EQ(one.calls[c].error, many.calls[c].error) << "call " << c;
    EXPECT_EQ(one.calls[c].printed, many.calls[c].printed) << "call " << c;
    EXPECT_EQ(one.points[c], many.points[c]) << "call " << c;
  }
  EXPECT_TRUE(same_bits(one.K, many.K)) << "K";
  EXPECT_TRUE(same_bits(one.u, many.u)) << "DOF values";
  EXPECT_TRUE(same_bits(one.energies, many.energies)) << "energies";
  EXPECT_TRUE(same_bits(one.missing, many.missing)) << "missing entries";
  EXPECT_TRUE(same_bits(one.constants, many.constants)) << "NDN, jdet, CondenseMat";
  EXPECT_EQ(many.foreign_calls, 0) << "a host function was called from another thread";
}

double max_abs(const std::vector<double>& v, std::size_t from = 0) {
  double m = 0;
  for (std::size_t k = from; k < v.size(); ++k) m = std::max(m, std::fabs(v[k]));
  return m;
}

TEST(ParallelAssembly, MixedMeshGivesTheBitsOfOneThreadForEveryThreadCount) {
  const Mesh m(12, 12, 8); // 1152 elements
  std::vector<GroupCall> groups = mixed_groups(m);
  const Outcome one = assemble(m, groups, 1, 2);
  for (const auto& call : one.calls) ASSERT_FALSE(call.failed) << call.error;
  // Every part of the comparison holds values: K, loads and forces, energies, missing entries.
  EXPECT_GT(max_abs(one.K), 0);
  EXPECT_GT(max_abs(one.u, m.dof_count), 0);
  EXPECT_GT(max_abs(one.energies), 0);
  EXPECT_GT(one.missing.size(), 3u * 100);
  for (int threads : {2, 3, 8}) {
    std::vector<GroupCall> again = mixed_groups(m);
    expect_same(one, assemble(m, again, threads, 2), threads);
  }
}

// A pair of DOFs that only element e holds (its corners 0 and 6), left out of the pattern: with
// the registry not armed, the call fails at element e. The chosen elements (above the bottom
// layer, whose corners 0 hold no DOFs) start a chunk, lie on both sides of a boundary between
// chunks (the group of 1152 elements is formed in chunks of 144 on 8 threads) and inside a
// later chunk.
TEST(ParallelAssembly, FailureAtAChosenElementLeavesWhatOneThreadLeaves) {
  const int nx = 12, ny = 12, nz = 8;
  const Mesh plain(nx, ny, nz, false);
  for (const int chosen : {144, 287, 288, 700}) {
    SCOPED_TRACE(chosen);
    const int r = plain.dofs[24 * chosen], c = plain.dofs[24 * chosen + 18];
    const Mesh m(nx, ny, nz, false, {{r, c}});
    const std::function<GroupCall(const Mesh&)> makers[] = {
        [](const Mesh& mesh) { return stiffness_group(mesh); }, condensed_group,
        hyperelastic_group};
    for (const auto& make : makers) {
      std::vector<GroupCall> one_group;
      one_group.push_back(make(m));
      const Outcome one = assemble(m, one_group, 1, 0);
      ASSERT_TRUE(one.calls[0].failed);
      EXPECT_EQ(one.calls[0].error, "Non-existent matrix item!");
      // Element `chosen` failed: later ones did not add (the last element's corner pair 0-6 is
      // its own), earlier ones did.
      const int last = m.elements - 1;
      const int lr = m.dofs[24 * last], lc = m.dofs[24 * last + 18];
      const auto first = m.ir.begin() + static_cast<long>(m.jc[lc]);
      const auto end = m.ir.begin() + static_cast<long>(m.jc[lc + 1]);
      const auto at = std::find(first, end, static_cast<mwIndex>(lr));
      ASSERT_NE(at, end);
      EXPECT_EQ(one.K[static_cast<std::size_t>(at - m.ir.begin())], 0.0);
      EXPECT_GT(max_abs(one.K), 0);
      EXPECT_EQ(one.points[0][4 + 7 * chosen], one.points[0][4]);
      EXPECT_EQ(one.points[0][4 + 7 * (chosen + 1)], 0) << "point of a later element written";
      std::vector<GroupCall> many_group;
      many_group.push_back(make(m));
      expect_same(one, assemble(m, many_group, 8, 0), 8);
    }
  }
}

TEST(ParallelAssembly, ThreadCountSetting) {
  auto command = text("threadcount");
  EXPECT_EQ(test_support::output_values(set_threads(3)), std::vector<double>{3});
  EXPECT_EQ(test_support::output_values(test_support::velmat(1, {command.get()})),
            std::vector<double>{3});
  const double cores = test_support::output_values(set_threads(0)).at(0);
  EXPECT_GE(cores, 1);
  for (double bad : {-1.0, 1025.0}) {
    auto n = mexhost::make_scalar(bad);
    const mexhost::CallResult r = test_support::velmat(1, {command.get(), n.get()});
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.error.rfind("threadcount: the thread count must lie in 0 .. 1024", 0), 0u)
        << r.error;
  }
  EXPECT_EQ(test_support::output_values(test_support::velmat(1, {command.get()})),
            std::vector<double>{cores});
  EXPECT_EQ(test_support::output_values(set_threads(2.9)), std::vector<double>{2});
}

} // namespace
