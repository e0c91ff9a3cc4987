// Calls whose sizes ask for far more memory than their other inputs can use: each is refused
// with a message naming the size, before anything is allocated or written, and leaves the
// module's state as it was.
#include "tests/host/velmat/solid_fixture.h"

#include "support/module_call.h"

#include <limits>

namespace {

using namespace solid_test;

using test_support::velmat;

// The error text is compared whole, so a refusal for another reason, or one quoting another
// number, does not pass. The message must also come back as an ordinary failed call: nothing
// escaped and no outputs created.
void expect_refused(const mexhost::CallResult& r, const std::string& message, const char* what) {
  EXPECT_TRUE(r.failed) << what;
  EXPECT_FALSE(r.escaped) << what;
  EXPECT_EQ(r.error, message) << what;
  EXPECT_TRUE(r.outputs.empty()) << what;
}

// One refused call. The message holds just the start of the expected error, the size and its
// value; the test appends the shared ending about the limit.
struct OutputCase {
  const char* what;
  ElementInput in;
  const char* message;
};

// The limit is 48 * 49 / 2 = 1176 and depends on the node count alone. It is therefore looser than
// what hexa8 itself fills, which is 24 * 25 / 2 = 300 values for its 24 degrees of freedom.
TEST(VelmatRobustness, ElementOutputsLongerThanAnyElementWritesAreRefused) {
  // An 8-node element writes at most the packed matrix of 48 degrees of freedom: 1176 values.
  const char* too_long = " is more than an element of 8 nodes (the larger dimension of coords) "
                         "can write: at most 1176 values";
  std::vector<OutputCase> cases;
  {
    ElementInput in = hexa8_input(1);
    in.length = std::numeric_limits<std::int32_t>::max();
    cases.push_back({"point(1) at the int32 limit", in, "point(1) = 2147483647"});
  }
  {
    ElementInput in = hexa8_input(1);
    in.length = 1177;
    cases.push_back({"one value past the limit", in, "point(1) = 1177"});
  }
  {
    ElementInput in = hexa8_input(0);
    // 65535 * 65536 / 2 = 2147450880 still fits, while n = 65536 would give 2147516416 and
    // overflow int32. The derived length thus reaches the limit check as a valid positive number.
    in.n = 65535; // packed triangle 2147450880 values, just inside the int32 range
    in.nlhs = 2;
    cases.push_back(
        {"default lengths from a huge n", in, "the length derived for point(1) = 2147450880"});
  }
  {
    ElementInput in = hexa8_input(1);
    in.length2 = 1000000000;
    in.nlhs = 2;
    cases.push_back({"second output", in, "point(2) = 1000000000"});
  }
  {
    ElementInput in = hexa8_input(1);
    // The node count in the message comes from coords, not from the element name, so the expected
    // ending still speaks of 8 nodes.
    in.name = "q4p"; // no routines: the output used to be created before the refusal
    in.length = 1000000000;
    cases.push_back({"element without routines", in, "point(1) = 1000000000"});
  }
  for (const OutputCase& c : cases) {
    const auto out = run_element(c.in);
    expect_refused(out.result, std::string(c.message) + too_long, c.what);
    // For the huge n this also shows that the derived length 2147450880 is not stored back into
    // point before the refusal.
    EXPECT_EQ(out.point[0], c.in.length) << c.what << ": point is not written";
    EXPECT_EQ(out.integ[4], -1) << c.what << ": the kind slot is not written";
  }
}

// 1176 is the last accepted length, next to the 1177 refused above. With length 0 the output gets
// the size the element needs, 300 values; the longer output must hold exactly those values first
// and zeros in the remaining 876 places.
TEST(VelmatRobustness, ElementOutputsUpToTheLimitStillWork) {
  ElementInput in = hexa8_input(1);
  in.length = 1176;
  const auto longest = run_element(in);
  ASSERT_FALSE(longest.result.failed) << longest.result.error;
  in.length = 0;
  const auto exact = run_element(in);
  ASSERT_FALSE(exact.result.failed) << exact.result.error;
  // These sizes must be asserted before the comparisons below, which step 300 values into the
  // longer output.
  ASSERT_EQ(longest.out1.size(), 1176u);
  ASSERT_EQ(exact.out1.size(), 300u);
  EXPECT_TRUE(std::equal(exact.out1.begin(), exact.out1.end(), longest.out1.begin()));
  EXPECT_TRUE(
      std::all_of(longest.out1.begin() + 300, longest.out1.end(), [](double v) { return v == 0; }));
}

TEST(VelmatRobustness, HugeStartingCapacityOfTheRegistryIsRefused) {
  auto init = mexhost::make_string("initmissing");
  auto mode = mexhost::make_scalar(2);
  const char* tail = " entries is more than the registry sets aside at once (at most 16777216); "
                     "it grows as entries arrive";
  const struct {
    // The first case is one past the limit of 2^24 = 16777216. The last does not fit 32 bits, yet
    // the message must show it in full, so the capacity has to be checked before it is narrowed to
    // an integer.
    double capacity;
    const char* number;
  } cases[] = {{16777217, "16777217"}, {2147483647, "2147483647"}, {1e15, "1000000000000000"}};
  for (const auto& c : cases) {
    auto capacity = mexhost::make_scalar(c.capacity);
    auto r = velmat(0, {init.get(), mode.get(), capacity.get()});
    expect_refused(r, std::string("initmissing: a starting capacity of ") + c.number + tail,
                   c.number);
    EXPECT_EQ(r.printed, "") << c.number;
    EXPECT_EQ(mexhost::lock_count(), 0) << c.number;
    // This is an absolute zero, not a difference from a baseline, so it also relies on earlier
    // tests in the process having released their registry.
    EXPECT_EQ(mexhost::persistent_blocks(), 0u) << c.number;
  }
}

TEST(VelmatRobustness, HugeGraphOrdersAreRefused) {
  auto mesh = mexhost::make_string("meshGraph");
  auto dof = mexhost::make_string("dofGraph");
  auto one = mexhost::make_scalar(1), two = mexhost::make_scalar(2);
  auto zero = mexhost::make_int32_column({0}), single = mexhost::make_int32_column({1});
  auto pair = mexhost::make_int32_column({2});
  auto connectivity = mexhost::make_int32_column({0, 1});
  // A full 2-by-2 node pattern: both columns hold rows 0 and 1.
  auto graph = mexhost::make_sparse(2, 2, {0, 2, 4}, {0, 1, 0, 1}, {1, 1, 1, 1});
  auto slots = mexhost::make_int32_column({1, 1});
  auto starts = mexhost::make_int32_column({0, 1});
  auto dofs = mexhost::make_int32_column({0, 1});
  const struct {
    double order;
    const char* number;
  } orders[] = {{16777217, "16777217"}, {1e8, "100000000"}, {2147483647, "2147483647"}};
  // An order is refused when it exceeds both the entry count, here 2, and 16777216. The first
  // order is the smallest that does; the 1000 used further down exceeds just the entry count and
  // passes.
  for (const auto& o : orders) {
    auto order = mexhost::make_scalar(o.order);
    auto r = velmat(1, {mesh.get(), order.get(), one.get(), two.get(), zero.get(), single.get(),
                        pair.get(), connectivity.get()});
    expect_refused(r,
                   std::string("meshGraph: the number of nodes is ") + o.number +
                       ", more than the 2 entries of the connectivity and than 16777216: the "
                       "result would be almost all empty columns",
                   o.number);
    r = velmat(1, {dof.get(), graph.get(), order.get(), slots.get(), starts.get(), dofs.get()});
    expect_refused(r,
                   std::string("dofGraph: the number of DOFs is ") + o.number +
                       ", more than the 2 entries of the DOF numbers and than 16777216: the "
                       "result would be almost all empty columns",
                   o.number);
  }
  // Orders above the node and DOF numbers used stay accepted: the extra columns are empty.
  auto thousand = mexhost::make_scalar(1000);
  auto r = velmat(1, {mesh.get(), thousand.get(), one.get(), two.get(), zero.get(), single.get(),
                      pair.get(), connectivity.get()});
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(mxGetN(r.out(0)), 1000);
  // The column pointer after the last column is the total number of entries. Nodes 0 and 1 couple
  // with themselves and each other, giving 4, and the 998 further columns add none.
  EXPECT_EQ(mxGetJc(r.out(0))[1000], 4);
  r = velmat(1, {dof.get(), graph.get(), thousand.get(), slots.get(), starts.get(), dofs.get()});
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(mxGetN(r.out(0)), 1000);
  EXPECT_EQ(mxGetJc(r.out(0))[1000], 4);
}

TEST(VelmatRobustness, GroupsWhoseElementsListNoNodesCostNothing) {
  // The first group claims 2^31-1 elements far outside the connectivity but lists no node of
  // them; only the second group (one element on nodes 0 and 2) contributes.
  auto mesh = mexhost::make_string("meshGraph");
  auto nodes = mexhost::make_scalar(3), groups = mexhost::make_scalar(2);
  const struct {
    const char* what;
    double stride;
  } cases[] = {{"stride 2", 2}, {"stride 0 for the empty group's sake", 0}};
  for (const auto& c : cases) {
    auto stride = mexhost::make_scalar(c.stride);
    auto first = mexhost::make_int32_column({225, 0});
    // 225 + 2147483647 does not fit int32, so any end position computed for the first group needs
    // a wider type or has to be skipped.
    auto count = mexhost::make_int32_column({std::numeric_limits<std::int32_t>::max(), 1});
    // With stride 0 the second group lists no nodes either, so that case expects an empty graph.
    auto npe = mexhost::make_int32_column({0, c.stride > 0 ? 2 : 0});
    auto connectivity = mexhost::make_int32_column({0, 2});
    auto r = velmat(1, {mesh.get(), nodes.get(), groups.get(), stride.get(), first.get(),
                        count.get(), npe.get(), connectivity.get()});
    ASSERT_FALSE(r.failed) << c.what << ": " << r.error;
    const mxArray* g = r.out(0);
    const std::vector<mwIndex> jc(mxGetJc(g), mxGetJc(g) + 4);
    // jc[3], the pointer after the third column, gives the number of row indices, so jc has to be
    // copied first.
    const std::vector<mwIndex> ir(mxGetIr(g), mxGetIr(g) + jc[3]);
    if (c.stride > 0) {
      // Nodes 0 and 2 each couple with both, so columns 0 and 2 hold rows 0 and 2, and column 1,
      // for the unused node, stays empty.
      EXPECT_EQ(jc, (std::vector<mwIndex>{0, 2, 2, 4})) << c.what;
      EXPECT_EQ(ir, (std::vector<mwIndex>{0, 2, 0, 2})) << c.what;
    } else {
      EXPECT_EQ(jc, (std::vector<mwIndex>{0, 0, 0, 0})) << c.what;
    }
  }
}

TEST(VelmatRobustness, ANodeRepeatedThroughOneElementCostsOneVisit) {
  // One element lists node 1 at 200000 of its entries and node 0 once, in two groups over the
  // same element: each listing of node 1 used to walk the whole element again (4e10 steps).
  const std::int32_t entries = 200000;
  std::vector<std::int32_t> connectivity(entries, 1);
  connectivity[entries / 2] = 0;
  auto mesh = mexhost::make_string("meshGraph");
  auto nodes = mexhost::make_scalar(2), groups = mexhost::make_scalar(2);
  auto stride = mexhost::make_scalar(entries);
  // Both groups start at the same place, so the second must add nothing to what the first found.
  auto first = mexhost::make_int32_column({0, 0}), count = mexhost::make_int32_column({1, 1});
  auto npe = mexhost::make_int32_column({entries, entries});
  auto conn = mexhost::make_int32_column(connectivity);
  auto r = velmat(1, {mesh.get(), nodes.get(), groups.get(), stride.get(), first.get(), count.get(),
                      npe.get(), conn.get()});
  ASSERT_FALSE(r.failed) << r.error;
  const mxArray* g = r.out(0);
  // Repeated listings collapse to one entry per node pair: two columns with rows 0 and 1 each. No
  // time is measured, so a return to the quadratic walk would show only as a very long run.
  EXPECT_EQ(std::vector<mwIndex>(mxGetJc(g), mxGetJc(g) + 3), (std::vector<mwIndex>{0, 2, 4}));
  EXPECT_EQ(std::vector<mwIndex>(mxGetIr(g), mxGetIr(g) + 4), (std::vector<mwIndex>{0, 1, 0, 1}));
}

} // namespace
