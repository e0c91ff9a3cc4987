// The laws inside "matrixintegration" through the host layer: selection and its messages, the
// refusals made before anything is written, and what an assembly-mode call adds into the
// global matrix and into column 1 of the DOF values.
#include "law_fixture.h"
#include "mexhost/harness.h"
#include "solid_fixture.h"
#include "velmat/elements/reference/rules.h"
#include "velmat/integration/laws/fs_matrix.h"
#include "velmat/integration/laws/hyperelastic.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using mexhost::ArrayPtr;
using namespace law_test;
namespace ref = velmat::reference;

// Built at compile time from the two-by-two Gauss rule: four points by four nodes. shape_table and
// the weight loop in build read it when a group is a surface.
constexpr ref::FaceTables<4, 4> quad4 =
    ref::face_tables<4, 4>(ref::Shape::quad4, ref::tensor<2>(ref::gauss2));

// One element group of one element, in assembly mode unless `single`.
struct Group {
  // The defaults describe a hyperelastic call that succeeds, so a test changes just the members
  // its case is about.
  std::string material = "hyperelastic";
  // kind and mode become entries 4 and 3 of the point column. fields is the number of DOFs per
  // node, so nodes times fields gives the element order: 8 * 3 = 24.
  int kind = 4, mode = 3, fields = 3;
  bool surface = false; // a four-node quadrilateral instead of the hexa8
  int nodes = 8, points = 8;
  // These three sizes agree in a consistent group. They are separate members so that a case can
  // shrink one table and meet the check made on that table.
  int ndof = 24;      // integ entry 2
  int assembled = 24; // descriptor entry 0
  int dof_rows = 24;  // rows of the DOF table
  // Entry 1 is the volumetric form and the constants follow it. The kernel calls further down get
  // the same list without entry 0.
  std::vector<double> props = {1, 0, 0.9, 0.35, 4.0};
  bool topology = true, topology_int32 = true;
  // Each value is a 1-based position in props for one of the 36 constitutive coefficients, and 0
  // stands for a coefficient that is zero.
  std::vector<std::int32_t> topology_values = std::vector<std::int32_t>(36, 0);
  std::vector<double> initial;
  int initial_rows = 0, initial_cols = 0;
  bool bas = false;
  // Makes build replace the DOF table by a scalar and run pass the first 11 arguments.
  bool single = false;
  bool energy = false; // energies into a structure instead of assembly
  bool complex_u = false;
  // u_cols limits what build copies out of u. The vector itself keeps two columns, so u_cols = 0
  // gives an array with rows and no column.
  int u_rows = 24, u_cols = 2;
  int k_rows = 24;       // order of the global matrix
  std::vector<double> X; // coordinates, column by column
  std::vector<double> u; // u_rows x 2
  std::vector<std::int32_t> dofs;

  // The member initialisers have already run here, so u_rows is 24 and u gets 48 values. The DOFs
  // are the identity 0 .. 23, which makes global row k the element's node-major row k.
  Group() {
    X = solid_test::geometry(solid_test::solids()[1], 0.08);
    u = wavy(2 * u_rows, 0.03);
    for (int k = 0; k < 24; ++k) dofs.push_back(k);
  }
  // Overwrites sizes, mode, coordinates and DOF data, so a case calls it first and then sets what
  // should differ. material and kind stay as they were and must be set by the caller.
  void make_surface() {
    surface = true, nodes = 4, points = 4, mode = 23, fields = 4;
    ndof = assembled = dof_rows = u_rows = k_rows = 16;
    const double corners[4][3] = {{0, 0, 0.1}, {2.1, 0.2, -0.3}, {1.8, 1.9, 0.4}, {-0.2, 1.4, 0.2}};
    X.assign(12, 0.0);
    for (int n = 0; n < 4; ++n)
      for (int c = 0; c < 3; ++c) X[n + 4 * c] = corners[n][c];
    u = wavy(2 * u_rows, 0.05);
    // The fourth DOF of the nodes, the one that is not a displacement, becomes 1, 1.2, 1.4 and 1.6
    // in place of the wavy values.
    for (int n = 0; n < 4; ++n) u[4 * n + 3] = 1 + 0.2 * n;
    dofs.clear();
    for (int k = 0; k < 16; ++k) dofs.push_back(k);
  }
};

