// The integration engine through the host layer: the shape-derivative kernels over a table of
// cells, "matrixintegrat" against the classical solids and its own assembly, the refusals that
// leave every in-place argument untouched, and "buildndn" and "condense".
#include "tests/host/velmat/integration_fixture.h"
#include "velmat/integration/shape_derivatives.h"

#include <cstring>
#include <functional>

namespace {

using namespace integration_test;
using mexhost::values;
namespace vi = velmat::integration;

// Calls the gateway directly, for the commands that do not go through the run functions of Group.
mexhost::CallResult velmat(int nlhs, const std::vector<const mxArray*>& inputs) {
  return mexhost::call(mexFunction, nlhs, inputs, "velmat");
}

// Coordinates (Nnode-by-3, column-major) of the reference nodes of `t` under x -> A x + shift
// plus a node-by-node perturbation of amplitude `wobble` (not affine when wobble > 0).
std::vector<double> mapped_nodes(ref::Shape shape, double wobble) {
  // The matrix is close to the identity with determinant 1.2375, so the mapped cells keep their
  // orientation and jdet stays positive.
  const double A[3][3] = {{1.1, 0.2, -0.1}, {0.1, 0.9, 0.15}, {-0.05, 0.1, 1.3}};
  const int n = ref::node_count(shape);
  std::vector<double> X(3 * n);
  for (int j = 0; j < n; ++j)
    for (int d = 0; d < 3; ++d) {
      // The perturbation is a fixed sine of the node and component numbers: irregular, yet the
      // same in every run. An amplitude of 0 leaves the map affine.
      double v = 0.3 * d + wobble * std::sin(1.7 * j + 2.3 * d + 0.4);
      for (int e = 0; e < 3; ++e) v += A[d][e] * ref::node_position(shape, j, e);
      X[j + d * n] = v;
    }
  return X;
}

struct DerivativeCase {
  const char* what;
  ref::Shape shape;
  std::int32_t mode;
  vi::NdnLayout layout;
};

// Isoparametric elements reproduce the coordinates: sum_j N_j = 1 and sum_j dN_j/dx_d X_j(e) =
// delta_de at every point, whatever the distortion.
TEST(IntegrationKernels, ShapeDerivativesReproduceTheCoordinates) {
  const DerivativeCase cases[] = {
      {"hexa8 volume", ref::Shape::hexa8, vi::ndn_mode_volume, vi::NdnLayout::block},
      {"hexa8 volume by node", ref::Shape::hexa8, vi::ndn_mode_volume, vi::NdnLayout::by_node},
      {"tetra4 volume", ref::Shape::tetra4, vi::ndn_mode_volume, vi::NdnLayout::block},
      {"quad4 plane", ref::Shape::quad4, vi::ndn_mode_plane, vi::NdnLayout::block},
  };
  for (const auto& c : cases) {
    const Tables t = c.shape == ref::Shape::hexa8    ? hexa8_tables()
                     : c.shape == ref::Shape::tetra4 ? tetra4_tables()
                                                     : quad4_tables();
    // The plane mode is checked in x and y only, the volume mode in all three directions.
    const int n = t.nodes, P = t.points, dims = c.mode == vi::ndn_mode_plane ? 2 : 3;
    const std::vector<double> X = mapped_nodes(c.shape, 0.05);
    // The outputs start at -1, a value that would upset the sums below if an entry they read were
    // left unwritten.
    std::vector<double> NDN(4 * n * P, -1), jdet(P, -1);
    const vi::ShapeTables tables{t.N.data(), t.Nr.data(), t.Ns.data(), t.Nt.data(), P, n};
    ASSERT_TRUE(vi::element_derivatives(c.mode, c.layout, tables, X.data(), n, jdet.data(),
                                        NDN.data(), nullptr, nullptr));
    // quantity b of node j at point i in either layout
    auto at = [&](int b, int j, int i) {
      // With n = P = 8, derivative 2 of node 3 at point 1 is entry 3 + (2 * 8 + 1) * 8 = 139 in
      // the block layout and 4 * 8 * 1 + 4 * 3 + 2 = 46 in the layout by node.
      return c.layout == vi::NdnLayout::block ? NDN[j + (b * P + i) * n]
                                              : NDN[4 * n * i + 4 * j + b];
    };
    for (int i = 0; i < P; ++i) {
      double sum = 0;
      for (int j = 0; j < n; ++j) sum += at(0, j, i);
      EXPECT_NEAR(sum, 1, 1e-14) << c.what;
      EXPECT_GT(jdet[i], 0) << c.what;
      for (int d = 0; d < dims; ++d)
        for (int e = 0; e < dims; ++e) {
          double g = 0;
          for (int j = 0; j < n; ++j) g += at(1 + d, j, i) * X[j + e * n];
          // The comparison d == e turns into 1 on the diagonal and 0 off it, the expected identity
          // matrix.
          EXPECT_NEAR(g, d == e, 1e-13) << c.what << " point " << i << " d " << d << " e " << e;
        }
    }
  }
}

// The surface of a unit square rotated into space: orthonormal basis with e3 the plane's
// normal, jdet the area scale, derivatives along e1 and e2 that reproduce the tangents.
TEST(IntegrationKernels, SurfaceBasisAndTangentDerivatives) {
  const Tables t = quad4_tables();
  const double c = std::cos(0.6), s = std::sin(0.6);
  // x = 2 r u + 3 s v with u, v orthonormal: the plane spanned by u and v, area scale 6
  const double u[3] = {c, s, 0}, v[3] = {-s * 0.6, c * 0.6, 0.8};
  std::vector<double> X(12);
  for (int j = 0; j < 4; ++j)
    for (int d = 0; d < 3; ++d)
      X[j + 4 * d] = 2 * ref::node_position(ref::Shape::quad4, j, 0) * u[d] +
                     3 * ref::node_position(ref::Shape::quad4, j, 1) * v[d];
  // Per point there are three NDN columns of 4 nodes, 9 basis components and 4 entries of J.
  std::vector<double> NDN(12 * 4), jdet(4), bas(36), J(16);
  vi::ndn_surface(t.N.data(), t.Nr.data(), t.Ns.data(), X.data(), jdet.data(), NDN.data(), 4, 4, 4,
                  bas.data(), J.data());
  // The third basis vector must be the cross product of u and v in this order; the reverse order
  // would flip its sign.
  const double normal[3] = {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                            u[0] * v[1] - u[1] * v[0]};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(jdet[i], 6, 1e-14);
    for (int d = 0; d < 3; ++d) {
      // The basis of point i is stored as three vectors in a row, so components 0 to 2 are e1, 3
      // to 5 are e2 and 6 to 8 the normal.
      EXPECT_NEAR(bas[9 * i + d], u[d], 1e-15);
      EXPECT_NEAR(bas[9 * i + 3 + d], v[d], 1e-15);
      EXPECT_NEAR(bas[9 * i + 6 + d], normal[d], 1e-15);
      double g1 = 0, g2 = 0;
      for (int j = 0; j < 4; ++j) {
        // Columns 4 to 7 hold the derivatives along e1 and columns 8 to 11 those along e2, one
        // column per point. Applied to the node coordinates they must give back the directions
        // themselves.
        g1 += NDN[j + (4 + i) * 4] * X[j + 4 * d];
        g2 += NDN[j + (8 + i) * 4] * X[j + 4 * d];
      }
      EXPECT_NEAR(g1, u[d], 1e-14);
      EXPECT_NEAR(g2, v[d], 1e-14);
    }
    // In the basis u, v the map stretches by 2 and 3, so J holds the inverse stretches 1/2 and
    // 1/3, with no coupling between the directions.
    EXPECT_NEAR(J[4 * i], 0.5, 1e-15);
    EXPECT_NEAR(J[4 * i + 1], 0, 1e-15);
    EXPECT_NEAR(J[4 * i + 3], 1.0 / 3, 1e-15);
  }
}

