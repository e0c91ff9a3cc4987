// stepra through the host layer: replies, interpolation with a resumed search, last-step
// storage, Newmark recording, and rejection of arguments that do not fit.
#include "mexhost/harness.h"
#include "support/module_call.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

using mexhost::ArrayPtr;
using mexhost::make_column;
using mexhost::make_double;
using mexhost::make_string;
using mexhost::values;

using test_support::stepra;

// A call with no inputs places an output even though none is asked for. An unknown command is no
// error here: the call ends normally with no outputs.
TEST(Stepra, RepliesWithoutCommand) {
  auto r = stepra(0, {});
  ASSERT_FALSE(r.failed);
  EXPECT_EQ(test_support::output_values(r), std::vector<double>{5.0001});
  auto name = make_string("cvs");
  EXPECT_EQ(test_support::output_text(stepra(1, {name.get()})),
            "$Revision: 1.18 $  $Date: 2006/01/16 17:31:29 $");
  auto other = make_string("other");
  r = stepra(1, {other.get()});
  EXPECT_FALSE(r.failed);
  EXPECT_TRUE(r.outputs.empty());
}

// The state has three entries: the zero-based row where the search stopped, the last abscissa, and
// the position inside the interval as a fraction of its length. It is input and output at once, so
// a case gives it before and after the call.
struct InterpCase {
  double xi;
  std::vector<double> state_in;
  double expected;
  std::vector<double> state_out;
};

TEST(Stepra, LinInterpHuntsFromTheStoredPosition) {
  const std::vector<InterpCase> cases = {
      {1.5, {0, 0, 0}, 30, {1, 1.5, 0.5}},
      {1.5, {2, 0, 0}, 30, {2, 1.5, 0.5}},  // settles in the last interval from above
      {3, {0, 0, 0}, 60, {2, 3, 2}},        // extrapolated from the last interval
      {-1, {2, 0, 0}, 0, {0, -1, -1}},      // extrapolated from the first interval
      {0.5, {-7, 0, 0}, 15, {0, 0.5, 0.5}}, // a negative stored index starts from 0
  };
  auto name = make_string("lininterp");
  // Storage is by column: abscissas 0, 1, 2 and values 10, 20, 40. For xi = 1.5 the interval is
  // [1, 2] and the fraction 0.5, giving 20 + 0.5 * 20 = 30. For xi = 3 the same interval gives
  // fraction 2 and 20 + 2 * 20 = 60, and for xi = -1 the first gives 10 - 10 = 0.
  auto table = make_double(3, 2, {0, 1, 2, 10, 20, 40});
  for (const auto& c : cases) {
    auto xi = make_column({c.xi});
    auto state = make_column(c.state_in);
    auto r = stepra(1, {name.get(), table.get(), xi.get(), state.get()});
    ASSERT_FALSE(r.failed) << r.error;
    EXPECT_DOUBLE_EQ(values(r.out(0))[0], c.expected) << "xi=" << c.xi;
    // The stored row depends on where the search began: 1.5 ends at row 1 when started from 0, but
    // stays at row 2 when started there, with the same interpolated value. The comparison is exact
    // because these fractions have exact binary forms.
    EXPECT_EQ(values(state.get()), c.state_out) << "xi=" << c.xi;
  }
}

