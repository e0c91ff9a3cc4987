// The plane, axisymmetric and Fourier element descriptions: point sets per purpose (evaluated at
// compile time from the shared reference cells and rules), edge lists and load-data layouts.
#include "velmat/elements/planar/planar_element.h"
#include "velmat/elements/reference/lagrange9.h"
#include "velmat/elements/reference/triangle_rules.h"

namespace velmat {
namespace planar {
namespace {

using namespace reference;

template <int Points, int ShapeNodes> struct PointTables {
  int nodes[Points][ShapeNodes];
  double weight[Points];
  double N[Points][ShapeNodes];
  double dN[Points][ShapeNodes][2];
  double temperature[Points][ShapeNodes];
};

template <int P, int S> constexpr PointSet point_set(const PointTables<P, S>& t) {
  return {P, S, &t.nodes[0][0], t.weight, &t.N[0][0], &t.dN[0][0][0], &t.temperature[0][0]};
}

// Points of a shape's tables on the element's own nodes; temperatures interpolated by the shape
// functions.
template <int Nodes, int P>
constexpr PointTables<P, Nodes> own_points(const FaceTables<Nodes, P>& f) {
  PointTables<P, Nodes> t{};
  for (int p = 0; p < P; ++p) {
    t.weight[p] = f.weight[p];
    for (int m = 0; m < Nodes; ++m) {
      t.nodes[p][m] = m;
      t.N[p][m] = t.temperature[p][m] = f.N[p][m];
      t.dN[p][m][0] = f.dN[p][m][0];
      t.dN[p][m][1] = f.dN[p][m][1];
    }
  }
  return t;
}

template <int Nodes, int P>
constexpr PointTables<P, Nodes> element_points(Shape shape, const Rule<P>& rule) {
  return own_points(face_tables<Nodes, P>(shape, rule));
}

// The element's own nodes as points (weights zero: only their Jacobians are used).
template <int Nodes> constexpr Rule<Nodes> node_rule(Shape shape) {
  Rule<Nodes> rule{};
  for (int m = 0; m < Nodes; ++m)
    for (int d = 0; d < 3; ++d) rule.x[m][d] = node_position(shape, m, d);
  return rule;
}

// A rule on each of T linear triangles made of element nodes, weights scaled by `scale`. The
// temperature of a point is its triangle's interpolation, or, with `own_node` >= 0, the
// temperature of the triangle's node number own_node.
template <int T, int R>
constexpr PointTables<T * R, 3> triangle_points(const int (&triangles)[T][3], const Rule<R>& rule,
                                                double scale, int own_node) {
  PointTables<T * R, 3> t{};
  const FaceTables<3, R> f = face_tables<3, R>(Shape::tri3, rule);
  for (int tri = 0; tri < T; ++tri)
    for (int p = 0; p < R; ++p) {
      const int k = tri * R + p;
      t.weight[k] = scale * f.weight[p];
      for (int m = 0; m < 3; ++m) {
        t.nodes[k][m] = triangles[tri][m];
        t.N[k][m] = f.N[p][m];
        t.temperature[k][m] = own_node < 0 ? f.N[p][m] : (m == own_node ? 1 : 0);
        t.dN[k][m][0] = f.dN[p][m][0];
        t.dN[k][m][1] = f.dN[p][m][1];
      }
    }
  return t;
}

constexpr Rule<1> triangle_centre = {{{1.0 / 3, 1.0 / 3, 0}}, {1}};
constexpr Rule<1> square_centre = {{{0.5, 0.5, 0}}, {1}};
constexpr Rule<4> square_corners = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}},
                                    {0.25, 0.25, 0.25, 0.25}};

// The point of the seven-point rule with barycentric coordinates (1 - 2b, b, b),
// b = (6 + sqrt(15))/21: the one nearest the mid-edge node 5.
constexpr Rule<1> seven_point_fifth() {
  const Rule<7> seven = stored_seven_point_triangle();
  return {{{seven.x[4][0], seven.x[4][1], 0}}, {seven.w[4]}};
}