// ---- matrixintegrat

// Element matrix of single mode against the classical element, node-major.
void expect_classical(const solid_test::SolidCase& solid, const Tables& t, int kind) {
  // The group supplies a complete set of arrays, and those that depend on the element, its nodes
  // or the call kind are then replaced.
  Group g(1);
  const int n = t.nodes;
  const std::vector<double> X = solid_test::geometry(solid, 0.05);
  std::vector<double> node(7 * n, 0.0);
  // The coordinates are columns 5 to 7 of Node, hence the offset of 4 columns.
  for (int j = 0; j < n; ++j)
    for (int d = 0; d < 3; ++d) node[j + (4 + d) * n] = X[j + d * n];
  std::vector<std::int32_t> pos(n);
  // NodePos holds 1-based rows of Node, here simply the nodes in order.
  for (int j = 0; j < n; ++j) pos[j] = j + 1;
  Fields f = elasticity_fields(t);
  g.eltconst = make_eltconst(f);
  g.node = mexhost::make_double(n, 7, node);
  g.node_pos = mexhost::make_int32(n, 1, pos);
  // Entry 4 of point is the NDN mode and entry 5 the call kind.
  g.point = mexhost::make_int32_column({0, 0, 0, 3, kind, 0, 0});
  g.integ = mexhost::make_int32_column({0, 0, 3 * n});
  auto r = g.run_single(1);
  ASSERT_FALSE(r.failed) << r.error;
  const std::vector<double> K = values(r.out(0));
  solid_test::ElementInput in;
  // The density has to equal the 7.8 that Group puts into props, otherwise the mass matrices
  // differ.
  in.density = 7.8;
  // The classical element returns a packed triangle, which is expanded to the full matrix so that
  // both halves are compared.
  const auto classical = solid_test::unpack(solid_test::element_values(solid, kind, X, in), 3 * n);
  const double scale = solid_test::max_abs(classical);
  // The engine orders the element matrix by component, the classical solid by node. With 8 nodes,
  // index 4 is component 1 of node 1 and becomes 1 * 8 + 1 = 9. The tolerance is relative to the
  // largest entry, since stiffness and mass differ in size.
  for (int i = 0; i < 3 * n; ++i)
    for (int j = 0; j < 3 * n; ++j)
      EXPECT_NEAR(K[field_major(j, n) + 3 * n * field_major(i, n)], classical[j + 3 * n * i],
                  1e-12 * scale)
          << solid.name << " kind " << kind << " (" << j << "," << i << ")";
}

