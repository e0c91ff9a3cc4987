// zelgrid mesh import through the host layer: kind choice for each problem, group order and
// Elt width, edge, face and point references, generated nodes, byte orders and coordinates.
#include "zelgrid_fixture.h"

#include <cmath>

namespace {

using namespace zelgrid_test;
using mexhost::values;
using nopo::Element;
using nopo::Mesh;

// Table rows fill this by position, so {1, 3, 0, 0, 0, 0} means n1 = 1 and iset = 3. Reordering
// the fields would silently change what the rows below test.
struct InnerCounts {
  int n1, iset, iseq, isete, isepe, isehe;
};

// Overwrites six entries of the counts array and leaves the others, such as ndim, as the caller
// set them.
void set_inner(Mesh& m, const InnerCounts& c) {
  m.counts[nopo::n1] = c.n1;
  m.counts[nopo::iset] = c.iset;
  m.counts[nopo::iseq] = c.iseq;
  m.counts[nopo::isete] = c.isete;
  m.counts[nopo::isepe] = c.isepe;
  m.counts[nopo::isehe] = c.isehe;
}

// One element of geometric kind ncge listing nodes 1..nno, nodes equal to points.
Mesh single_element(int ncge, int nno, int ndim, const InnerCounts& c) {
  Mesh m;
  m.counts[nopo::ndim] = ndim;
  set_inner(m, c);
  // The values are small integers, exact as floats. They may repeat a point: with 8 nodes in the
  // plane the pairs run (0,1), (2,3) ... (5,6), (0,1). That does no harm here, since the tests
  // using this mesh look at kinds, numbering and references, or replace the first point.
  for (int k = 0; k < nno * ndim; ++k) m.coords.push_back(static_cast<float>(k % 7));
  Element e;
  e.ncge = ncge;
  e.ndsde = 3;
  for (int k = 1; k <= nno; ++k) e.nodes.push_back(k);
  m.elements.push_back(e);
  return m;
}

// One row of the table: a mesh for single_element, the problem to import it with and the kind
// expected in the header row of Elt.
struct KindCase {
  const char* problem;
  int ncge, nno, ndim;
  InnerCounts counts;
  const char* kind; // null: no kind fits
};

// In the accepted rows nno follows from the inner counts: t6p has 3 corners + 3 edges * n1 = 6
// nodes, q9a has 4 + 4 * 1 + iseq = 9, and q5p has 4 + 0 + 1 = 5. The q8p row sets iset = 3 to
// show that a triangle count does not disturb a quadrilateral, the mirror of the t6p row.
const KindCase kind_cases[] = {
    {"2D", 3, 3, 2, {0, 0, 0, 0, 0, 0}, "t3p"},
    {"2D", 3, 6, 2, {1, 0, 5, 0, 0, 0}, "t6p"}, // iseq does not matter for triangles
    {"2D", 4, 4, 2, {0, 0, 0, 0, 0, 0}, "q4p"},
    {"2D", 4, 8, 2, {1, 3, 0, 0, 0, 0}, "q8p"},
    {"3D", 5, 4, 3, {0, 0, 0, 0, 0, 0}, "tetra4"},
    {"3D", 5, 10, 3, {1, 0, 0, 0, 0, 0}, "tetra10"},
    {"3D", 6, 6, 3, {0, 0, 0, 0, 0, 0}, "penta6"},
    {"3D", 6, 15, 3, {1, 0, 0, 0, 0, 0}, "penta15"},
    {"3D", 7, 8, 3, {0, 0, 0, 0, 0, 0}, "hexa8"},
    {"3D", 7, 20, 3, {1, 0, 0, 0, 0, 0}, "hexa20"},
    {"AXI", 3, 3, 2, {0, 0, 0, 0, 0, 0}, "t3a"},
    {"AXI", 3, 6, 2, {1, 0, 0, 0, 0, 0}, "t6a"},
    {"AXI", 4, 4, 2, {0, 0, 0, 0, 0, 0}, "q4a"},
    {"AXI", 4, 8, 2, {1, 0, 0, 0, 0, 0}, "q8a"},
    {"FOURIER", 4, 9, 2, {1, 0, 1, 0, 0, 0}, "q9a"},
    {"INCOMPRESSIBLE", 4, 5, 2, {0, 0, 1, 0, 0, 0}, "q5p"},
    {"PLAQUE", 3, 3, 3, {0, 0, 0, 0, 0, 0}, "tria3"},
    {"COQUE", 4, 4, 3, {0, 0, 0, 0, 0, 0}, "mitc4"},
    // Combinations no kind accepts.
    {"2D", 1, 1, 2, {0, 0, 0, 0, 0, 0}, nullptr},
    {"2D", 2, 2, 2, {0, 0, 0, 0, 0, 0}, nullptr},
    {"2D", 5, 4, 3, {0, 0, 0, 0, 0, 0}, nullptr},
    {"2D", 3, 3, 2, {0, 1, 0, 0, 0, 0}, nullptr},
    {"2D", 3, 3, 2, {2, 0, 0, 0, 0, 0}, nullptr},
    {"3D", 3, 3, 3, {0, 0, 0, 0, 0, 0}, nullptr},
    {"3D", 5, 4, 3, {0, 0, 0, 1, 0, 0}, nullptr},
    {"3D", 6, 6, 3, {0, 0, 1, 0, 0, 0}, nullptr},
    {"3D", 7, 8, 3, {0, 0, 0, 0, 0, 1}, nullptr},
    {"3D", 7, 8, 3, {0, 0, 1, 0, 0, 0}, nullptr},
    {"AXI", 7, 8, 3, {0, 0, 0, 0, 0, 0}, nullptr},
    {"FOURIER", 4, 8, 2, {1, 0, 0, 0, 0, 0}, nullptr},
    {"FOURIER", 4, 5, 2, {0, 0, 1, 0, 0, 0}, nullptr},
    {"INCOMPRESSIBLE", 4, 9, 2, {1, 0, 1, 0, 0, 0}, nullptr},
    {"PLAQUE", 3, 6, 3, {1, 0, 0, 0, 0, 0}, nullptr},
    {"PLAQUE", 4, 4, 3, {0, 0, 0, 0, 0, 0}, nullptr},
    {"COQUE", 4, 8, 3, {1, 0, 0, 0, 0, 0}, nullptr},
    {"COQUE", 3, 3, 3, {0, 0, 0, 0, 0, 0}, nullptr},
};

TEST(ZelgridImport, ChoosesTheKindFromShapeProblemAndInnerNodeCounts) {
  ScratchFolder folder;
  for (const KindCase& c : kind_cases) {
    SCOPED_TRACE(std::string(c.problem) + " ncge " + std::to_string(c.ncge) + " nno " +
                 std::to_string(c.nno));
    // Each turn writes the same file name again, so the import has to come before the next put.
    const std::string base = folder.put("kind", single_element(c.ncge, c.nno, c.ndim, c.counts));
    auto r = import(base, c.problem, 2);
    ASSERT_FALSE(r.escaped);
    if (!c.kind) {
      EXPECT_TRUE(r.failed);
      // The message counts elements from 1, and a single-element mesh can only name element 1.
      EXPECT_EQ(r.error, "Couldn't guess FEM for element 1\n");
      continue;
    }
    ASSERT_FALSE(r.failed) << r.error;
    const mxArray* elt = r.out(1);
    // Elt is as wide as its widest need: the header takes -1, the name and two more columns, an
    // element row its nodes and three more. For tetra4 the name decides, max(6 + 3, 4 + 3) = 9;
    // for hexa20 the nodes do, max(9, 23) = 23.
    const std::size_t width = std::max<std::size_t>(std::strlen(c.kind) + 3, c.nno + 3);
    ASSERT_EQ(mxGetM(elt), 2);
    ASSERT_EQ(mxGetN(elt), static_cast<mwSize>(width));
    EXPECT_EQ(row(elt, 0), header(c.kind, width));
    std::vector<double> expected;
    for (int k = 1; k <= c.nno; ++k) expected.push_back(k);
    // ndsde, set to 3 by single_element, comes straight after the last node; the columns behind it
    // are zeros.
    expected.push_back(3); // ndsde
    EXPECT_EQ(row(elt, 1), padded(expected, width));
  }
}

TEST(ZelgridImport, TheFirstElementNoKindFitsIsNamedAfterTheTraceOfThoseBefore) {
  ScratchFolder folder;
  Mesh m = single_element(3, 3, 2, {0, 0, 0, 0, 0, 0});
  Element segment;
  segment.ncge = 2;
  segment.nodes = {1, 2};
  m.elements.push_back(segment);
  // A valid element after the bad one shows that reading stops at the failure rather than going on
  // to the end. Pushing an element of the same vector is allowed: push_back copes with the
  // reallocation.
  m.elements.push_back(m.elements[0]);
  auto r = import(folder.put("segment", m), "2D", 1, "v");
  ASSERT_TRUE(r.failed);
  EXPECT_FALSE(r.escaped);
  EXPECT_EQ(r.error, "Couldn't guess FEM for element 2\n");
  EXPECT_NE(r.printed.find("FEM for element 0 : t3p\n"), std::string::npos);
  // The trace counts from 0 and the error from 1, so "Element 1" here and "element 2" above are
  // the same segment. Its description is printed before the kind is looked for.
  EXPECT_NE(r.printed.find("Element 1 :\n   ncge = 2\n"), std::string::npos);
  EXPECT_EQ(r.printed.find("Element 2 :"), std::string::npos);
  EXPECT_EQ(r.printed.find("Reading finished."), std::string::npos);
}

// Six points; a quadrilateral with references of faces, edges and vertices, a triangle with
// edge and vertex references and a triangle with vertex references only.
Mesh referenced_plane_mesh() {
  // The length of refs depends on ining: mode 1 lists the face, the edges and the vertices (1 + 4
  // + 4 = 9 numbers for the quadrilateral), mode 2 the edges and vertices (3 + 3 = 6), mode 3 the
  // vertices alone (3). All numbers differ, so a misplaced one shows up at once.
  Mesh m;
  m.coords = {0, 0, 1, 0, 1, 1, 0, 1, 2, 0, 2, 1};
  Element quad;
  quad.ncge = 4;
  quad.ndsde = 7;
  quad.nodes = {2, 5, 6, 3};
  quad.ining = 1;
  quad.refs = {10, 21, 22, 23, 24, 31, 32, 33, 34};
  Element tri1;
  tri1.ncge = 3;
  tri1.ndsde = 5;
  tri1.nodes = {1, 2, 3};
  tri1.ining = 2;
  tri1.refs = {41, 42, 43, 51, 52, 53};
  Element tri2;
  tri2.ncge = 3;
  tri2.ndsde = 5;
  tri2.nodes = {1, 3, 4};
  tri2.ining = 3;
  tri2.refs = {61, 62, 63};
  m.elements = {quad, tri1, tri2};
  return m;
}

// Shared by the tests that store this mesh in different byte layouts. A failing ASSERT returns
// from this helper alone; the calling test carries on after it.
void expect_referenced_plane_outputs(const mexhost::CallResult& r) {
  ASSERT_FALSE(r.failed) << r.error;
  ASSERT_EQ(r.outputs.size(), 4u);
  // Point references: later elements overwrite earlier ones.
  const double refs[6] = {61, 52, 62, 63, 32, 33};
  // Point 3 shows the overwriting: the quadrilateral gives it 34, the first triangle 53 and the
  // second 62, which stays. Points 5 and 6 belong to the quadrilateral alone and keep 32 and 33.
  const double xy[6][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {2, 0}, {2, 1}};
  const mxArray* node = r.out(0);
  ASSERT_EQ(mxGetM(node), 6);
  ASSERT_EQ(mxGetN(node), 7);
  // A node row holds the number, two zeros, the reference and x, y, z; z is 0 for a plane mesh.
  for (int i = 0; i < 6; ++i)
    EXPECT_EQ(row(node, i), (std::vector<double>{i + 1.0, 0, 0, refs[i], xy[i][0], xy[i][1], 0}));

  // Triangles first whatever the file order; width 7 from the quadrilateral's 4 nodes.
  const mxArray* elt = r.out(1);
  ASSERT_EQ(mxGetM(elt), 5);
  ASSERT_EQ(mxGetN(elt), 7);
  EXPECT_EQ(row(elt, 0), header("t3p", 7));
  EXPECT_EQ(row(elt, 1), padded({1, 2, 3, 5}, 7));
  EXPECT_EQ(row(elt, 2), padded({1, 3, 4, 5}, 7));
  EXPECT_EQ(row(elt, 3), header("q4p", 7));
  EXPECT_EQ(row(elt, 4), padded({2, 5, 6, 3, 7}, 7));

  const mxArray* edges = r.out(2);
  ASSERT_EQ(mxGetM(edges), 5);
  ASSERT_EQ(mxGetN(edges), 4);
  // The values run down the columns, and the rows match those of Elt: row 1 is the first triangle
  // with 41, 42, 43 and a zero for the fourth edge it lacks, row 4 the quadrilateral with 21 to
  // 24. Header rows and the triangle of mode 3 stay zero.
  EXPECT_EQ(values(edges), (std::vector<double>{0, 41, 0, 0, 21, 0, 42, 0, 0, 22,
                                                0, 43, 0, 0, 23, 0, 0,  0, 0, 24}));
  const mxArray* faces = r.out(3);
  ASSERT_EQ(mxGetM(faces), 5);
  ASSERT_EQ(mxGetN(faces), 1);
  EXPECT_EQ(values(faces), (std::vector<double>{0, 0, 0, 0, 10}));
}

TEST(ZelgridImport, ExportsNodesElementGroupsAndReferencesOfEachIningMode) {
  ScratchFolder folder;
  // Counted before the call, because the outputs hold blocks until they are cleared. The count
  // must return to this value once r.outputs is empty.
  const std::size_t blocks = mexhost::live_blocks();
  auto r = import(folder.put("refs", referenced_plane_mesh()), "2D");
  expect_referenced_plane_outputs(r);
  EXPECT_EQ(r.printed, "");
  EXPECT_TRUE(r.warnings.empty());
  r.outputs.clear();
  EXPECT_EQ(mexhost::live_blocks(), blocks);
}

TEST(ZelgridImport, BigEndianFilesReadLikeLittleEndianOnes) {
  ScratchFolder folder;
  Mesh m = referenced_plane_mesh();
  m.big_endian = true;
  // A user array and a geometry table lie before the elements, so their lengths must also be read
  // in the swapped order for the reader to land on the right byte.
  m.user_arrays.resize(1);
  m.user_arrays[0].ints = {1, 2, 3};
  m.geometry = {4, 5};
  expect_referenced_plane_outputs(import(folder.put("big", m), "2D"));
}

TEST(ZelgridImport, FirstWordAboveTenThousandMeansBigEndian) {
  ScratchFolder folder;
  Mesh m = referenced_plane_mesh();
  // 10000 is the largest first word still taken as little-endian.
  m.first_record.assign(10000, 0);
  expect_referenced_plane_outputs(import(folder.put("w10000", m), "2D"));

  // The same little-endian file with a first record one byte longer is taken as big-endian:
  // its first word then reads as a length far beyond the file.
  m.first_record.assign(10001, 0);
  // 10001 is 0x2711, stored as bytes 11 27 00 00. Taken as big-endian they read 0x11270000, or
  // 287768576 bytes.
  auto r = import(folder.put("w10001", m), "2D");
  ASSERT_TRUE(r.failed);
  EXPECT_FALSE(r.escaped);
  EXPECT_NE(r.error.find("w10001.nopo: the file ends"), std::string::npos) << r.error;

  // A big-endian file with a first record of 10001 bytes reads normally.
  m.big_endian = true;
  expect_referenced_plane_outputs(import(folder.put("big10001", m), "2D"));
}

TEST(ZelgridImport, BigEndianFirstWordsThatReadNegativeLittleEndianAreBigEndian) {
  // A big-endian length whose last byte is 0x80 or more reads as a negative little-endian int;
  // no little-endian file can start that way, so such files are big-endian.
  ScratchFolder folder;
  Mesh m = referenced_plane_mesh();
  m.big_endian = true;
  // 128, 200 and 255 end in a byte of 0x80 or more and read negative. 10111 is 0x277F, so its
  // little-endian reading 0x7F270000 stays positive and falls under the limit of 10000 instead:
  // both routes must lead to big-endian.
  for (std::size_t length : {128, 200, 255, 10111}) {
    SCOPED_TRACE(length);
    m.first_record.assign(length, 0);
    auto r = import(folder.put("big", m), "2D", 4, "v");
    expect_referenced_plane_outputs(r);
    // The traced length proves that the first word was swapped correctly, not just that the mesh
    // came out right.
    EXPECT_NE(r.printed.find("Offset de depart = " + std::to_string(length) + "\n"),
              std::string::npos);
  }
}

TEST(ZelgridImport, FewerOutputsAskedForGiveTheFirstOnes) {
  ScratchFolder folder;
  const std::string base = folder.put("refs", referenced_plane_mesh());
  for (int nlhs : {0, 1, 2, 3}) {
    auto r = import(base, "2D", nlhs);
    ASSERT_FALSE(r.failed) << r.error;
    // With nlhs = 0 one output is still returned, as a MATLAB call without an assignment still
    // yields a result.
    EXPECT_EQ(r.outputs.size(), static_cast<std::size_t>(std::max(nlhs, 1)));
    EXPECT_EQ(mxGetM(r.out(0)), 6);
  }
}

// Two 6-node triangles whose nodes are numbered apart from their four points.
Mesh separate_node_triangles() {
  // ncopnp = 0 makes an element list its points apart from its nodes, and n1 = 1 puts one node on
  // each edge. The corner nodes come first: b has corners 2, 7, 3 lying on points 2, 4, 3, then
  // node 8 on edge 2-7, 9 on 7-3 and 5 on 3-2. Node 7 is therefore point 4, and node 5 is shared
  // with a.
  Mesh m;
  m.counts[nopo::ncopnp] = 0;
  m.counts[nopo::n1] = 1;
  m.coords = {0, 0, 2, 0, 0, 2, 2, 2};
  Element a;
  a.ncge = 3;
  a.nodes = {1, 2, 3, 4, 5, 6};
  a.points = {1, 2, 3};
  a.ining = 2;
  a.refs = {11, 12, 13, 1, 2, 3};
  Element b;
  b.ncge = 3;
  b.nodes = {2, 7, 3, 8, 9, 5};
  b.points = {2, 4, 3};
  b.ining = 1;
  b.refs = {20, 21, 22, 23, 4, 5, 6};
  m.elements = {a, b};
  return m;
}

TEST(ZelgridImport, GeneratesMidEdgeNodesWhenNodesAreNotPoints) {
  ScratchFolder folder;
  auto r = import(folder.put("t6", separate_node_triangles()), "2D");
  ASSERT_FALSE(r.failed) << r.error;
  // Columns are reference, x, y. Node 5 lies midway between (2, 0) and (0, 2), at (1, 1); a gives
  // it 12 and b, coming later, overwrites that with 23.
  const double expected[9][3] = {{1, 0, 0},  {4, 2, 0}, {6, 0, 2},  {11, 1, 0}, {23, 1, 1},
                                 {13, 0, 1}, {5, 2, 2}, {21, 2, 1}, {22, 1, 2}};
  const mxArray* node = r.out(0);
  ASSERT_EQ(mxGetM(node), 9);
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(row(node, i), (std::vector<double>{i + 1.0, 0, 0, expected[i][0], expected[i][1],
                                                 expected[i][2], 0}))
        << "node " << i + 1;
  const mxArray* elt = r.out(1);
  ASSERT_EQ(mxGetM(elt), 3);
  EXPECT_EQ(row(elt, 0), header("t6p", 9));
  // The 1 after the six nodes is ndsde, which the mesh does not set itself.
  EXPECT_EQ(row(elt, 2), padded({2, 7, 3, 8, 9, 5, 1}, 9));
  EXPECT_EQ(row(r.out(2), 1), (std::vector<double>{11, 12, 13}));
  EXPECT_EQ(row(r.out(2), 2), (std::vector<double>{21, 22, 23}));
  EXPECT_EQ(row(r.out(3), 2), (std::vector<double>{20}));
}

TEST(ZelgridImport, GeneratesFaceCentroidsOfNineAndFiveNodeQuadrilaterals) {
  ScratchFolder folder;
  Mesh m;
  m.counts[nopo::ncopnp] = 0;
  m.counts[nopo::n1] = 1;
  m.counts[nopo::iseq] = 1;
  // The corners are uneven on purpose: their mean is (1, (0 + 0 + 4 + 2) / 4) = (1, 1.5), while
  // the middle of the bounding box would be (1, 2). The face node must lie at the mean.
  m.coords = {0, 0, 2, 0, 2, 4, 0, 2};
  Element q;
  q.ncge = 4;
  q.nodes = {1, 2, 3, 4, 5, 6, 7, 8, 9};
  q.points = {1, 2, 3, 4};
  q.ining = 1;
  q.refs = {90, 51, 52, 53, 54, 1, 2, 3, 4};
  m.elements = {q};
  auto r = import(folder.put("q9", m), "FOURIER");
  ASSERT_FALSE(r.failed) << r.error;
  const double expected[9][3] = {{1, 0, 0},  {2, 2, 0},  {3, 2, 4},  {4, 0, 2},   {51, 1, 0},
                                 {52, 2, 2}, {53, 1, 3}, {54, 0, 1}, {90, 1, 1.5}};
  for (int i = 0; i < 9; ++i)
    EXPECT_EQ(row(r.out(0), i), (std::vector<double>{i + 1.0, 0, 0, expected[i][0], expected[i][1],
                                                     expected[i][2], 0}));
  EXPECT_EQ(row(r.out(1), 0), header("q9a", 12));

  // Without edge nodes, 4 corners + iseq leave 5 nodes, and the face node moves from ninth to
  // fifth place. Mode 3 has no face reference, so that node gets 0 where it had 90 before.
  m.counts[nopo::n1] = 0;
  m.elements[0].nodes = {1, 2, 3, 4, 5};
  m.elements[0].ining = 3;
  m.elements[0].refs = {1, 2, 3, 4};
  r = import(folder.put("q5", m), "INCOMPRESSIBLE");
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(row(r.out(0), 4), (std::vector<double>{5, 0, 0, 0, 1, 1.5, 0}));
  EXPECT_EQ(row(r.out(1), 0), header("q5p", 8));
}

TEST(ZelgridImport, GeneratesEdgeNodesOfSolidsInTheShapeEdgeOrder) {
  ScratchFolder folder;
  Mesh m;
  m.counts[nopo::ndim] = 3;
  m.counts[nopo::ncopnp] = 0;
  m.counts[nopo::n1] = 1;
  m.coords = {0, 0, 0, 4, 0, 0, 0, 4, 0, 0, 0, 4};
  Element t;
  t.ncge = 5;
  for (int k = 1; k <= 10; ++k) t.nodes.push_back(k);
  t.points = {1, 2, 3, 4};
  m.elements = {t};
  auto r = import(folder.put("tetra10", m), "3D");
  ASSERT_FALSE(r.failed) << r.error;
  // Edges 1-2, 2-3, 3-1, 1-4, 2-4, 3-4.
  const double mid[6][3] = {{2, 0, 0}, {2, 2, 0}, {0, 2, 0}, {0, 0, 2}, {2, 0, 2}, {0, 2, 2}};
  // Row 4 + k is node 5 + k, the first four being corners. The third midpoint comes from edge 3-1,
  // (0, 4, 0) and (0, 0, 0), hence (0, 2, 0).
  for (int k = 0; k < 6; ++k)
    EXPECT_EQ(row(r.out(0), 4 + k),
              (std::vector<double>{5.0 + k, 0, 0, 0, mid[k][0], mid[k][1], mid[k][2]}));
  // The column counts follow the tetrahedron's 6 edges and 4 faces even though the element carries
  // no references.
  EXPECT_EQ(mxGetN(r.out(2)), 6);
  EXPECT_EQ(mxGetN(r.out(3)), 4);
}

TEST(ZelgridImport, EdgeNodeReferencesWhenNodesArePoints) {
  ScratchFolder folder;
  Mesh m = single_element(3, 6, 2, {1, 0, 0, 0, 0, 0});
  m.elements[0].ining = 1;
  // Face 9, edges 4 to 6, vertices 1 to 3. The node column must read 1 to 6, so edge references
  // reach the mid-edge nodes, and the 9 must not appear there.
  m.elements[0].refs = {9, 4, 5, 6, 1, 2, 3};
  auto r = import(folder.put("t6", m), "2D");
  ASSERT_FALSE(r.failed) << r.error;
  std::vector<double> refs;
  for (int i = 0; i < 6; ++i) refs.push_back(row(r.out(0), i)[3]);
  EXPECT_EQ(refs, (std::vector<double>{1, 2, 3, 4, 5, 6}));

  // nmae = 1: ining is present, there are no reference numbers.
  m.elements[0].refs.clear();
  m.elements[0].with_ining = true;
  r = import(folder.put("nmae1", m), "2D");
  ASSERT_FALSE(r.failed) << r.error;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(row(r.out(0), i)[3], 0);
  // Six zeros are two Elt rows, header and element, by three edges.
  EXPECT_EQ(values(r.out(2)), std::vector<double>(6, 0));
}

// stored replaces the first point of the mesh, and that point alone is compared.
struct CoordinateCase {
  int ndim, ntacoo;
  std::vector<float> stored;
  std::vector<double> expected; // x, y, z
};

TEST(ZelgridImport, ConvertsPolarAndSphericalCoordinates) {
  const double r = 2, a = 0.5, b = 1.25; // exact in 4-byte reals
  // Rounds to a 4-byte real and back. The comparison below is exact, so the expected values need
  // the same rounding as the imported ones.
  auto f = [](double v) { return static_cast<double>(static_cast<float>(v)); };
  const CoordinateCase cases[] = {
      {2, 1, {2, 0.5f}, {r, a, 0}},
      {2, 2, {2, 0.5f}, {f(r * std::cos(a)), f(r * std::sin(a)), 0}},
      {3, 2, {2, 0.5f, 1.25f}, {f(r * std::cos(a)), f(r * std::sin(a)), b}},
      {3,
       3,
       {2, 0.5f, 1.25f},
       {f(r * std::sin(a) * std::cos(b)), f(r * std::sin(a) * std::sin(b)), f(r * std::cos(a))}},
      {3,
       0,
       {2, 0.5f, 1.25f},
       {f(r * std::sin(a) * std::cos(b)), f(r * std::sin(a) * std::sin(b)), f(r * std::cos(a))}},
      {2, 3, {2, 0.5f}, {r, a, 0}},
  };
  // The cases show which pairs convert: in the plane, ntacoo 2 is polar and 1 and 3 change
  // nothing; in space, 2 converts x and y and keeps z, while 3 and 0 are both spherical, with the
  // first angle measured from the z axis.
  ScratchFolder folder;
  for (const CoordinateCase& c : cases) {
    SCOPED_TRACE("ndim " + std::to_string(c.ndim) + " ntacoo " + std::to_string(c.ntacoo));
    Mesh m = single_element(3, 3, c.ndim, {0, 0, 0, 0, 0, 0});
    m.counts[nopo::ntacoo] = c.ntacoo;
    m.coords.insert(m.coords.begin(), c.stored.begin(), c.stored.end());
    // Cuts off what the insertion pushed past the end: for ndim 2, 6 + 2 values go back to 6. The
    // later points thus hold shifted values, which are not checked.
    m.coords.resize(static_cast<std::size_t>(3 * c.ndim));
    // The mesh is a triangle, which "3D" refuses, so the cases in space go through "PLAQUE".
    auto res = import(folder.put("coords", m), c.ndim == 2 ? "2D" : "PLAQUE");
    ASSERT_FALSE(res.failed) << res.error;
    const std::vector<double> node = row(res.out(0), 0);
    EXPECT_EQ(std::vector<double>(node.begin() + 4, node.end()), c.expected);
  }
}

TEST(ZelgridImport, MeshWithoutElementsGivesEmptyModelMatrices) {
  ScratchFolder folder;
  Mesh m;
  m.coords = {0, 0, 1, 1};
  auto r = import(folder.put("empty", m), "2D");
  ASSERT_FALSE(r.failed) << r.error;
  // Points are exported as nodes even when no element uses them; four coordinates make two points
  // in the plane.
  EXPECT_EQ(mxGetM(r.out(0)), 2);
  EXPECT_EQ(mxGetM(r.out(1)), 0);
  EXPECT_EQ(mxGetN(r.out(1)), 0);
  EXPECT_EQ(mxGetN(r.out(2)), 0);
}

} // namespace