// ---- t3p: the constant-strain triangle.
constexpr int one_triangle[1][3] = {{0, 1, 2}};
constexpr auto t3p_centroid = triangle_points(one_triangle, triangle_centroid_rule, 1, -1);
constexpr auto t3p_mid_edges = triangle_points(one_triangle, triangle_mid_edge_rule, 1, -1);
constexpr auto t3p_corners = triangle_points(one_triangle, triangle_corner_rule, 1, -1);

// ---- q4p: corner triangles (node i with its neighbours), each weighted one half; mass and
// volume forces lumped at the corners (det J at corner i is twice its corner triangle's area).
constexpr int q4p_corner_triangles[4][3] = {{3, 0, 1}, {0, 1, 2}, {1, 2, 3}, {2, 3, 0}};
constexpr auto q4p_halves = triangle_points(q4p_corner_triangles, triangle_centroid_rule, 0.5, -1);
constexpr auto q4p_halves_own =
    triangle_points(q4p_corner_triangles, triangle_centroid_rule, 0.5, 1);
constexpr auto q4p_lumped = element_points<4, 4>(Shape::quad4, square_corners);
constexpr auto q4p_centre = element_points<4, 1>(Shape::quad4, square_centre);
constexpr auto q4p_gauss = element_points<4, 4>(Shape::quad4, tensor<2>(gauss2));

// ---- t6p.
constexpr auto t6p_mid_edges = element_points<6, 3>(Shape::tri6, triangle_mid_edge_rule);
constexpr auto t6p_exact = element_points<6, 16>(Shape::tri6, collapsed_triangle_rule());
constexpr auto t6p_nodes = element_points<6, 6>(Shape::tri6, node_rule<6>(Shape::tri6));
constexpr auto t6p_centroid = element_points<6, 1>(Shape::tri6, triangle_centre);
constexpr auto t6p_seven = element_points<6, 7>(Shape::tri6, stored_seven_point_triangle());
constexpr auto t6p_fifth = element_points<6, 1>(Shape::tri6, seven_point_fifth());

// ---- q8p.
constexpr auto q8p_gauss = element_points<8, 9>(Shape::quad8, tensor<2>(gauss3));
constexpr auto q8p_centre = element_points<8, 1>(Shape::quad8, square_centre);

// ---- q5p: four triangles around the centre node (node 5, from 0: 4).
constexpr int q5p_triangles[4][3] = {{0, 1, 4}, {1, 2, 4}, {2, 3, 4}, {3, 0, 4}};
constexpr auto q5p_centroids = triangle_points(q5p_triangles, triangle_centroid_rule, 1, -1);
constexpr auto q5p_mid_edges = triangle_points(q5p_triangles, triangle_mid_edge_rule, 1, -1);

// ---- q9a.
constexpr auto q9a_gauss = own_points(lagrange9_tables());

constexpr PointSet none = {0, 0, nullptr, nullptr, nullptr, nullptr, nullptr};

// Edges, start node, end node, then the mid-edge node.
constexpr int triangle_edges[3][2] = {{0, 1}, {1, 2}, {2, 0}};
constexpr int square_edges[4][2] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}};
constexpr int t6p_edges[3][3] = {{0, 1, 3}, {1, 2, 4}, {2, 0, 5}};
constexpr int q8p_edges[4][3] = {{0, 1, 4}, {1, 2, 5}, {2, 3, 6}, {3, 0, 7}};

constexpr int all_nodes[9] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
constexpr int t6p_mid_nodes[3] = {3, 4, 5};