// The result has one row per query and one column per value column of the table: queries 0.5 and
// 1.5 give 15 and 30 from the first value column, 1.5 and 2.5 from the second.
TEST(Stepra, LinInterpShapesAndIndexOnlyTables) {
  auto name = make_string("lininterp");
  auto table = make_double(3, 3, {0, 1, 2, 10, 20, 40, 1, 2, 3});
  auto xi = make_double(1, 2, {0.5, 1.5});
  auto state = make_column({0, 0, 0});
  auto r = stepra(1, {name.get(), table.get(), xi.get(), state.get()});
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(mxGetM(r.out(0)), 2);
  EXPECT_EQ(mxGetN(r.out(0)), 2);
  EXPECT_EQ(values(r.out(0)), (std::vector<double>{15, 30, 1.5, 2.5}));

  // With abscissas alone there is nothing to interpolate, so the reply is a row number counted
  // from one: 1.5 lies between rows 2 and 3, hence 2.
  auto column = make_double(3, 1, {0, 1, 2});
  auto q = make_column({1.5});
  r = stepra(1, {name.get(), column.get(), q.get(), state.get()});
  EXPECT_EQ(values(r.out(0)), std::vector<double>{2});

  // An empty query is accepted and gives a 0-by-0 result, not an error.
  auto empty = make_double(0, 0);
  r = stepra(1, {name.get(), table.get(), empty.get(), state.get()});
  EXPECT_EQ(mxGetM(r.out(0)), 0);
  EXPECT_EQ(mxGetN(r.out(0)), 0);

  // Without an output only the index and the abscissa of the state change.
  auto fresh = make_column({0, 0, 7});
  r = stepra(0, {name.get(), table.get(), q.get(), fresh.get()});
  EXPECT_TRUE(r.outputs.empty());
  // The 7 is a marker in the fraction entry: without an output no fraction is stored, so it has to
  // survive.
  EXPECT_EQ(values(fresh.get()), (std::vector<double>{1, 1.5, 7}));
}

TEST(Stepra, LinInterpRejectsWhatItCannotSearch) {
  auto name = make_string("lininterp");
  // One row bounds no interval, so there is nothing to search.
  auto one_row = make_double(1, 2, {0, 1});
  auto table = make_double(3, 2, {0, 1, 2, 10, 20, 40});
  // Comparisons with NaN are false, so a NaN in the abscissas or in the query gives the search no
  // interval to settle in. It must end with an error and not loop.
  auto unordered = make_double(3, 2, {0, NAN, 2, 10, 20, 40});
  auto xi = make_column({0.5});
  auto nan_query = make_column({NAN});
  auto state = make_column({0, 0, 0});
  auto short_state = make_column({0, 0});
  struct Case {
    std::vector<const mxArray*> inputs;
    const char* message;
  };
  const std::vector<Case> cases = {
      {{name.get(), table.get(), xi.get()}, "4 inputs required."},
      {{name.get(), one_row.get(), xi.get(), state.get()}, "at least 2 rows"},
      {{name.get(), table.get(), xi.get(), short_state.get()}, "needs 3 entries"},
      {{name.get(), unordered.get(), xi.get(), state.get()}, "does not settle"},
      {{name.get(), table.get(), nan_query.get(), state.get()}, "does not settle"},
  };
  for (const auto& c : cases) {
    auto r = stepra(1, c.inputs);
    EXPECT_TRUE(r.failed);
    EXPECT_FALSE(r.escaped);
    // The expected text is looked up inside the message, since the full message may carry more
    // than the fragment listed.
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    EXPECT_TRUE(r.outputs.empty());
  }
  // Three of the cases pass this state, two of them through a search that fails. It stays at zero
  // because nothing is stored before a search has settled.
  EXPECT_EQ(values(state.get()), (std::vector<double>{0, 0, 0}));
}

TEST(Stepra, LinInterpUpdatesTheStateSeenByEverySharingVariable) {
  auto name = make_string("lininterp");
  auto table = make_double(3, 2, {0, 1, 2, 10, 20, 40});
  auto state = make_column({0, 0, 0});
  // The alias shares the data of state, so it shows the write only if stepra stores into the
  // existing block. A private copy would leave the alias at zeros.
  auto alias = mexhost::share(state.get());
  auto xi = make_column({1.5});
  auto r = stepra(1, {name.get(), table.get(), xi.get(), state.get()});
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(values(alias.get()), (std::vector<double>{1, 1.5, 0.5}));
  auto nan = make_column({std::nan("")});
  r = stepra(1, {name.get(), table.get(), nan.get(), state.get()});
  EXPECT_TRUE(r.failed);
  // The failed query keeps the position of the last good one, so a caller can resume from it.
  EXPECT_EQ(values(alias.get()), (std::vector<double>{1, 1.5, 0.5}));
}

