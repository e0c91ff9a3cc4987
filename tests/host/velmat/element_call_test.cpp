// The element-matrix call through the host layer: output sizing from point, the writes into
// the caller's point and integ, the call kinds of the dispatch, and every refusal, each ending
// cleanly before anything of the caller's is written.
#include "tests/host/velmat/solid_fixture.h"

namespace {

using namespace solid_test;

// The index depends on the order of the fixture's table: entry 1 is the eight-node solid and entry
// 0 the tetrahedron used by ScaledStiffnessAndBlockOffsets, so reordering that table breaks both.
const SolidCase& hexa8() {
  return solids()[1];
}

// One call and what it must leave behind. A length of 0 asks for the default size of output 1. The
// content codes also take the value 3, which leaves the values of that output unchecked.
struct SizingCase {
  const char* what;
  int kind, length, length2, nlhs;
  std::size_t size1, size2;    // output lengths
  std::int32_t point1, point2; // point(1), point(2) after the call
  int content1, content2;      // 1 stiffness, 2 mass, 0 zeros
};

TEST(ElementCall, SizesOutputsAndWritesPointAndInteg) {
  // The comparison below is exact, so the geometry used for these two references has to be the one
  // behind hexa8_input.
  const auto K = element_values(hexa8(), 1, geometry(hexa8(), 0.05));
  const auto M = element_values(hexa8(), 2, geometry(hexa8(), 0.05));
  // A symmetric matrix of 24 DOFs is packed into 24 * 25 / 2 = 300 values, the default for the
  // matrix kinds; kind 100 defaults to one value per DOF, 24. With kind 0 and one output, point(2)
  // still becomes 300 although there is no second output, and the mass is what remains in output
  // 1. In the other kinds point(2) stays as given: 7 remains 7, and when two outputs are asked
  // for, a 5 gives five zeros.
  const SizingCase cases[] = {
      {"kind 0, two outputs", 0, 0, 0, 2, 300, 300, 300, 300, 1, 2},
      {"kind 0, one output: the mass follows the stiffness", 0, 0, 0, 1, 300, 0, 300, 300, 2, 0},
      {"kind 1 default", 1, 0, 7, 1, 300, 0, 300, 7, 1, 0},
      {"kind 2 given length", 2, 400, 0, 1, 400, 0, 400, 0, 2, 0},
      {"kind 1 with an unused second output", 1, 0, 5, 2, 300, 5, 300, 5, 1, 0},
      {"kind 100 default", 100, 0, 0, 1, 24, 0, 24, 0, 3, 0},
  };
  for (const SizingCase& c : cases) {
    ElementInput in = hexa8_input(c.kind);
    in.length = c.length;
    in.length2 = c.length2;
    in.nlhs = c.nlhs;
    auto out = run_element(in);
    ASSERT_FALSE(out.result.failed) << c.what << ": " << out.result.error;
    EXPECT_EQ(out.out1.size(), c.size1) << c.what;
    EXPECT_EQ(out.out2.size(), c.size2) << c.what;
    EXPECT_EQ(out.point[0], c.point1) << c.what;
    EXPECT_EQ(out.point[1], c.point2) << c.what;
    EXPECT_EQ(out.integ[4], c.kind) << c.what;
    // A null pointer stands for an output of zeros, and also for code 3, which the loop skips
    // before comparing.
    const std::vector<double>* expect[2] = {c.content1 == 1   ? &K
                                            : c.content1 == 2 ? &M
                                                              : nullptr,
                                            c.content2 == 1   ? &K
                                            : c.content2 == 2 ? &M
                                                              : nullptr};
    const std::vector<double>* got[2] = {&out.out1, &out.out2};
    for (int o = 0; o < 2; ++o) {
      if ((o == 0 ? c.content1 : c.content2) == 3) continue;
      for (std::size_t k = 0; k < got[o]->size(); ++k) {
        // A given length beyond the matrix must leave a zero tail: with length 400, values 0 to
        // 299 are the mass and values 300 to 399 are 0.
        const double want = expect[o] && k < expect[o]->size() ? (*expect[o])[k] : 0.0;
        ASSERT_EQ((*got[o])[k], want) << c.what << " output " << o + 1 << " value " << k;
      }
    }
  }
}

// Kind 4 must equal 0.02 times the kind 1 result, with the element block and the props block both
// moved away from the start. The same input then runs again through run_element, because
// element_values hands back the values alone and the writes into point and integ have to be seen
// too.
TEST(ElementCall, ScaledStiffnessAndBlockOffsets) {
  const SolidCase& tet = solids()[0];
  const auto X = geometry(tet, 0.05);
  const auto K = element_values(tet, 1, X);
  ElementInput in;
  in.factor = 0.02;
  // Four nodes with three DOFs each give 12 * 13 / 2 = 78 packed values. Kind 4 needs this length
  // spelled out: the refusal table below shows that a length of 0 is an error for it, not a
  // request for the default.
  in.length = 78;
  in.b = 3; // blocks away from the start of integ and props
  in.c = 5;
  const auto scaled = element_values(tet, 4, X, in);
  ASSERT_EQ(scaled.size(), K.size());
  for (std::size_t k = 0; k < K.size(); ++k) EXPECT_DOUBLE_EQ(scaled[k], 0.02 * K[k]);

  // run_element describes the call from the input alone, so the name, kind, coordinates, row count
  // and DOF count are filled in here.
  in.name = "tetra4";
  in.kind = 4;
  in.coords = X;
  in.rows = 4;
  in.n = 12;
  auto out = run_element(in);
  ASSERT_FALSE(out.result.failed) << out.result.error;
  // The kind slot is the fifth entry of the element block, so with b = 3 it lies at index 3 + 4 =
  // 7.
  EXPECT_EQ(out.integ[3 + 4], 4);
  EXPECT_EQ(out.point[0], 78);
  EXPECT_EQ(out.integ[0], -9); // the entries before the block are not touched
}

// A kind 0 call with two outputs writes both default lengths into point and the kind into integ.
// The writes are checked on other variables that share the data, which proves they happen in
// place.
TEST(ElementCall, WritesReachEveryVariableSharingPointAndInteg) {
  auto name = mexhost::make_string("hexa8");
  auto point = mexhost::make_int32_column({0, 0, 0, 0, 0, 0, 0, 0});
  // The kind slot starts at -1 because the kind written is 0; a slot that already held 0 could not
  // show the write.
  auto integ = mexhost::make_int32_column({0, 0, 24, 0, -1, 0, 0, 2});
  // The shares are taken before the call. If the call copied point or integ before writing, these
  // two would keep their old values.
  auto point_copy = mexhost::share(point.get());
  auto integ_copy = mexhost::share(integ.get());
  auto props = mexhost::make_column({1, 1, 200, 0.3});
  auto coords = mexhost::make_double(8, 3, geometry(hexa8(), 0.05));
  auto r =
      test_support::velmat(2, {name.get(), point.get(), integ.get(), props.get(), coords.get()});
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(mexhost::int32_values(point_copy.get()),
            (std::vector<std::int32_t>{300, 300, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(mexhost::int32_values(integ_copy.get()),
            (std::vector<std::int32_t>{0, 0, 24, 0, 0, 0, 0, 2}));
}

TEST(ElementCall, AbsentInputsStandForCoords) {
  // With five inputs the displacements of a stress call are the coords data itself.
  const auto X = geometry(hexa8(), 0.05);
  ElementInput in = hexa8_input(200);
  in.length = 48;
  const auto five = run_element(in);
  ASSERT_FALSE(five.result.failed) << five.result.error;
  // The seven-input call names the displacements explicitly in input 7. Passing the coordinates
  // there must give the same stresses as leaving the inputs out, bit for bit.
  in.input6 = {0};
  in.input7 = X;
  const auto seven = run_element(in);
  ASSERT_FALSE(seven.result.failed) << seven.result.error;
  EXPECT_EQ(five.out1, seven.out1);
  // Two outputs full of zeros would also compare equal, so at least one nonzero stress is
  // required.
  EXPECT_GT(max_abs(five.out1), 0);
}

// A row spoils one thing in an otherwise accepted call. The change is a plain function pointer, so
// the lambdas in the table cannot capture anything.
struct Refusal {
  const char* what;
  void (*change)(ElementInput&);
  const char* message; // fragment of the error
};

TEST(ElementCall, RefusesArraysTooSmallBeforeWritingAnything) {
  // The ranges in the messages are 1-based and follow from the change. Dropping one entry leaves
  // integ with 7 of the 8 it needs; law 1 reads nine constants, props(3) to props(11); three flags
  // leave point at 11 entries where twelve flags reach from 9 to 20. For n = 70000 the default
  // length 70000 * 70001 / 2 = 2450035000 exceeds the int32 maximum of 2147483647.
  const Refusal cases[] = {
      {"b negative", [](ElementInput& in) { in.b = -1; }, "point(6) = -1 places the element block"},
      {"c negative", [](ElementInput& in) { in.c = -2; }, "point(7) = -2 is a negative offset"},
      {"law selector past integ", [](ElementInput& in) { in.integ_drop = 1; },
       "hexa8 stiffness (law selector and elasticity data) reads integ(8:8), but integ has 7"},
      {"elasticity data past props", [](ElementInput& in) { in.elastic = {200}; },
       "hexa8 stiffness (law selector and elasticity "
       "data) reads props(3:4), but props has 3"},
      {"nine constants past props", [](ElementInput& in) { in.law = 1; },
       "reads props(3:11), but props has 4"},
      {"coords with a missing row", [](ElementInput& in) { in.rows = 7, in.coords.resize(21); },
       "hexa8 needs coords with one row per node (8 rows)"},
      {"coords with two columns", [](ElementInput& in) { in.coords.resize(16); },
       "got 8 rows holding 16 values"},
      {"stiffness into a short output", [](ElementInput& in) { in.length = 50; },
       "hexa8 stiffness writes 300 values, but output 1 has 50"},
      {"mass into a short second output",
       [](ElementInput& in) { in.kind = 0, in.nlhs = 2, in.length = 300, in.length2 = 10; },
       "hexa8 mass writes 300 values, but output 2 has 10"},
      {"mass without a density", [](ElementInput& in) { in.kind = 2, in.props_drop = 4; },
       "hexa8 mass (density) reads props(1:1), but props has 0"},
      {"scaled stiffness without its factor",
       [](ElementInput& in) { in.kind = 4, in.length = 300, in.c = 3, in.props_drop = 3; },
       "scaled stiffness (factor) reads props(5:5), but props has 4"},
      {"scaled stiffness without a length", [](ElementInput& in) { in.kind = 4; },
       "writes 300 values, but output 1 has 0"},
      {"stresses without displacements",
       [](ElementInput& in) {
         // The length of 48 is given so that the output is not what stops the call; two
         // displacements stand where 24 are read.
         in.kind = 200, in.length = 48, in.input6 = {0}, in.input7 = {1, 2};
       },
       "stresses (displacements) reads input 7(1:24), but input 7 has 2"},
      {"load without face flags", [](ElementInput& in) { in.kind = 100, in.flags.resize(3); },
       "load (face flags) reads point(9:20), but point has 11"},
      {"load with short volume forces",
       [](ElementInput& in) { in.kind = 100, in.input6 = {0}, in.input7.assign(23, 0); },
       "nodal volume forces) reads input 7(1:24)"},
      {"load on face 6 with short face data",
       [](ElementInput& in) {
         // Flag 11 is point(20), the last of the twelve. Input 7 has its full 24 values, so the
         // volume force check passes and the short face data, 90 values instead of 96, is what
         // gets refused.
         in.kind = 100, in.flags[11] = 1, in.input6.assign(90, 0), in.input7.assign(24, 0);
       },
       "tractions and pressures) reads input 6(1:96), but input 6 has 90"},
      {"negative output length", [](ElementInput& in) { in.length = -3; },
       "point(1) = -3 is not a valid output length"},
      {"negative degrees of freedom", [](ElementInput& in) { in.n = -4; },
       "integ(point(6)+3) = -4 is not a number of degrees of freedom"},
      {"default length beyond int32", [](ElementInput& in) { in.n = 70000; },
       "is not a valid output length"},
  };
  for (const Refusal& c : cases) {
    // Each case starts from a fresh kind 1 input. Where the length is left at 0, a default of 300
    // written too early would show in point(1).
    ElementInput in = hexa8_input(1);
    c.change(in);
    auto out = run_element(in);
    EXPECT_TRUE(out.result.failed) << c.what;
    EXPECT_FALSE(out.result.escaped) << c.what;
    EXPECT_NE(out.result.error.find(c.message), std::string::npos)
        << c.what << ": " << out.result.error;
    // Nothing of the caller's was written: point keeps its lengths, integ its kind slot.
    EXPECT_EQ(out.point[0], in.length) << c.what;
    // With b = -1 the block has no place in integ, and index b + 4 = 3 is not a kind slot. For the
    // other cases -1 is the value the slot holds before the call.
    if (in.b >= 0) {
      EXPECT_EQ(out.integ[in.b + 4], -1) << c.what;
    }
  }
}

// These calls bypass run_element, since its input description cannot leave out an argument or
// change the class of one.
TEST(ElementCall, RefusesMissingAndMistypedInputs) {
  auto name = mexhost::make_string("hexa8");
  auto point = mexhost::make_int32_column({0, 0, 0, 0, 1, 0, 0});
  auto point_short = mexhost::make_int32_column({0, 0, 0, 0, 1, 0});
  auto integ = mexhost::make_int32_column({0, 0, 24, 0, 0, 0, 0, 2});
  // Four entries end just before the kind slot, the fifth entry of a block placed at offset 0.
  auto integ_short = mexhost::make_int32_column({0, 0, 24, 0});
  auto dpoint = mexhost::make_column({0, 0, 0, 0, 1, 0, 0});
  auto dinteg = mexhost::make_column({0, 0, 24, 0, 0, 0, 0, 2});
  auto props = mexhost::make_column({1, 1, 200, 0.3});
  auto coords = mexhost::make_double(8, 3, geometry(hexa8(), 0));
  // The inputs are borrowed pointers; the arrays declared above own the data and have to outlive
  // the table.
  struct Case {
    std::vector<const mxArray*> inputs;
    const char* message;
  };
  // The rows fix the order of the checks as well as their texts. When point and integ are both
  // double, the message names integ, so integ is tested first; with the name and a double point
  // alone, the class of point is reported instead of the count.
  const Case cases[] = {
      {{name.get(), point.get(), integ.get(), props.get()},
       "element call 'hexa8' has 4 inputs; it needs the element name, point, integ, props and "
       "coords"},
      {{name.get()}, "has 1 input;"},
      {{name.get(), dpoint.get(), dinteg.get(), props.get(), coords.get()}, "integ must be int32"},
      {{name.get(), dpoint.get(), integ.get(), props.get(), coords.get()}, "point must be int32"},
      // The classes of point and integ are tested before the count of inputs.
      {{name.get(), point.get(), dinteg.get()}, "integ must be int32"},
      {{name.get(), dpoint.get(), integ.get(), props.get()}, "point must be int32"},
      {{name.get(), dpoint.get()}, "point must be int32"},
      {{name.get(), point_short.get(), integ.get(), props.get(), coords.get()},
       "point has 6 entries; an element call reads at least 7"},
      {{name.get(), point.get(), integ_short.get(), props.get(), coords.get()},
       "point(6) = 0 places the element block outside integ"},
  };
  for (const Case& c : cases) {
    auto r = test_support::velmat(1, c.inputs);
    EXPECT_TRUE(r.failed);
    EXPECT_FALSE(r.escaped);
    // The class messages are compared whole, which also proves that no prefix with the element
    // name is added to them; the others are matched by a fragment.
    if (std::string(c.message).find("must be int32") != std::string::npos)
      EXPECT_EQ(r.error, c.message);
    else
      EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
  }
}

// An unknown name is answered differently by each group of kinds: the matrix kinds print the
// quoted name before failing, while the load and stress kinds print nothing. A kind outside the
// supported set fails with its own message even for a known element.
TEST(ElementCall, MessagesOfTheDispatch) {
  struct Case {
    const char* name;
    int kind, problem;
    const char* message; // null: the call succeeds and leaves the output at zero
    const char* printed;
  };
  const Case cases[] = {
      {"hexa8", 3, 0, "Not supported call type", ""},
      {"hexa8", 7, 0, "Not supported call type", ""},
      {"hexa8", -1, 0, "Not supported call type", ""},
      {"Hexa8", 1, 0, "Error computing matrix : not implemented", "'Hexa8'\n"},
      {"Hexa8", 0, 0, "Error computing matrix : not implemented", "'Hexa8'\n"},
      {"Hexa8", 4, 0, "Error computing matrix : not implemented", "'Hexa8'\n"},
      {"cvs", 2, 0, "Error computing matrix : not implemented", "'cvs'\n"},
      {"Hexa8", 100, 0, "Error computing RHS : not implemented", ""},
      {"q9a", 100, 0, "Error computing RHS : q9a not implemented", ""},
      {"q9a", 100, 3, "Error computing RHS : q9a not implemented", ""},
      {"q5p", 100, 3, "Error computing RHS : q5a not implemented", ""},
      {"Hexa8", 200, 1, "Error computing stresses : not implemented", ""},
      {"Hexa8", 200, 3, nullptr, ""},
  };
  for (const Case& c : cases) {
    ElementInput in = hexa8_input(c.kind);
    in.name = c.name;
    in.problem = c.problem;
    // A given length keeps the size rules out of the way, and it fixes the ten zeros expected from
    // the one case that succeeds.
    in.length = 10;
    auto out = run_element(in);
    EXPECT_FALSE(out.result.escaped);
    EXPECT_EQ(out.result.printed, c.printed) << c.name << " kind " << c.kind;
    if (c.message) {
      EXPECT_TRUE(out.result.failed);
      EXPECT_EQ(out.result.error, c.message) << c.name << " kind " << c.kind;
    } else {
      ASSERT_FALSE(out.result.failed) << out.result.error;
      EXPECT_EQ(out.out1, std::vector<double>(10, 0.0));
    }
    // The kind slot holds the call kind whether the dispatch succeeded or refused.
    EXPECT_EQ(out.integ[4], c.kind) << c.name << " kind " << c.kind;
  }
}

} // namespace