// Thermal vectors as stored: plane (axx, axy, ayy) for (exx, eyy, gxy); axisymmetric
// (arr, azz, att) for (ezz, err, ett, grz). Stresses are written (sxx, syy, txy) in the plane
// and (srr, srz, szz, stt) in axisymmetry.
constexpr int plane_alpha[3] = {0, 2, 1};
constexpr int axisymmetric_alpha[4] = {1, 0, 2, -1};
constexpr int plane_stress_order[3] = {0, 1, 2};
constexpr int axisymmetric_stress_order[4] = {1, 3, 0, 2};
constexpr int q5p_stress_order[3] = {0, 2, 1}; // (sxx, txy, syy)
constexpr int fourier_order[6] = {0, 1, 2, 3, 4, 5};

// A formulation without thermal terms: plane ones load only the edges whose pressure flag is
// set, axisymmetric ones every edge.
constexpr Formulation formulation(Scheme scheme, PointSet stiffness, PointSet mass, PointSet volume,
                                  PointSet stress, const EdgeRule* edges) {
  Formulation f{};
  f.scheme = scheme;
  f.stiffness = stiffness, f.mass = mass, f.volume = volume, f.stress = stress;
  f.thermal = f.node_points = none;
  f.edge_rule = edges;
  f.flagged_pressures = scheme == Scheme::plane;
  f.temperature_offset = -1;
  f.temperature_nodes = all_nodes;
  f.alpha_order = scheme == Scheme::plane ? plane_alpha : axisymmetric_alpha;
  f.stress_order = scheme == Scheme::plane          ? plane_stress_order
                   : scheme == Scheme::axisymmetric ? axisymmetric_stress_order
                                                    : fourier_order;
  return f;
}

// Adds the thermal load (its points, and the temperatures in the load data from `offset`, one
// per listed node) and the thermal part of the stress.
constexpr Formulation with_thermal(Formulation f, PointSet thermal, int offset, int count,
                                   const int* nodes) {
  f.thermal = thermal;
  f.temperature_offset = offset, f.temperature_count = count, f.temperature_nodes = nodes;
  f.stress_thermal = true;
  return f;
}

// Load data (input 6), from entry 0: the edge tractions (two per edge node), the edge
// pressures (one per edge node) from the element's pressure offset, then the temperatures,
// each block after the previous one.
constexpr Formulation t3p_plane_formulation =
    with_thermal(formulation(Scheme::plane, point_set(t3p_centroid), point_set(t3p_mid_edges),
                             point_set(t3p_corners), point_set(t3p_centroid), &trapezoid_edge),
                 point_set(t3p_centroid), 18, 3, all_nodes);
constexpr Formulation t3p_axisymmetric_formulation =
    with_thermal(formulation(Scheme::axisymmetric, point_set(t3p_centroid), point_set(t3p_centroid),
                             point_set(t3p_centroid), point_set(t3p_centroid), &linear_edge_gauss),
                 point_set(t3p_centroid), 18, 3, all_nodes);

constexpr Formulation q4p_plane_formulation =
    with_thermal(formulation(Scheme::plane, point_set(q4p_halves), point_set(q4p_lumped),
                             point_set(q4p_lumped), point_set(q4p_centre), &trapezoid_edge),
                 point_set(q4p_halves_own), 24, 4, all_nodes);
constexpr Formulation q4p_axisymmetric_formulation =
    with_thermal(formulation(Scheme::axisymmetric, point_set(q4p_gauss), point_set(q4p_gauss),
                             point_set(q4p_gauss), point_set(q4p_gauss), &linear_edge_gauss),
                 point_set(q4p_gauss), 24, 4, all_nodes);