// Kind 1 is the stiffness and kind 2 the mass, each compared on the eight-node solid and on the
// tetrahedron.
TEST(MatrixIntegration, SingleModeEqualsTheClassicalSolids) {
  for (int kind : {1, 2}) {
    expect_classical(solid_test::solids()[1], hexa8_tables(), kind);
    expect_classical(solid_test::solids()[0], tetra4_tables(), kind);
  }
}

// Assembly adds each element's single-mode matrix at its DOFs; the work matrix comes back zero;
// a variable sharing K's data sees the sums.
TEST(MatrixIntegration, AssemblyAddsTheSingleModeMatrices) {
  // Two cells in a row have 12 nodes and 36 DOFs. They share nodes 4 to 7, so DOFs 12 to 23
  // receive contributions from both elements, and a write that replaced instead of adding would be
  // noticed there.
  Group g(2);
  const int n = 36;
  std::vector<double> expected(n * n, 0.0);
  const auto dofs = mexhost::int32_values(g.dofs.get());
  // The expected matrix is built from one single-mode call per element; such a call passes only
  // the first 11 inputs, so K is not involved yet.
  for (int e = 0; e < 2; ++e) {
    auto r = g.run_single(e + 1);
    ASSERT_FALSE(r.failed) << r.error;
    const auto Ke = values(r.out(0));
    // The DOF table runs node by node while the single-mode matrix runs by component, hence the
    // conversion of both indices.
    for (int i = 0; i < 24; ++i)
      for (int j = 0; j < 24; ++j)
        expected[dofs[24 * e + j] + n * dofs[24 * e + i]] +=
            Ke[field_major(j, 8) + 24 * field_major(i, 8)];
  }
  // The alias is made before the assembly, so it shows whether K is updated in its own data or in
  // a copy.
  auto alias = mexhost::share(g.K.get());
  auto r = g.run(2);
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(solid_test::max_abs(values(r.out(0))), 0.0);
  EXPECT_EQ(mxGetM(r.out(1)), 0);
  const auto K = values(g.K.get()); // every pair is stored, column by column
  const auto seen = values(alias.get());
  // K stores all pairs column by column, so stored value k is entry (k % 36, k / 36). The sums may
  // differ by rounding, while the alias must match K exactly.
  for (int k = 0; k < n * n; ++k) {
    EXPECT_NEAR(K[k], expected[k], 1e-12 * solid_test::max_abs(expected)) << k;
    EXPECT_EQ(seen[k], K[k]);
  }
  // No block allocated through the host during the call may be left behind.
  EXPECT_EQ(mexhost::call_blocks(), 0u);
}

TEST(MatrixIntegration, EnergyOfAnElementOutsideTheGlobalSystemIsZero) {
  Group g(2);
  std::vector<std::int32_t> dofs = mexhost::int32_values(g.dofs.get());
  // The first 24 entries are the column of element 1; negative DOF numbers take it out of the
  // global system.
  std::fill(dofs.begin(), dofs.begin() + 24, -1);
  g.dofs = mexhost::make_int32(24, 2, dofs);
  std::vector<double> u(72);
  // The values are irregular, so the second element is truly strained and cannot end with a zero
  // energy by symmetry.
  for (int k = 0; k < 72; ++k) u[k] = std::sin(k + 1.0);
  g.u = mexhost::make_double(36, 2, u);
  // Ener starts at 9, so the zeros expected for element 1 have to be written by the call. cEGI
  // sends element 1 to row 1 and element 2 to row 2.
  use_energies(g, {1, 2}, 9);
  auto r = g.run();
  ASSERT_FALSE(r.failed) << r.error;
  const auto ener = values(mxGetField(g.K.get(), 0, "Ener"));
  // Ener is 2-by-2 and stored by columns: entries 0 and 2 are the first element for the two
  // columns of DOF values, entries 1 and 3 the second.
  EXPECT_EQ(ener[0], 0.0);
  EXPECT_EQ(ener[2], 0.0);
  EXPECT_GT(ener[1], 0.0); // the second element's DOFs carry values: a positive energy
  EXPECT_GT(ener[3], 0.0);
}

// A refused call: the message, and K, the DOF values, point, NDN and the energies untouched.
struct Refusal {
  const char* what;
  // A std::function is needed here because the load cases further down capture their definition.
  std::function<void(Group&)> change;
  const char* message; // the whole message, or its start when it ends with '*'
};

