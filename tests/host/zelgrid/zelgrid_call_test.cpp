// zelgrid's replies and argument checks, in the order they are made, and the messages of the
// import's own failures; no failure leaves memory, a file or an escaped exception behind.
#include "zelgrid_fixture.h"

#include "common/error.h"
#include "zelgrid/element_kinds.h"
#include "zelgrid/node_generation.h"

#include <cstring>

namespace {

using namespace zelgrid_test;
using mexhost::make_double;
using mexhost::make_string;
using nopo::Element;
using nopo::Mesh;

// Runs the importer on meshes written to a scratch folder and checks the exact replies and
// refusals. one_triangle() is the valid starting point: three points in the plane and one element
// whose node numbers count from 1. Tests write it unchanged to probe the arguments, or spoil a
// copy to probe the file checks, then go through call_zelgrid() or import() and inspect the
// result. The base name returned by the folder lacks the ".nopo" suffix, which the expected
// messages add. Two tests count open descriptors and live blocks before their loop and again after
// it.
Mesh one_triangle() {
  Mesh m;
  m.coords = {0, 0, 1, 0, 0, 1};
  Element e;
  e.nodes = {1, 2, 3};
  m.elements = {e};
  return m;
}

// A char row holding every byte of `text`, NUL characters included.
mexhost::ArrayPtr text_with_nul(const std::string& text) {
  // Filler gives the row its full length first. The bytes are then copied by count, so a NUL does
  // not cut the text short; this needs characters stored one byte each.
  auto a = make_string(std::string(text.size(), 'x'));
  std::memcpy(mxGetData(a.get()), text.data(), text.size());
  return a;
}

TEST(ZelgridCall, OneInputGivesTheRevisionWithoutReadingAnything) {
  auto x = make_string("x");
  auto r = call_zelgrid(1, {x.get()});
  ASSERT_FALSE(r.failed);
  EXPECT_EQ(mexhost::text(r.out(0)), "$Revision: 1.10 $  $Date: 2005/07/04 08:29:18 $");
  // Four inputs get the same text as none.
  for (std::size_t inputs : {0, 4}) {
    std::vector<const mxArray*> args(inputs, x.get());
    r = call_zelgrid(1, args);
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.error, "There should be at least 2 input arguments.");
  }
}

TEST(ZelgridCall, ArgumentsAreCheckedInOrder) {
  ScratchFolder folder;
  const std::string base = folder.put("tri", one_triangle());
  auto good = make_string(base);
  auto missing = make_string(base + "_missing");
  auto number = make_double(1, 1, {1});
  auto problem = make_string("2D");
  auto lower = make_string("coque");
  auto option = make_string("v");
  // Read as a C string, this would name the existing file, so the case shows that the name is
  // refused and not silently cut at the NUL.
  auto base_nul = text_with_nul(base + std::string(1, '\0') + "x");
  // The explicit length 4 keeps the NUL and the "x"; without it the string would end after "2D".
  auto problem_nul = text_with_nul(std::string("2D\0x", 4));
  auto option_nul = text_with_nul(std::string("v\0", 2));
  // A 1-by-2 row is relabelled as 2-by-1. The element count stays 2, so the data need not move,
  // and `column` then takes ownership.
  mxArray* text_column = mxCreateString("ab");
  mxSetM(text_column, 2);
  mxSetN(text_column, 1);
  mexhost::ArrayPtr column(text_column);

  struct Case {
    std::vector<const mxArray*> inputs;
    int nlhs;
    std::string error;
  };
  const std::string problems =
      "Second argument <problem> should be in {2D, 3D, AXI, FOURIER, INCOMPRESSIBLE, PLAQUE,  "
      "COQUE}.";
  // Several rows carry a second fault further on, and the expected text shows which check comes
  // first. A missing file is reported before the numeric problem argument, the unknown name
  // "coque" before the numeric option, and five outputs are refused after valid arguments.
  // Reordering the checks changes these replies.
  const std::vector<Case> cases = {
      {{number.get(), problem.get()}, 1, "First argument <nopofile basename> must be a string."},
      {{column.get(), problem.get()},
       1,
       "First argument <nopofile basename> must be a row vector."},
      {{base_nul.get(), problem.get()},
       1,
       "First argument <nopofile basename> must not contain a NUL character."},
      {{missing.get(), number.get()}, 1, base + "_missing.nopo: No such file."},
      {{good.get(), number.get()}, 1, "Second argument <problem> must be a string."},
      {{good.get(), column.get()}, 1, "Second argument <problem> must be a row vector."},
      {{good.get(), problem_nul.get()},
       1,
       "Second argument <problem> must not contain a NUL character."},
      {{good.get(), lower.get(), number.get()}, 1, problems},
      {{good.get(), problem.get(), number.get()}, 1, "Optional third argument should be a string."},
      {{good.get(), problem.get(), column.get()},
       1,
       "Optional third argument should be a row vector."},
      {{good.get(), problem.get(), option_nul.get()},
       1,
       "Optional third argument should not contain a NUL character."},
      {{good.get(), problem.get(), option.get()}, 5, "Too many output arguments."},
      {{good.get(), problem.get()}, 5, "Too many output arguments."},
  };
  // Counted once the inputs exist, so they appear in both the earlier and the later figures. Each
  // result dies at the end of its pass, and what is left over at the end would be a leak.
  const int descriptors = open_descriptors();
  const std::size_t blocks = mexhost::live_blocks();
  for (const Case& c : cases) {
    auto r = call_zelgrid(c.nlhs, c.inputs);
    EXPECT_TRUE(r.failed) << c.error;
    EXPECT_FALSE(r.escaped);
    EXPECT_EQ(r.error, c.error);
    EXPECT_TRUE(r.outputs.empty());
    EXPECT_EQ(r.printed, "") << "nothing is read before the arguments pass";
  }
  EXPECT_EQ(open_descriptors(), descriptors);
  EXPECT_EQ(mexhost::live_blocks(), blocks);
}

