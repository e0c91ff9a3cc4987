// Writes the seed corpus of the zelgrid fuzz target: small valid NOPO files covering both byte
// orders, user arrays and the geometry table, nodes equal to or apart from points, every
// geometric kind and the coordinate systems. Usage: zelgrid_fuzz_seeds <folder>.
#include "support/nopo_meshes.h"
#include "support/nopo_writer.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using nopo::Element;
using nopo::Mesh;

// `points` stays empty here; a mesh whose nodes are not its points fills it in afterwards, one
// entry per corner.
Element element(int ncge, std::vector<std::int32_t> nodes, int ining = 0,
                std::vector<std::int32_t> refs = {}) {
  Element e;
  e.ncge = ncge;
  e.nodes = std::move(nodes);
  e.ining = ining;
  e.refs = std::move(refs);
  return e;
}

// Six points, one quadrilateral and two triangles, each with another `ining` and so another length
// of `refs`: 1 + 4 + 4 = 9 values for 1, 3 + 3 = 6 for 2, and 3 for 3.
Mesh mixed_plane() {
  Mesh m;
  m.coords = {0, 0, 1, 0, 1, 1, 0, 1, 2, 0, 2, 1};
  m.elements = {element(4, {2, 5, 6, 3}, 1, {10, 21, 22, 23, 24, 31, 32, 33, 34}),
                element(3, {1, 2, 3}, 2, {41, 42, 43, 51, 52, 53}),
                element(3, {1, 3, 4}, 3, {61, 62, 63})};
  return m;
}

// Nine nodes over four points, so node numbers run past the point count and cannot index `coords`.
// The triangles share points 2 and 3 and nodes 2, 3 and 5; point 4 carries node 7.
Mesh separate_t6() {
  Mesh m;
  m.counts[nopo::ncopnp] = 0;
  m.counts[nopo::n1] = 1;
  m.coords = {0, 0, 2, 0, 0, 2, 2, 2};
  Element a = element(3, {1, 2, 3, 4, 5, 6}, 2, {11, 12, 13, 1, 2, 3});
  a.points = {1, 2, 3};
  Element b = element(3, {2, 7, 3, 8, 9, 5}, 1, {20, 21, 22, 23, 4, 5, 6});
  b.points = {2, 4, 3};
  m.elements = {a, b};
  return m;
}

// The corners (0,0), (2,0), (2,4), (0,2) form a trapezoid, not a parallelogram, so the element's
// geometry is not an affine image of a square.
Mesh separate_q9() {
  Mesh m;
  m.counts[nopo::ncopnp] = 0;
  m.counts[nopo::n1] = 1;
  m.counts[nopo::iseq] = 1;
  m.coords = {0, 0, 2, 0, 2, 4, 0, 2};
  Element q = element(4, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 1, {90, 51, 52, 53, 54, 1, 2, 3, 4});
  q.points = {1, 2, 3, 4};
  m.elements = {q};
  return m;
}

// One solid of geometric kind ncge with `nno` nodes equal to points.
Mesh solid(int ncge, int nno, int n1, int ntacoo) {
  Mesh m;
  m.counts[nopo::ndim] = 3;
  m.counts[nopo::n1] = n1;
  m.counts[nopo::ntacoo] = ntacoo;
  std::vector<std::int32_t> nodes;
  for (int k = 1; k <= nno; ++k) {
    nodes.push_back(k);
    // The remainders by 2, 3 and 5 together repeat only after 30 nodes, so up to 20 nodes get
    // distinct coordinates, though not the shape of a real element.
    m.coords.insert(m.coords.end(), {float(k % 2), float(k % 3) * 0.5f, float(k % 5)});
  }
  m.elements = {element(ncge, nodes, 1, std::vector<std::int32_t>(30, 7))};
  return m;
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  std::vector<std::pair<std::string, Mesh>> seeds = {
      {"mixed_plane", mixed_plane()},  {"rich", nopo::rich_mesh()},
      {"separate_t6", separate_t6()},  {"separate_q9", separate_q9()},
      {"tetra10", solid(5, 10, 1, 1)}, {"penta6_polar", solid(6, 6, 0, 2)},
      {"hexa20", solid(7, 20, 1, 1)},  {"hexa8_spherical", solid(7, 8, 0, 3)},
  };
  Mesh big = mixed_plane();
  big.big_endian = true;
  seeds.push_back({"mixed_plane_big_endian", big});
  Mesh rich_big = nopo::rich_mesh();
  rich_big.big_endian = true;
  seeds.push_back({"rich_big_endian", rich_big});
  // The first failure ends the run with status 1; seeds already written stay in the folder.
  for (const auto& seed : seeds)
    if (!nopo::save(folder + "/" + seed.first + ".nopo", nopo::write(seed.second))) {
      std::fprintf(stderr, "cannot write %s\n", seed.first.c_str());
      return 1;
    }
  return 0;
}
