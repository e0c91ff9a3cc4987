// "Elastic3DNL" per element (displacement gradient, linear stress, then the point tangent) and
// its row of the law table with the checks made before the element loop.
#include "velmat/integration/laws/elastic3d_nl.h"

#include "common/error.h"
#include "velmat/integration/laws/law_rows.h"
#include "velmat/integration/laws/law_strategy.h"
#include "velmat/integration/laws/mecha3d_tangent.h"

#include <algorithm>

namespace velmat {
namespace laws {

// Adds the tangent of a 3D solid whose displacements may be large but whose stress stays linear in
// the displacement gradient. The prepare function checks the group and the index table first,
// because the kernels index without checks. The strategy then picks D from the element's props
// through the table and hands it to the element kernel. For each point, that kernel goes from H to
// F and S and passes them to the shared 3D tangent routine, which receives K. No forces are
// formed.
void elastic3d_nl_matrix(const double* block, const std::int32_t* topology, double D[36]) {
  for (int k = 0; k < 36; ++k) D[k] = topology[k] ? block[topology[k] - 1] : 0;
}

// Reads 36 entries unconditionally, so the caller must check the table size first. The largest
// 1-based index equals the number of props values needed.
std::int32_t elastic3d_nl_extent(const std::int32_t* topology) {
  return *std::max_element(topology, topology + 36);
}

void elastic3d_nl_element(const LawInput& e, const double D[36], const double* initial, double* K,
                          int ld) {
  const std::int64_t column = e.nodes;
  for (int ip = 0; ip < e.points; ++ip) {
    // H(c, d) = sum_j u(3j + c) dN_j/dx_d.
    double H[9] = {0};
    for (int d = 0; d < 3; ++d) {
      // NDN columns hold the shape values of all points first, then one group of point columns per
      // derivative. With 8 points, d = 1 and ip = 2 the column is (1 + 1) * 8 + 2 = 18.
      const double* dN = e.ndn + ((1 + d) * static_cast<std::int64_t>(e.points) + ip) * column;
      for (int j = 0; j < e.nodes; ++j)
        for (int c = 0; c < 3; ++c) H[c + 3 * d] += e.value(3 * j + c) * dN[j];
    }
    double F[9];
    for (int k = 0; k < 9; ++k) F[k] = H[k] + (k % 4 == 0 ? 1 : 0);
    // S(c, d) = sum over the nine positions (f, g) of D(V(c,d), V(f,g)) H(f, g): the two
    // positions of a shear pair add up to the engineering shear strain.
    double S[9];
    for (int d = 0; d < 3; ++d)
      for (int c = 0; c < 3; ++c) {
        // The initial stress is stored in Voigt order, so both positions of a shear pair start
        // from the same value.
        double v = initial ? initial[6 * ip + voigt[c][d]] : 0;
        for (int g = 0; g < 3; ++g)
          for (int f = 0; f < 3; ++f) v += D[voigt[c][d] + 6 * voigt[f][g]] * H[f + 3 * g];
        S[c + 3 * d] = v;
      }
    mecha3d_tangent(K, F, D, S, e.weights, e.jdet, e.ndn, e.nodes, ld, e.points, ip);
  }
}

// ---- the strategy of the matrix integration

namespace {

const char elastic3d_nl_name[] = "Elastic3DNL";

std::int64_t prepare_elastic3d_nl(const integration::LawSetup& s) {
  check_topology_class(s);
  check_law_sizes(s, 3, elastic3d_nl_name);
  check_ndn_mode(s, integration::ndn_mode_volume, elastic3d_nl_name, "the 3D solid law");
  check_values_readable(s, elastic3d_nl_name);
  const integration::IntMatrix& t = s.constants->topology;
  if (t.size() < 36)
    mexkit::fail("EltConst.ConstitTopology{1} has %lld entries; Elastic3DNL reads the 36 props "
                 "indices of a 6 x 6 matrix",
                 static_cast<long long>(t.size()));
  // A negative index would not show in the maximum taken below, yet it would read in front of the
  // props block.
  for (int k = 0; k < 36; ++k)
    if (t.data[k] < 0)
      mexkit::fail("EltConst.ConstitTopology{1}(%d) is %d; it must be a 1-based props index or 0",
                   k + 1, t.data[k]);
  check_props_extent(s, elastic3d_nl_extent(t.data), elastic3d_nl_name,
                     "the entries named by ConstitTopology");
  const integration::Matrix& initial = *s.initial;
  if (initial.size() > 0) {
    if (initial.rows < 6 * s.Nw)
      mexkit::fail("the initial stress table has %lld rows; %lld integration points need %lld",
                   static_cast<long long>(initial.rows), static_cast<long long>(s.Nw),
                   static_cast<long long>(6 * s.Nw));
    // The columns follow the element number in the whole mesh, not in the group, so the last
    // element sets the width needed.
    if (initial.cols < s.first_element + s.element_count)
      mexkit::fail("the initial stress table has %lld columns; element %lld reads column %lld",
                   static_cast<long long>(initial.cols),
                   static_cast<long long>(s.first_element + s.element_count),
                   static_cast<long long>(s.first_element + s.element_count));
  }
  // The strategy uses no work array, so it asks for no values.
  return 0;
}

void elastic3d_nl_strategy(const integration::LawElement& e) {
  // D is rebuilt per element because the props block can differ between elements.
  double D[36];
  elastic3d_nl_matrix(e.props, e.constants->topology.data, D);
  elastic3d_nl_element(law_input(e), D, e.initial, e.K, static_cast<int>(e.ld));
}

} // namespace

const integration::Law elastic3d_nl_law = {elastic3d_nl_name, integration::NdnLayout::block,
                                           prepare_elastic3d_nl, elastic3d_nl_strategy};

} // namespace laws
} // namespace velmat