// Makes the two rule cells of the eight-node solid with one entry changed. Row and column are
// 0-based while the messages count from 1: row 3, column 0 is reported as row 4, column 1.
ArrayPtr rule_with(int cell, int row, int column, std::int32_t value) {
  Tables t = hexa8_tables();
  std::vector<ArrayPtr> rules;
  std::vector<std::int32_t> stiffness = elasticity_rule(8, 8), mass = mass_rule(8, 8);
  std::vector<std::int32_t>& r = cell == 0 ? stiffness : mass;
  // A rule is a matrix of 8 columns stored by columns, so the row count is the size divided by 8.
  r[row + column * (r.size() / 8)] = value;
  rules.push_back(rule_cell(stiffness));
  rules.push_back(rule_cell(mass));
  return mexhost::make_cell(1, 2, std::move(rules));
}

// Entry k (0-based) of an int32 input becomes `value`.
void poke(const ArrayPtr& a, int k, std::int32_t value) {
  static_cast<std::int32_t*>(mxGetData(a.get()))[k] = value;
}

// Each element has a column of 7 entries in point. Entry 6 of element 1 is index 6 + 7 = 13, which
// the messages call entry 7 of element 2.
void set_point(Group& g, int entry, int element, std::int32_t value) {
  poke(g.point, entry + 7 * element, value);
}

// A trailing star makes the comparison a prefix test, used where the rest of the message is not
// fixed by the table. An expected text without a star must match in full.
void expect_message(const mexhost::CallResult& r, const char* message, const char* what) {
  EXPECT_TRUE(r.failed) << what;
  EXPECT_FALSE(r.escaped) << what;
  const std::size_t length = std::strlen(message);
  if (length > 0 && message[length - 1] == '*')
    EXPECT_EQ(r.error.substr(0, length - 1), std::string(message, length - 1)) << what;
  else
    EXPECT_EQ(r.error, message) << what;
}

// A rule row of no points adds nothing, and its offsets and NDN columns, which nothing checks,
// are never followed: the element matrix is the one of the rule without that row, bit for bit.
TEST(MatrixIntegration, ARuleRowWithoutPointsIsNeverFollowed) {
  Group g(1);
  // The reference result is taken before the rule is replaced, from the same group, so the extra
  // row is the sole difference between the two calls.
  const auto plain = g.run_single(1);
  ASSERT_FALSE(plain.failed) << plain.error;
  std::vector<std::int32_t> rule = elasticity_rule(8, 8);
  const std::size_t rows = rule.size() / 8;
  // The first four columns hold offsets far outside the arrays; following one of them would read
  // or write outside the element. The last four are 0, the number of points among them.
  const std::int32_t wild[8] = {1 << 20, -(1 << 20), 1 << 24, -7, 0, 0, 0, 0};
  std::vector<std::int32_t> longer((rows + 1) * 8);
  // Adding a row to a matrix stored by columns moves each column: column c now starts at c * (rows
  // + 1), and its new last entry is the wild value.
  for (std::size_t c = 0; c < 8; ++c) {
    std::copy_n(rule.begin() + c * rows, rows, longer.begin() + c * (rows + 1));
    longer[c * (rows + 1) + rows] = wild[c];
  }
  std::vector<ArrayPtr> rules;
  rules.push_back(rule_cell(longer));
  rules.push_back(rule_cell(mass_rule(8, 8)));
  set_field(g, "MatrixIntegrationRule", mexhost::make_cell(1, 2, std::move(rules)));
  const auto r = g.run_single(1);
  ASSERT_FALSE(r.failed) << r.error;
  EXPECT_EQ(values(r.out(0)), values(plain.out(0)));
}