TEST(ZelgridCall, EveryProblemNameIsAccepted) {
  ScratchFolder folder;
  Mesh m;
  // One point and no elements, so no element kind has to be found and the problem name alone
  // decides the outcome.
  m.coords = {0, 0};
  const std::string base = folder.put("empty", m);
  // The loop walks the importer's own table, so a name added there is tried here too.
  for (const char* p : zelgrid::problem_names) {
    auto r = import(base, p);
    EXPECT_FALSE(r.failed) << p << ": " << r.error;
  }
}

TEST(ZelgridCall, AFailedCopyOfAnArgumentSaysSo) {
  ScratchFolder folder;
  const std::string base = folder.put("tri", one_triangle());
  auto b = make_string(base);
  auto p = make_string("2D");
  // Armed after both strings are made, so the failure strikes the call and not the preparation of
  // its arguments.
  mexhost::fail_allocation(1);
  auto r = call_zelgrid(1, {b.get(), p.get()});
  EXPECT_TRUE(r.failed);
  EXPECT_FALSE(r.escaped);
  EXPECT_EQ(r.error, "Not enough space.");
}

TEST(ZelgridCall, AnyOptionStartingWithVTracesOthersDoNot) {
  ScratchFolder folder;
  const std::string base = folder.put("tri", one_triangle());
  // The tests ask just whether something was printed, so the wording of the trace can change
  // freely.
  EXPECT_NE(import(base, "2D", 1, "verbose").printed, "");
  EXPECT_EQ(import(base, "2D", 1, "quiet").printed, "");
  EXPECT_EQ(import(base, "2D", 1, "").printed, "");
}

// One way to damage the triangle and the reply it must cause. The lambdas capture nothing, which
// lets them convert to the plain function pointer `spoil`.
struct FailureCase {
  const char* what;
  void (*spoil)(Mesh&);
  const char* problem;
  std::string message; // after "<file>: ", or the whole message when it starts with '='
};