// Owns the arguments of one call. The tests keep it alive after the call, because results written
// in place are read back from these arrays.
struct Arrays {
  ArrayPtr command, dofs, node_pos, node, point, integ, props, initial, map, info, eltconst, u, K,
      desc;
  // The order is the argument order of the command. The last three, u, K and desc, are the ones a
  // single-mode call leaves out, so they must stay at the end.
  std::vector<const mxArray*> inputs() const {
    return {command.get(),  dofs.get(),  node_pos.get(), node.get(), point.get(),
            integ.get(),    props.get(), initial.get(),  map.get(),  info.get(),
            eltconst.get(), u.get(),     K.get(),        desc.get()};
  }
};

// which = 0 gives the shape functions, 1 to 3 the derivatives along the local directions. A
// surface has two local directions, so its third table is zero.
ArrayPtr shape_table(const Group& g, int which) {
  std::vector<double> T(static_cast<std::size_t>(g.points) * g.nodes);
  for (int ip = 0; ip < g.points; ++ip)
    for (int j = 0; j < g.nodes; ++j) {
      double v;
      if (g.surface)
        v = which == 0 ? quad4.N[ip][j] : which < 3 ? quad4.dN[ip][j][which - 1] : 0;
      else
        v = which == 0 ? velmat::solid::hexa8.N[ip * 8 + j]
                       : velmat::solid::hexa8.dN[(ip * 8 + j) * 3 + which - 1];
      // The reference tables run over the nodes first, the host array over the points first, hence
      // the swapped index.
      T[ip + j * g.points] = v;
    }
  return mexhost::make_double(g.points, g.nodes, T);
}