TEST(Stepra, StoreLastStepWritesInPlaceVisibleToSharedVariables) {
  auto name = make_string("storelaststep");
  // The rows are degrees of freedom and the columns are u, v and a, so the three vectors of two
  // values fill the array in storage order as 1 to 6.
  auto last = make_double(2, 3);
  auto alias = mexhost::share(last.get());
  auto u = make_column({1, 2}), v = make_column({3, 4}), a = make_column({5, 6});
  auto r = stepra(0, {name.get(), last.get(), u.get(), v.get(), a.get()});
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(values(alias.get()), (std::vector<double>{1, 2, 3, 4, 5, 6}));

  // The last vector has one value where two rows are needed. If it were copied before its length
  // was checked, the 9 would land in the fifth entry.
  auto shorter = make_column({9});
  r = stepra(0, {name.get(), last.get(), u.get(), v.get(), shorter.get()});
  EXPECT_TRUE(r.failed);
  EXPECT_EQ(values(last.get()), (std::vector<double>{1, 2, 3, 4, 5, 6}));
  r = stepra(0, {name.get(), last.get(), u.get(), v.get()});
  EXPECT_TRUE(r.failed);
  EXPECT_NE(r.error.find("missing"), std::string::npos);
}

// Builds the output record that newmarkinterp fills. cur holds the number of output times already
// passed and the last of them, data the output times, OutInd the one-based degrees of freedom to
// record, and def one column per time, starting at zero.
ArrayPtr output_struct(const std::vector<double>& cur, const std::vector<double>& data,
                       const std::vector<std::int32_t>& ind, mwSize def_rows, mwSize def_cols) {
  std::vector<std::pair<std::string, ArrayPtr>> fields;
  fields.emplace_back("cur", make_column(cur));
  fields.emplace_back("data", make_column(data));
  fields.emplace_back("OutInd", mexhost::make_int32_column(ind));
  fields.emplace_back("def", make_double(def_rows, def_cols));
  return mexhost::make_struct(std::move(fields));
}

// newmarkinterp on `out` over [t0, t1], one dof moving from u = 0 at v = 1, a = 0, beta = 1/4.
mexhost::CallResult newmark_unit_velocity(const mxArray* out, double t0, double t1) {
  // With the old and new accelerations both zero, the beta terms vanish and the displacement at
  // time t is simply t - t0. The expected values below can therefore be worked out by hand.
  auto name = make_string("newmarkinterp");
  auto beta = mexhost::make_scalar(0.25), ignored = mexhost::make_scalar(0);
  auto last = make_double(1, 3, {0, 1, 0});
  auto a_new = make_column({0});
  auto from = mexhost::make_scalar(t0), to = mexhost::make_scalar(t1);
  return stepra(0, {name.get(), out, beta.get(), ignored.get(), last.get(), a_new.get(), from.get(),
                    to.get()});
}

TEST(Stepra, NewmarkInterpFillsOutputTimesInsideTheStep) {
  // Of the three times just 0.2 lies in [0.15, 0.25], so the second column gets 0.2 - 0.15 = 0.05.
  // The time 0.1, already past when the step starts, is counted but not written, which is why cur
  // ends at 2.
  auto out = output_struct({0, 0}, {0.1, 0.2, 0.3}, {1}, 1, 3);
  auto r = newmark_unit_velocity(out.get(), 0.15, 0.25);
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(values(mxGetField(out.get(), 0, "cur")), (std::vector<double>{2, 0.2}));
  auto def = values(mxGetField(out.get(), 0, "def"));
  EXPECT_EQ(def[0], 0);
  EXPECT_NEAR(def[1], 0.05, 1e-15);
  EXPECT_EQ(def[2], 0);

  // Delta = 0.1 from t0 = 0.1: u + 0.1 v.
  auto fresh = output_struct({0, 0}, {0.2}, {1}, 1, 1);
  // The output time equals the end of the step and is still recorded, so the end belongs to the
  // step.
  r = newmark_unit_velocity(fresh.get(), 0.1, 0.2);
  EXPECT_NEAR(values(mxGetField(fresh.get(), 0, "def"))[0], 0.1, 1e-15);
}