// Counts set to 2147483647, the largest 32-bit value, would overflow if multiplied by an item size
// in 32 bits, so the importer must refuse them before such a product is used. Messages without '='
// may stop early, because they are compared as prefixes.
const FailureCase failure_cases[] = {
    {"type", [](Mesh& m) { m.typesd = "NOPA"; }, "2D", "=%s is not a 'NOPO' file.\n"},
    {"ncge 0", [](Mesh& m) { m.elements[0].ncge = 0; }, "2D",
     "element 1 has ncge = 0; geometric kinds run from 1 to 7."},
    {"ncge 8", [](Mesh& m) { m.elements[0].ncge = 8; }, "2D",
     "element 1 has ncge = 8; geometric kinds run from 1 to 7."},
    {"node 0", [](Mesh& m) { m.elements[0].nodes[1] = 0; }, "2D",
     "element 1 lists node 0; node numbers run from 1 to noe = 3."},
    {"node past noe", [](Mesh& m) { m.elements[0].nodes[2] = 4; }, "2D",
     "element 1 lists node 4; node numbers run from 1 to noe = 3."},
    {"point past np",
     [](Mesh& m) {
       // With ncopnp = 0 the element lists its points apart from its nodes. The nodes 1 to 3 stay
       // valid, so the fault is point 4 against np = 3.
       m.counts[nopo::ncopnp] = 0;
       m.counts[nopo::noe] = 3;
       m.elements[0].points = {1, 2, 4};
     },
     "2D", "element 1 lists point 4; point numbers run from 1 to np = 3."},
    {"noe beyond np", [](Mesh& m) { m.counts[nopo::noe] = 4; }, "2D",
     "noe = 4 exceeds np = 3, but nodes and points coincide (ncopnp = 1)."},
    {"noe beyond the node lists",
     [](Mesh& m) {
       // Separate nodes again, since with coinciding ones noe = 4 would already fail against np =
       // 3, as in the row above.
       m.counts[nopo::ncopnp] = 0;
       m.counts[nopo::noe] = 4;
       m.elements[0].points = {1, 2, 3};
     },
     "2D", "noe = 4, but the element lists name only 3 nodes in all."},
    {"negative noe", [](Mesh& m) { m.counts[nopo::noe] = -7; }, "2D", "noe = -7 is negative."},
    {"huge ne", [](Mesh& m) { m.counts[nopo::ne] = 2147483647; }, "2D",
     "ne = 2147483647 does not fit the file"},
    {"negative ne", [](Mesh& m) { m.counts[nopo::ne] = -2; }, "2D", "ne = -2 is negative."},
    {"huge np", [](Mesh& m) { m.counts[nopo::np] = 2147483647; }, "2D",
     "np = 2147483647 does not fit the file"},
    {"ndim 4", [](Mesh& m) { m.counts[nopo::ndim] = 4; }, "2D",
     "ndim = 4; points have 2 or 3 coordinates."},
    {"nodes short of the kind",
     [](Mesh& m) {
       m.elements[0].nodes = {1, 2};
     },
     "2D", "element 1 lists 2 nodes; a t3p element has 3."},
    {"huge ntacm", [](Mesh& m) { m.ntacm = 2147483647; }, "2D",
     "ntacm = 2147483647 does not fit the file"},
    {"negative nbegm", [](Mesh& m) { m.counts[nopo::nbegm] = -3; }, "2D",
     "nbegm = -3 is negative."},
    {"huge nbegm", [](Mesh& m) { m.counts[nopo::nbegm] = 2147483647; }, "2D",
     "the file ends at byte"},
    {"huge NOP1 word count",
     [](Mesh& m) {
       m.user_arrays.resize(1);
       m.user_arrays[0].words = 2147483647;
     },
     "2D", "the word count of a user array of ints = 2147483647 does not fit the file"},
    {"negative NOP1 words",
     [](Mesh& m) {
       m.user_arrays.resize(1);
       // Type 5 makes the message speak of doubles; the previous row leaves the type alone and
       // gets ints.
       m.user_arrays[0].type = 5;
       m.user_arrays[0].words = -8;
     },
     "2D", "the word count of a user array of doubles = -8 is negative."},
    {"points of a separate-node element",
     [](Mesh& m) {
       // Two points against the three vertices of the kind, while the node list itself is
       // complete.
       m.counts[nopo::ncopnp] = 0;
       m.elements[0].points = {1, 2};
     },
     "2D", "element 1 lists 2 points; a t3p element has 3 vertices."},
    {"negative first record length", [](Mesh& m) { m.first_word = -20; }, "2D",
     "the first record length is -20; a length cannot be negative."},
};