Arrays build(const Group& g) {
  Arrays a;
  a.command = mexhost::make_string("matrixintegration");
  // Takes the first dof_rows entries, so dof_rows may be smaller than the DOF list but never
  // larger.
  a.dofs = mexhost::make_int32(
      g.dof_rows, 1, std::vector<std::int32_t>(g.dofs.begin(), g.dofs.begin() + g.dof_rows));
  std::vector<std::int32_t> pos;
  std::vector<double> node(static_cast<std::size_t>(g.nodes) * 7, 0.0);
  for (int n = 0; n < g.nodes; ++n) {
    pos.push_back(n + 1);
    // The coordinates sit in columns 4 to 6, counted from 0, of the seven-column node table; the
    // other columns stay zero.
    for (int c = 0; c < 3; ++c) node[n + (4 + c) * g.nodes] = g.X[n + c * g.nodes];
  }
  a.node_pos = mexhost::make_int32(g.nodes, 1, pos);
  a.node = mexhost::make_double(g.nodes, 7, node);
  a.point = mexhost::make_int32_column({0, 0, 0, g.mode, g.kind, 0, 0});
  a.integ = mexhost::make_int32_column({0, 0, g.ndof});
  a.props = mexhost::make_column(g.props);
  a.initial = mexhost::make_double(g.initial_rows, g.initial_cols, g.initial);
  // Node-major row k of the assembled matrix reads field-major row (k % F) Nnode + k / F.
  const int n = g.assembled;
  std::vector<std::int32_t> map(static_cast<std::size_t>(n) * n);
  for (int j = 0; j < n; ++j)
    for (int i = 0; i < n; ++i) {
      // With 3 fields and 8 nodes, row 4 is component 1 of node 1 and reads field-major row 1 * 8
      // + 1 = 9. Together with column 0 the map entry is 10.
      const int fi = (i % g.fields) * g.nodes + i / g.fields;
      const int fj = (j % g.fields) * g.nodes + j / g.fields;
      // The column stride is the order of the element matrix, ndof, not that of the assembled one.
      // Entries are 1-based.
      map[i + j * n] = 1 + fi + fj * g.ndof;
    }
  a.map = mexhost::make_int32(n, n, map);
  a.info = mexhost::make_double(0, 0);
  std::vector<std::pair<std::string, ArrayPtr>> fields;
  fields.emplace_back("N", shape_table(g, 0));
  fields.emplace_back("Nr", shape_table(g, 1));
  fields.emplace_back("Ns", shape_table(g, 2));
  fields.emplace_back("Nt", shape_table(g, 3));
  // The weights go into the last of the four columns, which starts at 3 * points.
  std::vector<double> w(static_cast<std::size_t>(4) * g.points, 0.0);
  for (int ip = 0; ip < g.points; ++ip)
    w[3 * g.points + ip] = g.surface ? quad4.weight[ip] : velmat::solid::hexa8.weight[ip];
  fields.emplace_back("w", mexhost::make_double(g.points, 4, w));
  fields.emplace_back("NDN", mexhost::make_double(g.nodes, 4 * g.points));
  fields.emplace_back("jdet", mexhost::make_double(g.points, 1));
  if (g.bas) fields.emplace_back("bas", mexhost::make_double(9, g.points));
  if (g.energy) {
    std::vector<std::int32_t> vect_map(g.assembled);
    // The inverse of the numbering in the map above: field-major row 9 of a hexa8 is node 1,
    // component 1, so it gives 1 + 1 * 3 + 1 = 5.
    for (int k = 0; k < g.assembled; ++k)
      vect_map[k] = 1 + (k % g.nodes) * g.fields + k / g.nodes; // field-major row -> DOF row
    fields.emplace_back("VectMap", mexhost::make_int32_column(vect_map));
  }
  fields.emplace_back("material", mexhost::make_string(g.material));
  if (g.topology) {
    std::vector<ArrayPtr> cell;
    if (g.topology_int32)
      cell.push_back(
          mexhost::make_int32(static_cast<mwSize>(g.topology_values.size()), 1, g.topology_values));
    else
      cell.push_back(mexhost::make_double(36, 1));
    fields.emplace_back("ConstitTopology", mexhost::make_cell(1, 1, std::move(cell)));
  }
  a.eltconst = mexhost::make_struct(std::move(fields));
  const std::vector<double> u(g.u.begin(), g.u.begin() + g.u_rows * g.u_cols);
  // The imaginary part is all zeros, so a refusal of this array rests on its being complex and not
  // on its values.
  a.u = g.complex_u
            ? mexhost::make_complex(g.u_rows, g.u_cols, u, std::vector<double>(u.size(), 0.0))
            : mexhost::make_double(g.u_rows, g.u_cols, u);
  // Every entry of the global matrix is in the pattern, with the value 1.
  const int m = g.k_rows;
  // With full columns, column j starts at j * m and no assembled entry can lack a place, so these
  // tests never depend on how missing entries are handled.
  std::vector<mwIndex> jc, ir;
  for (int j = 0; j <= m; ++j) jc.push_back(static_cast<mwIndex>(j) * m);
  for (int j = 0; j < m; ++j)
    for (int i = 0; i < m; ++i) ir.push_back(i);
  a.K =
      mexhost::make_sparse(m, m, jc, ir, std::vector<double>(static_cast<std::size_t>(m) * m, 1.0));
  a.desc = mexhost::make_int32_column({n, g.energy ? -1 : 0, 0});
  // In energy mode the structure takes the place of K in the argument list, and the -1 in the
  // descriptor goes with it. cEGI sends the single element to row 1 of Ener.
  if (g.energy) {
    std::vector<std::pair<std::string, ArrayPtr>> e;
    e.emplace_back("cEGI", mexhost::make_int32_column({1}));
    e.emplace_back("Ener", mexhost::make_double(1, 2));
    a.K = mexhost::make_struct(std::move(e));
  }
  if (g.single) a.dofs = mexhost::make_scalar(1);
  return a;
}

// Although a is const, the call may write into the arrays it owns, since inputs() hands out their
// raw pointers. single must match the flag the group was built with.
mexhost::CallResult run(const Arrays& a, bool single) {
  std::vector<const mxArray*> in = a.inputs();
  if (single) in.resize(11);
  return mexhost::call(mexFunction, 2, in, "velmat");
}

// setup is a plain function pointer, so the lambdas in the table cannot capture. message is
// searched for inside the error text, while printed must equal the whole printed output.
struct Refusal {
  const char* what;
  void (*setup)(Group&);
  std::string message; // a part of the error message
  std::string printed;
};