TEST(MatrixIntegration, RefusedCallsLeaveEveryInPlaceArgumentUntouched) {
  // Positions in the messages come from 0-based changes. Entry 9 of the 8-row NodePos is (2,2),
  // and 13 is past the 12 rows of Node. Entry 30 of the 24-row DOF table is (7,2), and 36 is past
  // the last DOF, 35. The map entry 577 is past the 24 * 24 = 576 element values. A short NDN has
  // 31 columns where mode 3 needs four per point, 32.
  std::vector<Refusal> cases = {
      {"NodePos not int32", [](Group& g) { g.node_pos = mexhost::make_double(8, 2); },
       "NodePos must be int32"},
      {"EltConst not a structure", [](Group& g) { g.eltconst = mexhost::make_scalar(1); },
       "EltConst must be a structure"},
      {"a NodePos entry past Node", [](Group& g) { poke(g.node_pos, 9, 13); },
       "NodePos(2,2) is 13; it must be a row of Node (1 .. 12)"},
      {"Node without the z column", [](Group& g) { g.node = mexhost::make_double(12, 6); },
       "Node has 6 columns*"},
      {"kind 0 in assembly mode", [](Group& g) { set_point(g, 4, 0, 0); },
       "Call kind 0 (both matrices) is not supported in assembly mode*"},
      {"an NDN mode of 13", [](Group& g) { set_point(g, 3, 1, 13); }, "Not a supported NDN method"},
      {"a props offset past the coefficients", [](Group& g) { set_point(g, 6, 1, 1); },
       "element 2: MatrixIntegrationRule{1} reads props entries*"},
      {"a negative props offset", [](Group& g) { set_point(g, 6, 0, -1); },
       "element 1: MatrixIntegrationRule{1} reads props entries*"},
      {"an integ offset past integ", [](Group& g) { set_point(g, 5, 0, 1); },
       "point(6,1) is 1; integ(point(6,1)+3) must be an entry of integ (3 entries)"},
      {"a rule row past the element matrix",
       [](Group& g) { set_field(g, "MatrixIntegrationRule", rule_with(0, 3, 0, 17)); },
       "MatrixIntegrationRule{1} row 4: the row offset (column 1) is 17; it must lie in 0 .. 16"},
      {"a rule column past NDN",
       [](Group& g) { set_field(g, "MatrixIntegrationRule", rule_with(0, 0, 3, 30)); },
       "MatrixIntegrationRule{1} row 1: the trial NDN column (column 4) is 30; it must lie in 0 "
       ".. 24"},
      {"a rule past the points",
       [](Group& g) { set_field(g, "MatrixIntegrationRule", rule_with(0, 2, 7, 1)); },
       "MatrixIntegrationRule{1} row 3: the first point (column 8) is 1; it must lie in 0 .. 0"},
      {"a rule stepping to a negative index",
       [](Group& g) { set_field(g, "MatrixIntegrationRule", rule_with(0, 0, 5, -1)); },
       "MatrixIntegrationRule{1} row 1: the last coefficient index*"},
      {"no rule and no law",
       [](Group& g) { set_field(g, "MatrixIntegrationRule", mexhost::make_cell(0, 0, {})); },
       "Not a supported MatrixIntegrationRule 1"},
      {"a kind beyond the rule cells", [](Group& g) { set_point(g, 4, 0, 4); },
       "Not a supported MatrixIntegrationRule 2"},
      {"an unknown law",
       [](Group& g) {
         // Kind 4 has no rule cell, as the case before shows. With a material name present the
         // call looks for a law instead, and the refusal is then about that law.
         set_point(g, 4, 0, 4);
         set_field(g, "material", mexhost::make_string("Plastic3D"));
       },
       " not supported"},
      {"NDN with too few rows", [](Group& g) { set_field(g, "NDN", mexhost::make_double(7, 32)); },
       "EltConst.NDN has 7 rows; it must have one per node (8)"},
      {"NDN with too few columns",
       [](Group& g) { set_field(g, "NDN", mexhost::make_double(8, 31)); },
       "EltConst.NDN has 31 columns; NDN mode 3 needs 32"},
      {"Nt missing rows", [](Group& g) { set_field(g, "Nt", mexhost::make_double(7, 8)); },
       "EltConst.Nt is 7-by-8*"},
      {"jdet too short", [](Group& g) { set_field(g, "jdet", mexhost::make_double(7, 1)); },
       "EltConst.jdet has 7 entries*"},
      {"a DOF past the global matrix", [](Group& g) { poke(g.dofs, 30, 36); },
       "element DOF table entry (7,2) is 36*"},
      {"a map entry past the element values", [](Group& g) { poke(g.map, 5, 577); },
       "position map entry (6,1) is 577*"},
      {"a short map", [](Group& g) { g.map = mexhost::make_int32(24, 23); },
       "the position map has 552 entries; an element of 24 rows needs 576"},
      {"a descriptor longer than the DOF table",
       [](Group& g) {
         g.descriptor = mexhost::make_int32_column({25, 0, 0});
       },
       "the element DOF table has 24 rows*"},
      {"a negative Ncondense",
       [](Group& g) {
         // The order 24 - 1 = 23 matches both arrays, so the sizes agree and the sign of Ncondense
         // is the reason left to refuse.
         set_field(g, "Ncondense", mexhost::make_scalar(-1));
         set_field(g, "CondenseMat", mexhost::make_double(23, 23));
         set_field(g, "CondenseInd", mexhost::make_int32(23, 1));
       },
       "EltConst.Ncondense is -1; it must not be negative"},
      {"a CondenseInd entry outside the element",
       [](Group& g) {
         // 24 DOFs plus 2 condensed: CondenseInd permutes 0 .. 25
         std::vector<std::int32_t> ind(26);
         for (int k = 0; k < 26; ++k) ind[k] = k;
         // Entry 4 counts as the fifth in the message. With 24 DOFs and 2 condensed ones the valid
         // numbers end at 25.
         ind[4] = 26;
         set_field(g, "Ncondense", mexhost::make_scalar(2));
         set_field(g, "CondenseMat", mexhost::make_double(26, 26));
         set_field(g, "CondenseInd", mexhost::make_int32_column(ind));
       },
       "EltConst.CondenseInd(5) is 26; it must lie in 0 .. 25"},
      {"CondenseMat of another order",
       [](Group& g) {
         set_field(g, "Ncondense", mexhost::make_scalar(2));
         // A matrix of order 24 would fit the element without its condensed DOFs; the two extra
         // ones raise the required order to 26. CondenseInd already has that length.
         set_field(g, "CondenseMat", mexhost::make_double(24, 24));
         set_field(g, "CondenseInd", mexhost::make_int32(26, 1));
       },
       "EltConst.CondenseMat is 24-by-24; it must be 26-by-26"},
      {"CondenseMat without CondenseInd",
       [](Group& g) { set_field(g, "Ncondense", mexhost::make_scalar(2)); },
       "EltConst.CondenseMat is required and absent"},
      {"a right-hand side without InfoAtNode",
       [](Group& g) {
         // This definition is the starting point of the load cases: the table below changes one
         // field of it at a time.
         set_rhs(g, {101, 0, 1, 0, 0, 0, -1, 0, 8});
         g.info = mexhost::make_double(0, 0);
       },
       "InfoAtNode is empty"},
      {"a right-hand side past the DOF values",
       [](Group& g) {
         set_rhs(g, {101, 0, 1, 0, 0, 0, -1, 0, 8});
         // The element DOFs reach 35, which is past a DOF value matrix of 30 rows.
         g.u = mexhost::make_double(30, 2);
       },
       "element DOF table entry*"},
      {"loads into a complex DOF value matrix",
       [](Group& g) {
         set_rhs(g, {101, 0, 1, 0, 0, 0, -1, 0, 8});
         // The matrix keeps its size of 36 by 2, so the imaginary part is what the refusal is
         // about.
         g.u = mexhost::make_complex(36, 2, std::vector<double>(72, 1.0),
                                     std::vector<double>(72, 0.5));
       },
       "Right-hand sides are added into column 2 of a real DOF value matrix; this one is complex"},
      {"energies without VectMap",
       [](Group& g) {
         set_field(g, "VectMap", mexhost::make_int32(0, 0));
         use_energies(g, {1, 2});
       },
       "EltConst.VectMap has 0 entries; the energy reads 24"},
      {"a cEGI row past Ener",
       [](Group& g) {
         // Ener has two rows, and the second element is sent to a third one.
         use_energies(g, {1, 3});
       },
       "cEGI(2) is 3; it must be a row of Ener (1 .. 2)"},
  };
  // Load definitions that reach outside their arrays.
  const struct {
    // Each definition differs from the accepted one in a single field. A start of 1 in field 2
    // puts the eighth node at row 1 + 7 = 8, past rows 0 to 7. A test block of 25 with 8 points
    // ends at column 25 + 7 = 32, past the last NDN column, 31.
    const char* what;
    std::vector<std::int32_t> definition;
    const char* message;
  } loads[] = {
      {"a right-hand side in a basis", {101, 0, 1, 0, 0, 0, 0, 0, 8}, ".bas not implemented"},
      {"a right-hand side past InfoAtNode",
       {101, 1, 1, 0, 0, 0, -1, 0, 8},
       "RhsDefinition 1: the InfoAtNode row of the last node (fields 2 and 3) is 8*"},
      {"a right-hand side of a field past VectMap",
       {101, 0, 1, 0, 3, 0, -1, 0, 8},
       "RhsDefinition 1: the loaded field (field 5) is 3; it must lie in 0 .. 2"},
      {"a right-hand side past the points",
       {101, 0, 1, 0, 0, 0, -1, 1, 8},
       "RhsDefinition 1: the first point (field 8) is 1; it must lie in 0 .. 0"},
      {"a right-hand side past NDN",
       {101, 0, 1, 0, 0, 25, -1, 0, 8},
       "RhsDefinition 1: the test block (field 6) plus the last point is 32*"},
  };
  // Each closure takes its own copy of the definition, so one case cannot affect another.
  for (const auto& l : loads)
    cases.push_back({l.what, [d = l.definition](Group& g) { set_rhs(g, d); }, l.message});
  for (const auto& c : cases) {
    // A new group per case keeps the damage of one change out of the next.
    Group g(2);
    // Nonzero values everywhere a call could write.
    velmat(0, {mexhost::make_string("fillvalue").get(), g.K.get(), mexhost::make_scalar(2).get()});
    g.u = mexhost::make_double(36, 2, std::vector<double>(72, 1.0));
    // The change comes after the filling, so that arrays a case supplies itself are not
    // overwritten, and before the snapshots, so that the change is not mistaken for a write by the
    // call.
    c.change(g);
    const auto point = mexhost::int32_values(g.point.get());
    const auto u = values(g.u.get());
    // In the energy cases the place of K is taken by a structure, and the values that must survive
    // are those of its Ener field.
    const bool sparse_target = mxIsSparse(g.K.get());
    const auto K = sparse_target ? values(g.K.get()) : values(mxGetField(g.K.get(), 0, "Ener"));
    // One case replaces EltConst by a number, where there is no NDN to compare. The pointer is
    // fetched after the change, since a case may have replaced the field.
    const mxArray* ndn =
        mxIsStruct(g.eltconst.get()) ? mxGetField(g.eltconst.get(), 0, "NDN") : nullptr;
    const auto NDN = ndn ? values(ndn) : std::vector<double>();
    auto r = g.run();
    expect_message(r, c.message, c.what);
    EXPECT_EQ(mexhost::int32_values(g.point.get()), point) << c.what;
    EXPECT_EQ(values(g.u.get()), u) << c.what;
    EXPECT_EQ(sparse_target ? values(g.K.get()) : values(mxGetField(g.K.get(), 0, "Ener")), K)
        << c.what;
    if (ndn) {
      EXPECT_EQ(values(ndn), NDN) << c.what;
    }
    EXPECT_EQ(mexhost::call_blocks(), 0u) << c.what;
  }
}