// Plane t6p: exact mass and volume forces (the latter from det J at the nodes), thermal load
// on the straight-sided triangle from the mid-edge temperatures (27-29); the stress reads the
// temperatures of all six nodes.
constexpr Formulation t6p_plane_build() {
  Formulation f =
      with_thermal(formulation(Scheme::plane, point_set(t6p_mid_edges), point_set(t6p_exact),
                               point_set(t6p_exact), point_set(t6p_centroid), &simpson_edge),
                   point_set(t6p_mid_edges), 27, 3, t6p_mid_nodes);
  f.volume_nodal_measure = true;
  f.node_points = point_set(t6p_nodes);
  f.thermal_straight_sides = true;
  return f;
}
constexpr Formulation t6p_plane_formulation = t6p_plane_build();
// Axisymmetric t6p: the six temperatures after the nine pressures (27-32).
constexpr Formulation t6p_axisymmetric_formulation =
    with_thermal(formulation(Scheme::axisymmetric, point_set(t6p_seven), point_set(t6p_seven),
                             point_set(t6p_seven), point_set(t6p_fifth), &quadratic_edge_gauss),
                 point_set(t6p_seven), 27, 6, all_nodes);

constexpr Formulation q8p_plane_formulation =
    formulation(Scheme::plane, point_set(q8p_gauss), point_set(q8p_gauss), point_set(q8p_gauss),
                point_set(q8p_centre), &simpson_edge);
// Axisymmetric q8p: the eight temperatures after the twelve pressures (36-43).
constexpr Formulation q8p_axisymmetric_formulation =
    with_thermal(formulation(Scheme::axisymmetric, point_set(q8p_gauss), point_set(q8p_gauss),
                             point_set(q8p_gauss), point_set(q8p_centre), &quadratic_edge_gauss),
                 point_set(q8p_gauss), 36, 8, all_nodes);

// q5p: stress as the area-weighted mean over the four triangles, written (sxx, txy, syy).
constexpr Formulation q5p_plane_build() {
  Formulation f = formulation(Scheme::plane, point_set(q5p_centroids), point_set(q5p_mid_edges),
                              point_set(q5p_mid_edges), point_set(q5p_centroids), &trapezoid_edge);
  f.stress_area_mean = true;
  f.stress_order = q5p_stress_order;
  return f;
}
constexpr Formulation q5p_plane_formulation = q5p_plane_build();

constexpr Formulation q9a_fourier_formulation =
    formulation(Scheme::fourier, point_set(q9a_gauss), point_set(q9a_gauss), none, none, nullptr);

constexpr PlanarElement t3p = {"t3p", 3, 2, 3, 2, &triangle_edges[0][0], 12, false, false, false};
constexpr PlanarElement q4p = {"q4p", 4, 2, 4, 2, &square_edges[0][0], 16, false, false, false};
constexpr PlanarElement t6p = {"t6p", 6, 2, 3, 3, &t6p_edges[0][0], 18, false, false, false};
constexpr PlanarElement q8p = {"q8p", 8, 2, 4, 3, &q8p_edges[0][0], 24, false, false, false};
constexpr PlanarElement q5p = {"q5p", 5, 2, 4, 2, &square_edges[0][0], 16, true, true, true};
constexpr PlanarElement q9a = {"q9a", 9, 3, 0, 0, nullptr, 0, false, false, false};

} // namespace

constexpr PlanarVariant t3p_plane = {&t3p, &t3p_plane_formulation};
constexpr PlanarVariant t3p_axisymmetric = {&t3p, &t3p_axisymmetric_formulation};
constexpr PlanarVariant q4p_plane = {&q4p, &q4p_plane_formulation};
constexpr PlanarVariant q4p_axisymmetric = {&q4p, &q4p_axisymmetric_formulation};
constexpr PlanarVariant t6p_plane = {&t6p, &t6p_plane_formulation};
constexpr PlanarVariant t6p_axisymmetric = {&t6p, &t6p_axisymmetric_formulation};
constexpr PlanarVariant q8p_plane = {&q8p, &q8p_plane_formulation};
constexpr PlanarVariant q8p_axisymmetric = {&q8p, &q8p_axisymmetric_formulation};
constexpr PlanarVariant q5p_plane = {&q5p, &q5p_plane_formulation};
constexpr PlanarVariant q9a_fourier = {&q9a, &q9a_fourier_formulation};

} // namespace planar
} // namespace velmat