const Refusal refusals[] = {
    {"no ConstitTopology", [](Group& g) { g.topology = false; }, "ConstitTopology must be int32",
     ""},
    {"double ConstitTopology", [](Group& g) { g.topology_int32 = false; },
     "ConstitTopology must be int32", ""},
    {"unknown law", [](Group& g) { g.material = "Plastic3D"; }, " not supported",
     "'Plastic3D' not supported"},
    {"name read on 14 characters", [](Group& g) { g.material = "hyperelasticity"; },
     " not supported", "'hyperelasticit' not supported"},
    {"volumetric form 2", [](Group& g) { g.props[1] = 2; }, "volumetric form 2", ""},
    {"volumetric form 0.5", [](Group& g) { g.props[1] = 0.5; }, "volumetric form 0.5", ""},
    {"props block short", [](Group& g) { g.props.resize(4); }, "props has 4", ""},
    {"element matrix small", [](Group& g) { g.ndof = 18, g.assembled = 18; },
     "the element matrix has 18 rows", ""},
    {"DOF table short", [](Group& g) { g.dof_rows = 21, g.assembled = 21; },
     "the element DOF table has 21 rows", ""},
    {"DOF row outside u",
     [](Group& g) {
       // The DOF values have rows 0 to 23, so 24 is the first row outside. The larger global
       // matrix keeps that index valid for K, which leaves the DOF values as the thing to refuse.
       g.dofs[7] = 24;
       g.k_rows = 30;
     },
     "the DOF value matrix's row count, 24", ""},
    {"plane NDN mode", [](Group& g) { g.mode = 2; }, "needs mode 3", ""},
    {"complex DOF values", [](Group& g) { g.complex_u = true; }, "this one is complex", ""},
    {"DOF values without a column", [](Group& g) { g.u_cols = 0; }, "rows and no column", ""},
    {"Elastic3DNL, DOF values without a column",
     [](Group& g) {
       g.material = "Elastic3DNL";
       g.u_cols = 0;
     },
     "rows and no column", ""},
    {"follower pressure, DOF values without a column",
     [](Group& g) {
       g.make_surface();
       g.material = "fs_matrix", g.kind = 5, g.u_cols = 0;
     },
     "rows and no column", ""},
    {"follower pressure into complex DOF values",
     [](Group& g) {
       g.make_surface();
       g.material = "fs_matrix", g.kind = 5, g.complex_u = true;
     },
     "this one is complex", ""},
    {"topology index outside props",
     [](Group& g) {
       g.material = "Elastic3DNL";
       // props has five entries, so 6 is the first position outside it.
       g.topology_values[20] = 6;
     },
     "props has 5", ""},
    {"topology short",
     [](Group& g) {
       g.material = "Elastic3DNL";
       g.topology_values.resize(35);
     },
     "has 35 entries", ""},
    {"topology negative",
     [](Group& g) {
       g.material = "Elastic3DNL";
       // Index 3 here is reported as entry 4, because the message counts from 1.
       g.topology_values[3] = -1;
     },
     "ConstitTopology{1}(4) is -1", ""},
    {"initial stresses short",
     [](Group& g) {
       g.material = "Elastic3DNL";
       g.initial_rows = 47, g.initial_cols = 1, g.initial.assign(47, 1.0);
     },
     "initial stress table has 47 rows", ""},
    {"coupling without bas",
     [](Group& g) {
       g.make_surface();
       g.material = "fs_matrix", g.kind = 1;
     },
     "EltConst.bas", ""},
    {"coupling on a volume mode",
     [](Group& g) {
       g.make_surface();
       // bas is supplied and the surface mode 23 is undone after make_surface, so the mode is what
       // the call has to refuse.
       g.material = "fs_matrix", g.kind = 2, g.bas = true, g.mode = 3;
     },
     "needs mode 23", ""},
    {"follower pressure small matrix",
     [](Group& g) {
       g.make_surface();
       // Both orders drop from 16 to 12 together, which keeps the map inside the smaller element
       // matrix.
       g.material = "fs_matrix", g.kind = 5, g.ndof = 12, g.assembled = 12;
     },
     "the element matrix has 12 rows", ""},
};