TEST(MatrixIntegration, InputCountsAreChecked) {
  Group g(2);
  auto command = mexhost::make_string("matrixintegration");
  auto in = g.inputs(command.get());
  // The counts lie one below the two accepted forms: 11 inputs in single mode and 14 in assembly
  // mode.
  for (std::size_t count : {std::size_t(10), std::size_t(13)}) {
    auto r = velmat(1, std::vector<const mxArray*>(in.begin(), in.begin() + count));
    EXPECT_TRUE(r.failed);
    EXPECT_EQ(r.error.rfind("matrixintegrat: " + std::to_string(count) + " inputs", 0), 0u)
        << r.error;
  }
  // The element number is 1-based and the group has two elements, so 3 is the first number
  // outside.
  auto r = g.run_single(3);
  EXPECT_EQ(r.error, "matrixintegrat: element number 3; point has 2 columns");
}

// Every host allocation of an assembly call can fail: the call ends cleanly, leaving nothing.
TEST(MatrixIntegration, AllocationFailuresEndTheCallCleanly) {
  // Makes allocation k the one that fails, for k = 1, 2 and so on, and stops at the first call
  // that succeeds, which means k has passed the last allocation.
  for (long k = 1; k < 20; ++k) {
    // The group is built before the failure is armed, so that its own arrays are not the ones that
    // fail.
    Group g(2);
    mexhost::fail_allocation(k);
    auto r = g.run();
    // Disarmed at once, before the checks and the next group allocate anything.
    mexhost::fail_allocation(0);
    EXPECT_FALSE(r.escaped);
    EXPECT_EQ(mexhost::call_blocks(), 0u);
    if (!r.failed) break;
    EXPECT_EQ(r.error, "Out of memory.");
    // K starts at zero, so any partial assembly before the failure would leave a nonzero value.
    EXPECT_EQ(solid_test::max_abs(values(g.K.get())), 0.0) << "allocation " << k;
  }
}

