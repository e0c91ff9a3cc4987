// Refusals of the plane, axisymmetric and Fourier elements: every array too short for what the
// selected routine reads, the q5p law message, and the combinations that compute nothing. A
// refused call writes nothing into point and integ.
#include "tests/host/velmat/planar_fixture.h"

namespace {

using namespace planar_test;
using solid_test::run_element;

// A valid call of each kind on t3p (plane) that a case then breaks.
ElementInput t3p_call(int kind, int problem) {
  // The arrays built here hold exactly as many values as the refusal messages below ask for, so a
  // case can cut a single entry and cross the limit. Adding spare entries here would turn several
  // refusals into successes.
  ElementInput in;
  in.name = "t3p", in.kind = kind, in.problem = problem, in.law = 1;
  in.coords = {0, 1, 0, 0, 0, 1}, in.rows = 3, in.n = 6;
  // The two elastic values are padded to six and followed by three thermal ones, nine in all. Two
  // entries precede them in props, which gives 11 and puts the thermal vector at props(9:11).
  in.elastic = with_alpha({1, 0.2}, {1e-5, 0, 1e-5});
  // For three nodes the load data end at 18 + 3 = 21: the nodal temperatures follow the 18 values
  // of edge data.
  if (kind == 100)
    in.input6 = std::vector<double>(21, 0.0), in.input7 = std::vector<double>(6, 0.0);
  if (kind == 200) in.input6 = std::vector<double>(6, 0.0), in.input7 = std::vector<double>(6, 0.0);
  // An axisymmetric stress call returns four values and a plane one three. The caller has to state
  // this length, since the output is sized from it.
  if (kind == 200) in.length = problem == 3 ? 4 : 3;
  return in;
}

// Each case starts from a valid call and breaks it in one respect. The whole error text is
// compared, so a change of wording, range or entry count in a message has to be repeated here.
TEST(PlanarRefusals, ArraysTooShortForTheRoutineAreRefusedBeforeAnyWrite) {
  struct Case {
    const char* what;
    ElementInput in;
    const char* message;
  };
  std::vector<Case> cases;
  // The input is taken by value, so a block can go on changing its own copy without touching the
  // stored case.
  auto add = [&](const char* what, ElementInput in, const char* message) {
    cases.push_back({what, std::move(in), message});
  };
  {
    auto in = t3p_call(1, 1);
    in.coords = {0, 1, 0, 1, 0, 0, 0, 1}, in.rows = 4;
    add("coords rows", in,
        "t3p needs coords with one row per node (3 rows) and columns x, y; got 4 rows holding 8 "
        "values");
  }
  {
    auto in = t3p_call(1, 1);
    // The row count is right here, so only the number of values, 3 instead of 3 x 2 = 6, can cause
    // the refusal.
    in.coords = {0, 1, 0}, in.rows = 3;
    add("coords columns", in,
        "t3p needs coords with one row per node (3 rows) and columns x, y; got 3 rows holding 3 "
        "values");
  }
  {
    auto in = t3p_call(1, 1);
    // A full integ has entries up to the law selector at 8; dropping one leaves 7, and the problem
    // kind at 7 can still be read.
    in.integ_drop = 1;
    add("law selector", in,
        "t3p stiffness (law selector and elasticity data) reads integ(8:8), but integ has 7 "
        "entries");
  }
  // An integ that ends before the problem kind: the matrices would compute nothing and the
  // loads take the plane route without it.
  for (int kind : {1, 100}) {
    auto in = t3p_call(kind, 1);
    in.integ_drop = 2;
    add("problem kind", in, "t3p problem kind reads integ(7:7), but integ has 6 entries");
  }
  {
    auto in = t3p_call(1, 1);
    in.law = 0; // six constants
    // Two leading entries plus five constants make 7, one short of props(3:8).
    in.elastic = {1, 2, 3, 4, 5};
    add("six constants", in,
        "t3p stiffness (law selector and elasticity data) reads props(3:8), but props has 7 "
        "entries");
  }
  {
    auto in = t3p_call(1, 3);
    in.law = 3; // five constants in axisymmetry
    // Law 3 needs one constant fewer than law 0, so the range ends at 7, and 2 + 4 = 6 entries
    // fall one short.
    in.elastic = {1, 2, 3, 4};
    add("five constants", in,
        "t3p stiffness (law selector and elasticity data) reads props(3:7), but props has 6 "
        "entries");
  }
  {
    auto in = t3p_call(100, 1);
    in.input7.resize(5);
    add("volume forces", in,
        "t3p load (nodal volume forces) reads input 7(1:6), but input 7 has 5 entries");
  }
  {
    auto in = t3p_call(100, 1);
    // Eight entries of point precede the flags, so five flags end at 13 while three edges need
    // six, up to 14.
    in.flags.resize(5);
    add("edge flags", in, "t3p load (edge flags) reads point(9:14), but point has 13 entries");
  }
  {
    auto in = t3p_call(100, 1);
    in.input6.resize(20);
    add("temperatures", in,
        "t3p load (edge tractions, pressures and temperatures) reads input 6(1:21), but input 6 "
        "has 20 entries");
  }
  {
    auto in = t3p_call(100, 1);
    // Cutting the last thermal value leaves 2 + 8 = 10 entries. The elasticity data stay complete,
    // so the refusal comes from the thermal read alone.
    in.elastic.resize(8);
    add("thermal vector", in,
        "t3p load (thermal expansion) reads props(9:11), but props has 10 entries");
  }
  {
    auto in = t3p_call(100, 3);
    in.name = "t6p", in.coords = std::vector<double>(12, 1.0), in.rows = 6, in.n = 12;
    in.input7 = std::vector<double>(12, 0.0);
    in.input6.resize(32); // the axisymmetric temperatures end at entry 33
    add("t6p axisymmetric load data", in,
        "t6p load (edge tractions, pressures and temperatures) reads input 6(1:33), but input 6 "
        "has 32 entries");
  }
  {
    auto in = t3p_call(100, 1);
    in.name = "q8p", in.coords = std::vector<double>(16, 1.0), in.rows = 8, in.n = 16;
    in.input7 = std::vector<double>(16, 0.0);
    // Only the last of the eight flags is set. The pressures start after 24 values and take three
    // per edge, so the fourth edge ends at 24 + 4 x 3 = 36.
    in.flags = {0, 0, 0, 0, 0, 0, 0, 1};
    in.input6.resize(35); // the last edge's pressures end at entry 36
    add("q8p flagged pressures", in,
        "q8p load (edge tractions, pressures and temperatures) reads input 6(1:36), but input 6 "
        "has 35 entries");
  }
  {
    auto in = t3p_call(200, 1);
    in.input7.resize(5);
    add("displacements", in,
        "t3p stresses (displacements) reads input 7(1:6), but input 7 has 5 entries");
  }
  {
    auto in = t3p_call(200, 1);
    in.input6.resize(5);
    add("stress temperatures", in,
        "t3p stresses (thermal expansion and nodal temperatures) reads input 6(1:6), but input 6 "
        "has 5 entries");
  }
  {
    auto in = t3p_call(200, 3);
    in.length = 3; // the axisymmetric stresses are four values
    add("stress output", in,
        "t3p stresses writes 4 values, but output 1 has 3 (its length is point(1))");
  }
  {
    auto in = t3p_call(2, 1);
    // The mass is stored as one triangle of a symmetric 6 x 6 matrix: 6 x 7 / 2 = 21 values.
    in.length = 20;
    add("mass output", in,
        "t3p mass writes 21 values, but output 1 has 20 (its length is point(1))");
  }
  {
    auto in = t3p_call(2, 3);
    // The drop covers the elastic values and the two entries before them, so props ends up empty.
    in.props_drop = static_cast<int>(in.elastic.size()) + 2;
    add("density", in, "t3p mass (density) reads props(1:1), but props has 0 entries");
  }
  {
    auto in = t3p_call(1, 3);
    in.name = "q9a", in.coords = std::vector<double>(18, 1.0), in.rows = 9, in.n = 27;
    in.elastic = {1};
    add("q9a modulus and ratio", in,
        "q9a stiffness (law selector and elasticity data) reads props(3:4), but props has 3 "
        "entries");
  }
  // The same law is refused for the matrices and for the stresses, with the same text. The other
  // arrays are resized to five nodes and ten DOFs so that the law is what fails.
  for (int kind : {1, 200, 0}) {
    auto in = t3p_call(kind, 1);
    in.name = "q5p", in.coords = std::vector<double>(10, 1.0), in.rows = 5, in.n = 10;
    in.input7 = std::vector<double>(10, 0.0);
    in.law = 3;
    add("q5p law", in, "CHOIX CONTRAINTES OU DEFORMATIONS PLANES ?");
  }
  for (Case& c : cases) {
    auto out = run_element(c.in);
    EXPECT_FALSE(out.result.escaped) << c.what;
    // This stops the test at the first call that goes through, because the checks after it only
    // make sense for a refused call.
    ASSERT_TRUE(out.result.failed) << c.what;
    EXPECT_EQ(out.result.error, c.message) << c.what;
    // Nothing written: point keeps its lengths, integ its kind slot as created.
    EXPECT_EQ(out.point[0], c.in.length) << c.what;
    EXPECT_EQ(out.integ[4], -1) << c.what;
  }
}

TEST(PlanarRefusals, CombinationsThatComputeNothingAndTheDispatchMessages) {
  struct Case {
    const char* name;
    int rows, kind, problem;
    const char* message; // null: success with the output left at zero
  };
  const Case cases[] = {
      {"q4p", 4, 1, 0, nullptr},
      {"t6p", 6, 2, 4, nullptr},
      {"q9a", 9, 1, 1, nullptr},
      {"q5p", 5, 200, 3, nullptr},
      {"q9a", 9, 200, 3, nullptr},
      {"q9a", 9, 200, 1, "Error computing stresses : not implemented"},
      {"q9a", 9, 100, 3, "Error computing RHS : q9a not implemented"},
      {"q5p", 5, 100, 3, "Error computing RHS : q5a not implemented"},
      {"q5p", 5, 7, 1, "Not supported call type"},
  };
  for (const Case& c : cases) {
    ElementInput in;
    in.name = c.name, in.kind = c.kind, in.problem = c.problem, in.law = 2;
    // All nodes coincide at (1, 1), so the element has no area. The rows with a null message must
    // succeed on it and leave the output untouched.
    in.coords = std::vector<double>(2 * c.rows, 1.0), in.rows = c.rows, in.n = 2 * c.rows;
    // A fixed length of 12 for every element lets one zero vector serve as the expected output of
    // all the successful rows.
    in.length = 12;
    auto out = run_element(in);
    EXPECT_FALSE(out.result.escaped);
    if (c.message) {
      ASSERT_TRUE(out.result.failed) << c.name;
      EXPECT_EQ(out.result.error, c.message) << c.name;
    } else {
      ASSERT_FALSE(out.result.failed) << c.name << ": " << out.result.error;
      EXPECT_EQ(out.out1, std::vector<double>(12, 0.0)) << c.name << " kind " << c.kind;
    }
  }
  // q5p matrices are plane whatever the problem kind; q8p loads are plane for any kind but 3.
  ElementInput q5;
  q5.name = "q5p", q5.kind = 1, q5.law = 1, q5.rows = 5, q5.n = 10;
  // The x column comes first, then y: a unit square with the fifth node at (9, 9), away from the
  // intersection of the diagonals.
  q5.coords = {0, 1, 1, 0, 9, 0, 0, 1, 1, 9};
  q5.problem = 3;
  const auto axisymmetric_kind = run_element(q5);
  q5.problem = 1;
  EXPECT_EQ(axisymmetric_kind.out1, run_element(q5).out1);
  // Two zero outputs would also compare equal above, so this makes sure a matrix was really
  // computed.
  EXPECT_NE(solid_test::max_abs(axisymmetric_kind.out1), 0);
}

} // namespace