TEST(LawIntegration, RefusalsComeBeforeAnythingIsWritten) {
  for (const Refusal& c : refusals) {
    SCOPED_TRACE(c.what);
    Group g;
    c.setup(g);
    Arrays a = build(g);
    // Copies taken before the call; the comparisons below are exact, so even a partial addition or
    // a change of the last bit would show.
    const std::vector<double> K = mexhost::values(a.K.get()), u = mexhost::values(a.u.get());
    const std::vector<std::int32_t> point = mexhost::int32_values(a.point.get());
    const std::vector<double> ndn = mexhost::values(mxGetField(a.eltconst.get(), 0, "NDN"));
    auto r = run(a, false);
    ASSERT_TRUE(r.failed);
    EXPECT_FALSE(r.escaped);
    EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    EXPECT_EQ(r.printed, c.printed);
    EXPECT_EQ(mexhost::values(a.K.get()), K);
    EXPECT_EQ(mexhost::values(a.u.get()), u);
    EXPECT_EQ(mexhost::int32_values(a.point.get()), point);
    EXPECT_EQ(mexhost::values(mxGetField(a.eltconst.get(), 0, "NDN")), ndn);
    EXPECT_EQ(mexhost::call_blocks(), 0u);
  }
}

TEST(LawIntegration, AFailedAllocationLeavesEveryInPlaceArgumentAsItWas) {
  for (const char* material : {"hyperelastic", "Elastic3DNL", "fs_matrix"}) {
    // Fails the first allocation, then the second, and so on, with fresh arrays each time, until a
    // call gets through. That visits the failure points one by one without knowing their number.
    for (long k = 1;; ++k) {
      SCOPED_TRACE(std::string(material) + " allocation " + std::to_string(k));
      Group g;
      g.material = material;
      if (g.material == "fs_matrix") g.make_surface(), g.kind = 5;
      Arrays a = build(g);
      const std::vector<double> K = mexhost::values(a.K.get()), u = mexhost::values(a.u.get());
      const std::vector<std::int32_t> point = mexhost::int32_values(a.point.get());
      // Set after build, so that the allocations made for the arguments are not counted, and
      // cleared right after the call so that reading the results cannot fail.
      mexhost::fail_allocation(k);
      auto r = run(a, false);
      mexhost::fail_allocation(0);
      if (!r.failed) break; // past the last allocation of the call
      EXPECT_FALSE(r.escaped);
      EXPECT_EQ(mexhost::values(a.K.get()), K);
      EXPECT_EQ(mexhost::values(a.u.get()), u);
      EXPECT_EQ(mexhost::int32_values(a.point.get()), point);
      EXPECT_EQ(mexhost::call_blocks(), 0u);
      // Bounds the loop, which would otherwise run on if the call kept failing for another reason.
      ASSERT_LT(k, 20);
    }
  }
}

TEST(LawIntegration, HyperelasticAssemblyAddsTangentAndInternalForces) {
  Group g;
  Arrays a = build(g);
  auto r = run(a, false);
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(max_abs(mexhost::values(r.out(0))), 0.0); // the work matrix comes back cleared

  // The same element through the kernel, from tables of the element description.
  const PointTables t = point_tables(velmat::solid::hexa8, g.X);
  // The kernel gets column 0 of the DOF values, the displacements. Its forces are gathered in d
  // and compared with what the call added to column 1.
  ElementData d = identity_dofs(24, std::vector<double>(g.u.begin(), g.u.begin() + 24));
  std::vector<double> Ke(24 * 24, 0.0), work(velmat::laws::hyperelastic_work_size(8));
  velmat::laws::hyperelastic_element(d.view(t, true), {0, 0.9, 0.35, 4.0}, work.data(), Ke.data(),
                                     24);
  const std::vector<double> K = mexhost::values(a.K.get()), u = mexhost::values(a.u.get());
  // The kernel matrix is field-major and K node-major: K row 4 is compared with kernel row 1 * 8 +
  // 0 + 1 = 9. The leading 1 is the value K held before the call, so overwriting instead of adding
  // would fail.
  for (int j = 0; j < 24; ++j)
    for (int i = 0; i < 24; ++i)
      EXPECT_NEAR(K[i + 24 * j], 1 + Ke[(i % 3) * 8 + i / 3 + ((j % 3) * 8 + j / 3) * 24],
                  1e-12 * max_abs(Ke));
  for (int k = 0; k < 24; ++k) {
    EXPECT_EQ(u[k], g.u[k]);
    // The wavy start values of column 1 must still be in the sum, which shows that forces
    // accumulate there.
    EXPECT_NEAR(u[24 + k], g.u[24 + k] + d.forces[k], 1e-12 * max_abs(d.forces));
  }
}

