// Problem, kind and shape tables, and the kind choice rule.
#include "zelgrid/element_kinds.h"

#include <cstring>

namespace zelgrid {

// Turns a problem name and an element's geometry into the index of the element kind to export.
// find_problem gives the name's position in this table, choose_kind switches on that number and
// returns a position in element_kinds, and -1 means no match at either step. shape_of separately
// serves the local topology of a geometric kind. Everything here is constant data and pure lookup,
// so calls share no changing state.
const char* const problem_names[problem_count] = {
    "2D", "3D", "AXI", "FOURIER", "INCOMPRESSIBLE", "PLAQUE", "COQUE"};

int find_problem(const char* name) {
  for (int k = 0; k < problem_count; ++k)
    if (std::strcmp(problem_names[k], name) == 0) return k;
  return -1;
}

// Node counts: vertices, plus one node per edge for the quadratic kinds, plus the face node of
// q9a and q5p.
const ElementKind element_kinds[kind_count] = {
    {"t3p", 3},    {"t6p", 6},      {"q4p", 4},   {"q8p", 8},     {"tetra4", 4}, {"tetra10", 10},
    {"penta6", 6}, {"penta15", 15}, {"hexa8", 8}, {"hexa20", 20}, {"t3a", 3},    {"t6a", 6},
    {"q4a", 4},    {"q8a", 8},      {"q9a", 9},   {"q5p", 5},     {"tria3", 3},  {"mitc4", 4}};

namespace {

// Values index element_kinds, so both lists must keep the same order: q9a is 14, and
// element_kinds[14] is the nine-node entry.
enum Kind {
  t3p,
  t6p,
  q4p,
  q8p,
  tetra4,
  tetra10,
  penta6,
  penta15,
  hexa8,
  hexa20,
  t3a,
  t6a,
  q4a,
  q8a,
  q9a,
  q5p,
  tria3,
  mitc4
};
// Same order as problem_names, since choose_kind receives find_problem's index: "AXI" is found at
// 2, which is axi.
enum Problem { plane, solid, axi, fourier, incompressible, plaque, coque };
enum Geometry { point = 1, segment, triangle, quadrilateral, tetrahedron, pentahedron, hexahedron };

// Edges and faces in the order in which an element lists its edge and face references.
const Shape shapes[7] = {
    {1, 0, 0, {}, {}, {}},
    {2, 1, 0, {{1, 2}}, {}, {}},
    {3, 3, 1, {{1, 2}, {2, 3}, {3, 1}}, {3}, {{1, 2, 3}}},
    {4, 4, 1, {{1, 2}, {2, 3}, {3, 4}, {4, 1}}, {4}, {{1, 2, 3, 4}}},
    {4,
     6,
     4,
     {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {2, 4}, {3, 4}},
     {3, 3, 3, 3},
     {{1, 3, 2}, {1, 4, 3}, {1, 2, 4}, {2, 3, 4}}},
    {6,
     9,
     5,
     {{1, 2}, {2, 3}, {3, 1}, {1, 4}, {2, 5}, {3, 6}, {4, 5}, {5, 6}, {6, 4}},
     {3, 4, 4, 3, 4},
     {{1, 3, 2}, {1, 4, 6, 3}, {1, 2, 5, 4}, {4, 5, 6}, {2, 3, 5, 6}}},
    {8,
     12,
     6,
     {{1, 2},
      {2, 3},
      {3, 4},
      {4, 1},
      {1, 5},
      {2, 6},
      {3, 7},
      {4, 8},
      {5, 6},
      {6, 7},
      {7, 8},
      {8, 5}},
     {4, 4, 4, 4, 4, 4},
     {{1, 4, 3, 2}, {1, 5, 8, 4}, {1, 2, 6, 5}, {5, 6, 7, 8}, {2, 3, 7, 6}, {3, 4, 8, 7}}},
};

// Linear kind when n1 is 0, quadratic kind when n1 is 1, none otherwise.
int by_edge_nodes(std::int32_t n1, int linear, int quadratic) {
  return n1 == 0 ? linear : n1 == 1 ? quadratic : -1;
}

} // namespace

const Shape& shape_of(std::int32_t ncge) {
  // ncge counts from 1 and is not checked here, so it must already lie in 1 to 7.
  return shapes[ncge - 1];
}

int choose_kind(int problem, std::int32_t ncge, const InnerNodeCounts& c) {
  switch (problem) {
  case plane:
  case axi: {
    const bool is_plane = problem == plane;
    if (ncge == triangle && c.iset == 0)
      return is_plane ? by_edge_nodes(c.n1, t3p, t6p) : by_edge_nodes(c.n1, t3a, t6a);
    if (ncge == quadrilateral && c.iseq == 0)
      return is_plane ? by_edge_nodes(c.n1, q4p, q8p) : by_edge_nodes(c.n1, q4a, q8a);
    return -1;
  }
  case solid:
    if (ncge == tetrahedron && c.isete == 0 && c.iset == 0)
      return by_edge_nodes(c.n1, tetra4, tetra10);
    // A pentahedron has triangular and quadrilateral faces, so both face counts must be zero; the
    // tetrahedron and hexahedron each test one.
    if (ncge == pentahedron && c.isepe == 0 && c.iset == 0 && c.iseq == 0)
      return by_edge_nodes(c.n1, penta6, penta15);
    if (ncge == hexahedron && c.isehe == 0 && c.iseq == 0)
      return by_edge_nodes(c.n1, hexa8, hexa20);
    return -1;
  case fourier:
    // Needs edge and face nodes together: 4 vertices + 4 edge nodes + 1 face node = 9.
    return ncge == quadrilateral && c.iseq == 1 && c.n1 == 1 ? q9a : -1;
  case incompressible:
    return ncge == quadrilateral && c.iseq == 1 && c.n1 == 0 ? q5p : -1;
  case plaque:
    return ncge == triangle && c.iset == 0 && c.n1 == 0 ? tria3 : -1;
  case coque:
    return ncge == quadrilateral && c.iseq == 0 && c.n1 == 0 ? mitc4 : -1;
  default:
    return -1;
  }
}

} // namespace zelgrid
