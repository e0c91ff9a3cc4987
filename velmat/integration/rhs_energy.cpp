// Type-101 right-hand sides and element energies.
#include "velmat/integration/rhs_energy.h"

#include "common/error.h"

namespace velmat {
namespace integration {
namespace {

// Both bounds are inclusive, so a range whose high lies below its low rejects every value. k
// counts definitions from zero; the message prints k + 1.
void check_range(std::int64_t k, const char* what, std::int64_t value, std::int64_t low,
                 std::int64_t high) {
  if (value < low || value > high)
    mexkit::fail("RhsDefinition %lld: %s is %lld; it must lie in %lld .. %lld",
                 static_cast<long long>(k + 1), what, static_cast<long long>(value),
                 static_cast<long long>(low), static_cast<long long>(high));
}

} // namespace

// The one-row shape is tested first and counts as a single definition, with entries past the ninth
// ignored. A 9-by-0 matrix gives zero definitions, so loops over the count do nothing.
std::int64_t rhs_definition_count(const IntMatrix& d) {
  if (d.rows == 1 && d.cols >= 9) return 1;
  if (d.rows == 9) return d.cols;
  mexkit::fail("EltConst.RhsDefinition is %lld-by-%lld; it must be one row of at least 9 "
               "entries or have 9 rows (one definition per column)",
               static_cast<long long>(d.rows), static_cast<long long>(d.cols));
}

// Definition k is nine consecutive integers from 9 * k. This fits both accepted shapes: a column
// of a 9-row matrix, or the single row, where k can only be 0.
RhsDefinition rhs_definition(const IntMatrix& d, std::int64_t k) {
  const std::int32_t* f = d.data + 9 * k;
  return {f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7], f[8]};
}

// Establishes the index ranges that add_rhs relies on, since that function tests no bounds itself.
// Other types pass unchecked.
void check_rhs_definition(const RhsDefinition& d, std::int64_t k, std::int64_t info_rows,
                          std::int64_t info_size, std::int64_t ndn_columns, std::int64_t Nw,
                          std::int64_t Nnode, const IntMatrix& vect_map, std::int64_t dof_rows) {
  if (d.type != rhs_volume_load) return;
  if (info_size == 0) throw mexkit::Error("InfoAtNode is empty");
  if (d.points == 0) return;
  if (d.basis >= 0) throw mexkit::Error(".bas not implemented", mexkit::category::not_implemented);
  check_range(k, "the number of points (field 9)", d.points, 0, Nw);
  // With Nw = 8 and 4 points, the first point may be 0 to 4, so the last one is at most 7.
  check_range(k, "the first point (field 8)", d.first_point, 0, Nw - d.points);
  const std::int64_t last_point = d.first_point + d.points - 1;
  check_range(k, "the value block (field 4) plus the last point", d.value_block + last_point, 0,
              ndn_columns - 1);
  check_range(k, "the test block (field 6) plus the last point", d.test_block + last_point, 0,
              ndn_columns - 1);
  // The column index grows by one per point, so checking both ends covers the points between.
  check_range(k, "the value block (field 4) plus the first point", d.value_block + d.first_point, 0,
              ndn_columns - 1);
  check_range(k, "the test block (field 6) plus the first point", d.test_block + d.first_point, 0,
              ndn_columns - 1);
  // Rows are linear in the node number, so the two end nodes bound the rest, even for a negative
  // step.
  const std::int64_t last_row = d.info_row + (Nnode - 1) * static_cast<std::int64_t>(d.info_step);
  check_range(k, "the InfoAtNode row of the first node (field 2)", d.info_row, 0, info_rows - 1);
  check_range(k, "the InfoAtNode row of the last node (fields 2 and 3)", last_row, 0,
              info_rows - 1);
  if (!vect_map.present) mexkit::fail("EltConst.VectMap is required by a right-hand side");
  if (Nnode == 0) return; // no node: nothing is read through VectMap
  // The division needs the return above for zero nodes. A map of 24 entries with 8 nodes allows
  // fields 0 to 2.
  check_range(k, "the loaded field (field 5)", d.field, 0, vect_map.size() / Nnode - 1);
  for (std::int64_t j = 0; j < Nnode; ++j) {
    const std::int32_t row = vect_map.data[Nnode * d.field + j];
    if (row < 1 || row > dof_rows)
      mexkit::fail("EltConst.VectMap(%lld) is %d; it must be a row of the element DOF table "
                   "(1 .. %lld)",
                   static_cast<long long>(Nnode * d.field + j + 1), row,
                   static_cast<long long>(dof_rows));
  }
}

// At each point the nodal values are interpolated to v, then v times weight and jdet is spread
// over the nodes through the test columns.
void add_rhs(const RhsDefinition& d, const double* info, const double* weight, const double* jdet,
             const double* NDN, std::int64_t Nnode, const std::int32_t* vect_map,
             const std::int32_t* dofs, const RhsTarget& rhs) {
  const std::int32_t* map = vect_map + Nnode * d.field;
  for (std::int64_t ip = d.first_point; ip < d.first_point + d.points; ++ip) {
    const double* values = NDN + (d.value_block + ip) * Nnode;
    const double* test = NDN + (d.test_block + ip) * Nnode;
    double v = 0;
    for (std::int64_t j = 0; j < Nnode; ++j) v += values[j] * info[d.info_row + j * d.info_step];
    const double coef = weight[ip] * jdet[ip] * v;
    for (std::int64_t j = 0; j < Nnode; ++j) {
      const std::int32_t row = dofs[map[j] - 1];
      // A negative DOF receives nothing. At most one addition is made per point and node, the
      // bound rhs_additions uses to size each element's log.
      if (row >= 0) rhs.add(row, coef * test[j]);
    }
  }
}

// Computes x'Kx with no factor one half, reading all of K, not one triangle. K = [2 1; 1 2] with x
// = (1, 1) gives 3 + 3 = 6. The caller supplies x as scratch for n values.
double element_energy(const double* K, std::int64_t n, const std::int32_t* vect_map,
                      const std::int32_t* dofs, const double* u, double* x) {
  for (std::int64_t k = 0; k < n; ++k) {
    const std::int32_t row = dofs[vect_map[k] - 1];
    // A negative DOF counts as zero displacement, so its row and column add nothing.
    x[k] = row >= 0 ? u[row] : 0.0;
  }
  double e = 0;
  for (std::int64_t s = 0; s < n; ++s) {
    double column = 0;
    for (std::int64_t r = 0; r < n; ++r) column += K[s * n + r] * x[r];
    e += column * x[s];
  }
  return e;
}

} // namespace integration
} // namespace velmat