TEST(ZelgridCall, InconsistentFilesFailWithAMessageNamingTheFile) {
  ScratchFolder folder;
  const int descriptors = open_descriptors();
  const std::size_t blocks = mexhost::live_blocks();
  for (const FailureCase& c : failure_cases) {
    SCOPED_TRACE(c.what);
    // A fresh mesh for each pass keeps the damage of one case out of the next.
    Mesh m = one_triangle();
    c.spoil(m);
    const std::string base = folder.put("bad", m);
    auto r = import(base, c.problem);
    ASSERT_TRUE(r.failed);
    EXPECT_FALSE(r.escaped);
    std::string expected = c.message;
    // The marker is dropped, "%s" becomes the file path, and the whole text must match, final
    // newline included. Other messages are checked as a prefix after the path and a colon.
    if (expected[0] == '=') {
      expected = expected.substr(1);
      expected.replace(expected.find("%s"), 2, base + ".nopo");
      EXPECT_EQ(r.error, expected);
    } else {
      EXPECT_EQ(r.error.rfind(base + ".nopo: " + expected, 0), 0u) << r.error;
    }
  }
  EXPECT_EQ(open_descriptors(), descriptors);
  EXPECT_EQ(mexhost::live_blocks(), blocks);
}

TEST(ZelgridCall, HugeElementListsAreRejectedBeforeTheyAreSized) {
  ScratchFolder folder;
  Mesh m = one_triangle();
  const std::vector<std::uint8_t> good = nopo::write(m);
  // The element's nno sits 16 bytes before the end of its description: 3 nodes, then the
  // closing length word.
  for (std::int32_t nno : {2147483647, -5}) {
    std::vector<std::uint8_t> bytes = good;
    // The field starts 20 bytes before the end: 4 for the closing length word, 12 for three node
    // numbers and 4 for itself. Patching the written bytes makes the count disagree with the three
    // nodes that follow it.
    std::memcpy(&bytes[bytes.size() - 4 - 12 - 4], &nno, 4);
    auto r = import(folder.put("nno", bytes), "2D");
    ASSERT_TRUE(r.failed);
    EXPECT_FALSE(r.escaped);
    // The count must appear in the message as stored, so -5 has to be read as a signed number.
    EXPECT_NE(r.error.find("element 1 lists " + std::to_string(nno) + " nodes"), std::string::npos)
        << r.error;
  }
}

TEST(ZelgridCall, MoreThanOneInnerFaceNodeCannotBeGenerated) {
  // No kind accepts such counts, so the import stops at the kind choice; node generation
  // itself refuses them.
  zelgrid::Counts counts{};
  counts.value[0] = 2;  // ndim
  counts.value[17] = 2; // iseq
  zelgrid::ElementList el;
  // Six nodes on a four-point element, with two of them inside the face as iseq asks.
  el.ncge = {4};
  el.nmae = {0};
  el.ndsde = {1};
  el.ining = {0};
  el.nodes = {1, 2, 3, 4, 5, 6};
  el.points = {1, 2, 3, 4};
  // The start arrays have one entry more than there are elements. Element 0 owns nodes 0 to 5,
  // points 0 to 3 and, as both bounds are 0, no references.
  el.node_start = {0, 6};
  el.point_start = {0, 4};
  el.ref_start = {0, 0};
  const float points[8] = {0, 0, 1, 0, 1, 1, 0, 1};
  // The caller provides the output space: two coordinates and one reference for each of the six
  // nodes.
  float coords[12] = {};
  std::int32_t refs[6] = {};
  try {
    zelgrid::generate_nodes(counts, points, el, coords, refs);
    // Reached when nothing is thrown; without it a silent success would pass the test.
    ADD_FAILURE() << "no failure";
  } catch (const mexkit::Error& e) {
    EXPECT_STREQ(e.what(), "Computing more than one internal point in face not implemented...\n");
  }

  ScratchFolder folder;
  Mesh m;
  // The same element as a file: four points and six nodes in separate lists, which needs ncopnp =
  // 0.
  m.counts[nopo::ncopnp] = 0;
  m.counts[nopo::iseq] = 2;
  m.coords = {0, 0, 1, 0, 1, 1, 0, 1};
  Element q;
  q.ncge = 4;
  q.nodes = {1, 2, 3, 4, 5, 6};
  q.points = {1, 2, 3, 4};
  m.elements = {q};
  // The reply is the same under each of these four problems. It must match in full and carries no
  // file name, unlike most messages in the failure table.
  for (const char* problem : {"2D", "FOURIER", "INCOMPRESSIBLE", "COQUE"})
    EXPECT_EQ(import(folder.put("iseq2", m), problem).error, "Couldn't guess FEM for element 1\n");
}

} // namespace