// ---- buildndn

struct BuildCase {
  const char* what;
  // The change works on the loose fields, before they become a structure, which lets a case drop
  // one entirely.
  std::function<void(Fields&, ArrayPtr&, ArrayPtr&)> change; // fields, mode, coordinates
  const char* message;
};

TEST(Buildndn, ChecksComeInOrderAndLeaveTheStructureUntouched) {
  // The mode 4294967299 is 2^32 + 3: cut to 32 bits it would become the valid mode 3, so the
  // refusal proves that the range is tested on the full value. The 8-by-0 jdet has the right
  // number of rows and still no room, which a test of rows alone would accept.
  const BuildCase cases[] = {
      {"jdet rows", [](Fields& f, ArrayPtr&, ArrayPtr&) { f["jdet"] = mexhost::make_double(7, 1); },
       "Problem of row allocation in jdet"},
      {"NDN rows", [](Fields& f, ArrayPtr&, ArrayPtr&) { f["NDN"] = mexhost::make_double(7, 32); },
       "Problem of row allocation in NDN "},
      {"NDN columns of mode 2",
       [](Fields&, ArrayPtr& mode, ArrayPtr&) { mode = mexhost::make_scalar(2); },
       "Problem of column allocation in NDN"},
      {"unknown mode", [](Fields&, ArrayPtr& mode, ArrayPtr&) { mode = mexhost::make_scalar(4); },
       "Not a valid NDN mode"},
      {"jdet with its rows and no room",
       [](Fields& f, ArrayPtr&, ArrayPtr&) { f["jdet"] = mexhost::make_double(8, 0); },
       "buildndn: EltConst.jdet is 8-by-0; the 8 integration points need 8 entries"},
      {"a mode that wraps onto mode 3 in 32 bits",
       [](Fields&, ArrayPtr& mode, ArrayPtr&) { mode = mexhost::make_scalar(4294967299.0); },
       "Not a valid NDN mode"},
      {"Nt absent in mode 3", [](Fields& f, ArrayPtr&, ArrayPtr&) { f.erase("Nt"); },
       "buildndn: EltConst.Nt is required by this NDN mode and absent"},
      {"N absent", [](Fields& f, ArrayPtr&, ArrayPtr&) { f.erase("N"); },
       "EltConst.N is required and absent"},
      {"Ns of another size",
       [](Fields& f, ArrayPtr&, ArrayPtr&) { f["Ns"] = mexhost::make_double(8, 7); },
       "buildndn: EltConst.Ns is 8-by-7; it must have the size of Nr, 8-by-8"},
      {"NDN of another class",
       [](Fields& f, ArrayPtr&, ArrayPtr&) { f["NDN"] = mexhost::make_int32(8, 32); },
       "EltConst.NDN must be a real full double array; it is int32"},
      {"coordinates of another element",
       [](Fields&, ArrayPtr&, ArrayPtr& x) { x = mexhost::make_double(9, 3); },
       "buildndn: the node coordinates have 9 rows; the shape tables have 8 nodes"},
      {"coordinates without z",
       [](Fields&, ArrayPtr&, ArrayPtr& x) { x = mexhost::make_double(8, 2); },
       "buildndn: the node coordinates have 2 columns; NDN mode 3 reads 3"},
  };
  for (const auto& c : cases) {
    Fields f = elasticity_fields(hexa8_tables());
    ArrayPtr mode = mexhost::make_int32_column({3});
    ArrayPtr x = mexhost::make_double(8, 3, mapped_nodes(ref::Shape::hexa8, 0));
    c.change(f, mode, x);
    // make_eltconst moves the arrays out of the fields and empties the map, so later checks have
    // to go through the structure.
    ArrayPtr s = make_eltconst(f);
    const mxArray* ndn = mxGetField(s.get(), 0, "NDN");
    const mxArray* jdet = mxGetField(s.get(), 0, "jdet");
    // The temporary command string lives until the end of this full expression, which covers the
    // whole call.
    auto r = velmat(0, {mexhost::make_string("buildndn").get(), mode.get(), s.get(), x.get()});
    expect_message(r, c.message, c.what);
    // A case may have dropped the field or given it another class, so the values are read only
    // from a double array. The fixture creates NDN and jdet with zeros, and a nonzero value would
    // be a write.
    if (ndn && mxIsDouble(ndn)) {
      EXPECT_EQ(solid_test::max_abs(values(ndn)), 0.0) << c.what;
    }
    if (jdet) {
      EXPECT_EQ(solid_test::max_abs(values(jdet)), 0.0) << c.what;
    }
  }
}