TEST(LawIntegration, EnergyModeStoresTheEnergyAndAddsNoForces) {
  Group g;
  g.energy = true;
  Arrays a = build(g);
  auto r = run(a, false);
  ASSERT_FALSE(r.failed) << r.error;
  // Compares both columns, so neither displacements nor forces may have been touched.
  EXPECT_EQ(mexhost::values(a.u.get()), g.u);
  const PointTables t = point_tables(velmat::solid::hexa8, g.X);
  ElementData d = identity_dofs(24, std::vector<double>(g.u.begin(), g.u.begin() + 24));
  std::vector<double> Ke(24 * 24, 0.0), work(velmat::laws::hyperelastic_work_size(8));
  velmat::laws::hyperelastic_element(d.view(t, true), {0, 0.9, 0.35, 4.0}, work.data(), Ke.data(),
                                     24);
  // u^T K u over the field-major element matrix, u node-major.
  double expected = 0;
  // The full quadratic form, without a factor of one half, is what the first column of Ener must
  // hold.
  for (int j = 0; j < 24; ++j)
    for (int i = 0; i < 24; ++i)
      expected += g.u[i] * Ke[(i % 3) * 8 + i / 3 + ((j % 3) * 8 + j / 3) * 24] * g.u[j];
  const std::vector<double> ener = mexhost::values(mxGetField(a.K.get(), 0, "Ener"));
  EXPECT_NEAR(ener[0], expected, 1e-12 * std::fabs(expected));
}

TEST(LawIntegration, FollowerPressureForcesReachOnlyTheDisplacementRows) {
  Group g;
  g.make_surface();
  g.material = "fs_matrix", g.kind = 5;
  Arrays a = build(g);
  auto r = run(a, false);
  ASSERT_FALSE(r.failed) << r.error;
  const std::vector<double> u = mexhost::values(a.u.get());
  double moved = 0;
  for (int n = 0; n < 4; ++n) {
    // Index 16 is the start of column 1, and 4 * n + c is a displacement of node n. Absolute
    // values keep opposite forces from cancelling in the sum.
    for (int c = 0; c < 3; ++c) moved += std::fabs(u[16 + 4 * n + c] - g.u[16 + 4 * n + c]);
    EXPECT_EQ(u[16 + 4 * n + 3], g.u[16 + 4 * n + 3]);
  }
  // Without this bound the test would also pass if the call added no forces at all.
  EXPECT_GT(moved, 0.1);
}

TEST(LawIntegration, Elastic3DNLAtRestInSingleModeIsTheClassicalStiffness) {
  Group g;
  // A single-mode call passes no DOF values, so the element is at rest and the nonlinear law must
  // reduce to the linear stiffness.
  g.material = "Elastic3DNL", g.single = true;
  const std::vector<double> D = isotropic(2.5, 7.0);
  g.props.assign(D.begin(), D.end());
  g.props.insert(g.props.begin(), 1.0); // density first, D from entry 1
  // With the density in front, D[k] is entry k + 1 of props counted from 0, or k + 2 counted from
  // 1: D[0] is reached through 2. Zero coefficients get 0 instead of a position.
  for (int k = 0; k < 36; ++k) g.topology_values[k] = D[k] == 0 ? 0 : k + 2;
  Arrays a = build(g);
  auto r = run(a, true);
  ASSERT_FALSE(r.failed) << r.error;
  const std::vector<double> K = mexhost::values(r.out(0));
  EXPECT_LT(relative_difference(K, classical_stiffness(velmat::solid::hexa8, g.X, 2.5, 7.0)),
            1e-12);
}

} // namespace