TEST(Stepra, NewmarkInterpResumesFromTheStoredPosition) {
  // Times 0.1, 0.2, 0.3 in a step [0.15, 0.35]; cur(1) = 2 says that the first two rows are
  // done, so only the third is written: a scan from the start would overwrite row 2.
  auto out = output_struct({2, 0.2}, {0.1, 0.2, 0.3}, {1}, 1, 3);
  // The marker -7 cannot come out of the interpolation here, so an untouched column can be told
  // from one that was written with 0.
  std::fill_n(mxGetPr(mxGetField(out.get(), 0, "def")), 3, -7.0);
  // Other variables holding the same cur and def see the writes.
  auto cur = mexhost::share(mxGetField(out.get(), 0, "cur"));
  auto def = mexhost::share(mxGetField(out.get(), 0, "def"));
  auto r = newmark_unit_velocity(out.get(), 0.15, 0.35);
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(values(cur.get()), (std::vector<double>{3, 0.3}));
  const auto d = values(def.get());
  // Row 2 is the telling one: its time 0.2 lies inside the step, and a scan from the start would
  // have put 0.05 there. The third becomes 0.3 - 0.15 = 0.15.
  EXPECT_EQ(d[0], -7);
  EXPECT_EQ(d[1], -7);
  EXPECT_NEAR(d[2], 0.15, 1e-15);
}

TEST(Stepra, NewmarkInterpChecksBeforeWriting) {
  auto name = make_string("newmarkinterp");
  auto beta = mexhost::make_scalar(0.25), ignored = mexhost::make_scalar(0);
  // Two rows mean two degrees of freedom, which makes 1..2 the valid range for OutInd in the cases
  // below.
  auto last = make_double(2, 3, {0, 0, 1, 1, 0, 0});
  auto a_new = make_column({0, 0});
  auto t0 = mexhost::make_scalar(0), t1 = mexhost::make_scalar(1);
  struct Case {
    ArrayPtr out;
    const char* message;
  };
  std::vector<Case> cases;
  // Index 3 is one past the last degree of freedom, and 0 in the next case is below the first
  // because the indices count from one.
  cases.push_back({output_struct({0, 0}, {0.5}, {3}, 1, 1), "outside 1..2"});
  cases.push_back({output_struct({0, 0}, {0.5}, {0}, 1, 1), "outside 1..2"});
  // Two recorded degrees of freedom at two times need 4 entries, but a 2-by-1 def has room for 2.
  cases.push_back({output_struct({0, 0}, {0.5, 0.6}, {1, 2}, 2, 1), "def has 2 entries"});
  cases.push_back({output_struct({0}, {0.5}, {1}, 1, 1), "cur needs 2 entries"});
  {
    // output_struct stores OutInd as int32, so this case builds its record by hand to pass the
    // index 1 as a double. The value is in range and the refusal is about the type alone.
    std::vector<std::pair<std::string, ArrayPtr>> fields;
    fields.emplace_back("cur", make_column({0, 0}));
    fields.emplace_back("data", make_column({0.5}));
    fields.emplace_back("OutInd", make_column({1}));
    fields.emplace_back("def", make_double(1, 1));
    cases.push_back({mexhost::make_struct(std::move(fields)), "ind must be int32"});
  }
  for (auto& c : cases) {
    auto r = stepra(0, {name.get(), c.out.get(), beta.get(), ignored.get(), last.get(), a_new.get(),
                        t0.get(), t1.get()});
    EXPECT_TRUE(r.failed);
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    // The time 0.5 lies inside the step [0, 1], so a call that got past the checks would have
    // advanced the count in cur. It still reads 0.
    EXPECT_EQ(values(mxGetField(c.out.get(), 0, "cur"))[0], 0);
  }
  // The input count includes the command name, and it is checked before the second input is used
  // as a record: a plain scalar there gets the count message.
  auto r = stepra(0, {name.get(), beta.get()});
  EXPECT_EQ(r.error, "8 inputs required.");
}

// Without text there is no command to look up. The call must end as a reported host error, with no
// exception getting out.
TEST(Stepra, FirstInputMustBeText) {
  auto number = mexhost::make_scalar(3);
  auto r = stepra(0, {number.get()});
  EXPECT_TRUE(r.failed);
  EXPECT_FALSE(r.escaped);
}

} // namespace
