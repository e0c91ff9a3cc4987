// The six solid element descriptions: integration rules, shape-function tables (evaluated at
// compile time from the shared reference cells) and face lists with their face rules.
#include "velmat/elements/reference/rules.h"
#include "velmat/elements/solid/solid_element.h"

namespace velmat {
namespace solid {
namespace {

using namespace reference;

// ---- volume rules

// tetra4: the four corners, weight 1/24 each (volume 1/6).
constexpr Rule<4> tetra4_rule = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
                                 {1.0 / 24, 1.0 / 24, 1.0 / 24, 1.0 / 24}};

// Point of the reference tetrahedron from barycentric coordinates of corners 1 to 4.
constexpr void tetra_point(double (&x)[3], const double (&L)[4]) {
  x[0] = L[1];
  x[1] = L[2];
  x[2] = L[3];
}

// tetra10: 15-point fifth-degree rule: the centroid; (1-3a, a, a, a) with the large coordinate
// at corners 1 to 4 in turn, for a1 = (7 - sqrt(15))/34 and a2 = (7 + sqrt(15))/34; then the
// points (b, b, c, c), b = (10 - 2 sqrt(15))/40, c = (10 + 2 sqrt(15))/40, with the c pair at
// corners (3,4), (1,4), (1,2), (2,3), (2,4), (1,3). The weights are the stored values that
// this system's results are defined with; they agree with the exact weights (16/810 at the
// centroid) to about eight digits.
constexpr Rule<15> tetra10_rule_build() {
  const double a[2] = {(7 - root(15)) / 34, (7 + root(15)) / 34};
  const double b = (10 - 2 * root(15)) / 40, c = (10 + 2 * root(15)) / 40;
  const int pairs[6][2] = {{2, 3}, {0, 3}, {0, 1}, {1, 2}, {1, 3}, {0, 2}};
  const double weight[4] = {0.019753087311983102, 0.011989513963169799, 0.011511367871045401,
                            0.0088183423504233395};
  Rule<15> rule{};
  int k = 0;
  const double centroid[4] = {0.25, 0.25, 0.25, 0.25};
  tetra_point(rule.x[k], centroid);
  rule.w[k++] = weight[0];
  for (int orbit = 0; orbit < 2; ++orbit)
    for (int corner = 0; corner < 4; ++corner) {
      double L[4] = {a[orbit], a[orbit], a[orbit], a[orbit]};
      L[corner] = 1 - 3 * a[orbit];
      tetra_point(rule.x[k], L);
      rule.w[k++] = weight[1 + orbit];
    }
  for (const auto& pair : pairs) {
    double L[4] = {b, b, b, b};
    L[pair[0]] = c;
    L[pair[1]] = c;
    tetra_point(rule.x[k], L);
    rule.w[k++] = weight[3];
  }
  return rule;
}

// penta6: triangle points (1/6,1/6), (2/3,1/6), (1/6,2/3) (weight 1/6) times 2-point Gauss in t.
constexpr Rule<3> wedge_triangle = {
    {{1.0 / 6, 1.0 / 6, 0}, {2.0 / 3, 1.0 / 6, 0}, {1.0 / 6, 2.0 / 3, 0}},
    {1.0 / 6, 1.0 / 6, 1.0 / 6}};

// penta15: the seven-point triangle rule times 3-point Gauss in t, with the stored weights of
// this system (products of the exact triangle and line weights to about eight digits).
constexpr Rule<21> penta15_rule_build() {
  Rule<21> rule = prism(seven_point_triangle(), gauss3);
  const double outer[3] = {0.017491552853448201, 0.0183880767761814, 0.031249999172157698};
  const double middle[3] = {0.027986484565517101, 0.029420922841890299, 0.049999998675452302};
  for (int level = 0; level < 3; ++level)
    for (int p = 0; p < 7; ++p) {
      const int orbit = p < 3 ? 0 : p < 6 ? 1 : 2;
      rule.w[7 * level + p] = level == 1 ? middle[orbit] : outer[orbit];
    }
  return rule;
}

// ---- face rules

// Triangle corners, weight 1/6 each (tetra4 faces); triangle centroid, weight 1/2 (penta6).
constexpr Rule<3> triangle_corners = {{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}},
                                      {1.0 / 6, 1.0 / 6, 1.0 / 6}};
constexpr Rule<1> triangle_centroid = {{{1.0 / 3, 1.0 / 3, 0}}, {0.5}};

// Seven-point triangle rule with weights (155 - sqrt(15))/2400 near the corners,
// (155 + sqrt(15))/2400 near the edge midpoints and, at the centroid, 0.112499997019768, the
// single-precision value of 9/80 that this system uses.
constexpr Rule<7> seven_point_face_rule() {
  Rule<7> rule = seven_point_triangle();
  for (int p = 0; p < 3; ++p) {
    rule.w[p] = (155 - root(15)) / 2400;
    rule.w[p + 3] = (155 + root(15)) / 2400;
  }
  rule.w[6] = 0.112499997019768;
  return rule;
}

constexpr FaceTables<3, 3> tri3_corner_tables = face_tables<3, 3>(Shape::tri3, triangle_corners);
constexpr FaceTables<3, 1> tri3_centroid_tables = face_tables<3, 1>(Shape::tri3, triangle_centroid);
constexpr FaceTables<6, 7> tri6_tables = face_tables<6, 7>(Shape::tri6, seven_point_face_rule());
constexpr FaceTables<4, 4> quad4_tables = face_tables<4, 4>(Shape::quad4, tensor<2>(gauss2));
constexpr FaceTables<8, 9> quad8_tables = face_tables<8, 9>(Shape::quad8, tensor<2>(gauss3));

template <int Nodes, int Points> constexpr FaceRule face_rule(const FaceTables<Nodes, Points>& t) {
  return {Nodes, Points, t.weight, &t.N[0][0], &t.dN[0][0][0]};
}

constexpr FaceRule tri3_corners = face_rule(tri3_corner_tables);
constexpr FaceRule tri3_centroid = face_rule(tri3_centroid_tables);
constexpr FaceRule tri6_seven_point = face_rule(tri6_tables);
constexpr FaceRule quad4_gauss = face_rule(quad4_tables);
constexpr FaceRule quad8_gauss = face_rule(quad8_tables);

// ---- volume tables

constexpr VolumeTables<4, 4> tetra4_tables = volume_tables<4, 4>(Shape::tetra4, tetra4_rule);
constexpr VolumeTables<8, 8> hexa8_tables = volume_tables<8, 8>(Shape::hexa8, tensor<3>(gauss2));
constexpr VolumeTables<6, 6> penta6_tables =
    volume_tables<6, 6>(Shape::penta6, prism(wedge_triangle, gauss2));
constexpr VolumeTables<10, 15> tetra10_tables =
    volume_tables<10, 15>(Shape::tetra10, tetra10_rule_build());
constexpr VolumeTables<20, 27> hexa20_tables =
    volume_tables<20, 27>(Shape::hexa20, tensor<3>(gauss3));
constexpr VolumeTables<15, 21> penta15_tables =
    volume_tables<15, 21>(Shape::penta15, penta15_rule_build());

// ---- faces: element nodes from 0, corners first (ordered so that the cross product of the
// face's r and s tangents points out of the element); the quadratic solids add the mid-edge
// nodes of the edges between consecutive corners, found in the edge table.

constexpr int tetra4_faces[4][3] = {{0, 2, 1}, {0, 3, 2}, {0, 1, 3}, {1, 2, 3}};
constexpr int hexa8_faces[6][4] = {{0, 3, 2, 1}, {0, 4, 7, 3}, {0, 1, 5, 4},
                                   {4, 5, 6, 7}, {1, 2, 6, 5}, {2, 3, 7, 6}};
// Wedges: triangles 1 and 4 use the first entries of their slot.
constexpr int penta6_faces[5][4] = {
    {0, 2, 1, -1}, {0, 3, 5, 2}, {0, 1, 4, 3}, {3, 4, 5, -1}, {1, 2, 5, 4}};

constexpr FaceNodes<4, 3> tetra10_faces = quadratic_faces(Shape::tetra10, tetra4_faces);
constexpr FaceNodes<6, 4> hexa20_faces = quadratic_faces(Shape::hexa20, hexa8_faces);
constexpr FaceNodes<5, 4> penta15_faces = quadratic_faces(Shape::penta15, penta6_faces);

template <int Nodes, int Points, int Faces, int Slot>
constexpr SolidElement describe(const VolumeTables<Nodes, Points>& t,
                                const int (&faces)[Faces][Slot],
                                const FaceRule* const (&rules)[Faces]) {
  SolidElement e{Nodes,
                 Points,
                 t.weight,
                 &t.N[0][0],
                 &t.dN[0][0][0],
                 &t.node_dN[0][0][0],
                 &t.node_position[0][0],
                 Faces,
                 Slot,
                 3 * Faces * Slot,
                 &faces[0][0],
                 {}};
  for (int f = 0; f < Faces; ++f) e.face_rule[f] = rules[f];
  return e;
}

constexpr const FaceRule* tetra4_face_rules[4] = {&tri3_corners, &tri3_corners, &tri3_corners,
                                                  &tri3_corners};
constexpr const FaceRule* tetra10_face_rules[4] = {&tri6_seven_point, &tri6_seven_point,
                                                   &tri6_seven_point, &tri6_seven_point};
constexpr const FaceRule* hexa8_face_rules[6] = {&quad4_gauss, &quad4_gauss, &quad4_gauss,
                                                 &quad4_gauss, &quad4_gauss, &quad4_gauss};
constexpr const FaceRule* hexa20_face_rules[6] = {&quad8_gauss, &quad8_gauss, &quad8_gauss,
                                                  &quad8_gauss, &quad8_gauss, &quad8_gauss};
constexpr const FaceRule* penta6_face_rules[5] = {&tri3_centroid, &quad4_gauss, &quad4_gauss,
                                                  &tri3_centroid, &quad4_gauss};
constexpr const FaceRule* penta15_face_rules[5] = {&tri6_seven_point, &quad8_gauss, &quad8_gauss,
                                                   &tri6_seven_point, &quad8_gauss};

} // namespace

// Face data layout (tractions, then pressures at 3 * faces * face_slot): tetra4 36, hexa8 72,
// tetra10 72, hexa20 144, penta6 60, penta15 120.
constexpr SolidElement tetra4 = describe(tetra4_tables, tetra4_faces, tetra4_face_rules);
constexpr SolidElement hexa8 = describe(hexa8_tables, hexa8_faces, hexa8_face_rules);
constexpr SolidElement penta6 = describe(penta6_tables, penta6_faces, penta6_face_rules);
constexpr SolidElement tetra10 = describe(tetra10_tables, tetra10_faces.node, tetra10_face_rules);
constexpr SolidElement hexa20 = describe(hexa20_tables, hexa20_faces.node, hexa20_face_rules);
constexpr SolidElement penta15 = describe(penta15_tables, penta15_faces.node, penta15_face_rules);

} // namespace solid
} // namespace velmat