TEST(Buildndn, WritesTheCallersStructureInPlace) {
  Fields f = elasticity_fields(hexa8_tables());
  ArrayPtr s = make_eltconst(f);
  auto x = mexhost::make_double(8, 3, mapped_nodes(ref::Shape::hexa8, 0));
  // The mode 3.7 is accepted as 3, so the fraction is cut off; rounding would give 4, which is not
  // a valid mode.
  auto r = velmat(0, {mexhost::make_string("buildndn").get(), mexhost::make_scalar(3.7).get(),
                      s.get(), x.get()});
  ASSERT_FALSE(r.failed) << r.error;
  const double det = solid_test::affine_det();
  // Without perturbation the map is affine, so the determinant is the same at all integration
  // points.
  for (double j : values(mxGetField(s.get(), 0, "jdet"))) EXPECT_NEAR(j, det, 1e-14);
  EXPECT_GT(solid_test::max_abs(values(mxGetField(s.get(), 0, "NDN"))), 0.0);
}

// ---- condense

TEST(Condense, RefusalsLeaveTheMatricesUntouched) {
  // k is a double because fractions count too: 0.5 is cut to 0 and refused. For a matrix of order
  // 2 the valid values are 1 to 3, where 3 removes nothing. An m_rows of 0 passes an empty M.
  struct Case {
    double k;
    mwSize rows, cols, m_rows;
    const char* message;
  } cases[] = {
      {4, 2, 2, 0,
       "condense: k is 4; the first DOF to remove must lie in 1 .. 3 (N+1 removes none)"},
      {0.5, 2, 2, 0,
       "condense: k is 0; the first DOF to remove must lie in 1 .. 3 (N+1 removes none)"},
      {2, 2, 3, 0, "condense: K is 2-by-3; it must be square"},
      {2, 2, 2, 3, "condense: M is 3-by-3; it must be empty or 2-by-2 like K"},
  };
  for (const auto& c : cases) {
    // The two matrices get different constants, 3 and 1, and any entry changed before the refusal
    // would differ from them.
    auto K = mexhost::make_double(c.rows, c.cols, std::vector<double>(c.rows * c.cols, 3.0));
    auto M =
        mexhost::make_double(c.m_rows, c.m_rows, std::vector<double>(c.m_rows * c.m_rows, 1.0));
    auto r = velmat(2, {mexhost::make_string("condense").get(), mexhost::make_scalar(c.k).get(),
                        K.get(), M.get()});
    expect_message(r, c.message, c.message);
    for (double v : values(K.get())) EXPECT_EQ(v, 3.0);
    for (double v : values(M.get())) EXPECT_EQ(v, 1.0);
  }
  auto K = mexhost::make_double(2, 2, {4, 1, 1, 3});
  // A share of K is a second array over the same data. The sizes match, so the common data is the
  // reason for the refusal.
  auto shared = mexhost::share(K.get());
  auto r = velmat(2, {mexhost::make_string("condense").get(), mexhost::make_scalar(2).get(),
                      K.get(), shared.get()});
  EXPECT_EQ(r.error, "condense: K and M share their data; pass two matrices");
  EXPECT_EQ(values(K.get()), (std::vector<double>{4, 1, 1, 3}));
  // The count of four includes the command name, so M has to be passed even when it is empty.
  r = velmat(1, {mexhost::make_string("condense").get(), mexhost::make_scalar(2).get(), K.get()});
  EXPECT_EQ(r.error, "4 input arguments needed");
}

} // namespace
