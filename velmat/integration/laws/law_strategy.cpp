// Checks shared by the law strategies, and the element view handed to the law kernels.
#include "velmat/integration/laws/law_strategy.h"

#include "common/error.h"

#include <climits>

namespace velmat {
namespace laws {
namespace {

using mexkit::fail;

// Validates a group of elements against what a law will read and write, then builds the plain view
// its kernels take. The checks report by throwing and change nothing, so they have to run before
// the element loop; the kernels and element_block index without tests of their own. The
// per-element checks walk the group's columns of the point table. These two constants are its
// 0-based rows, while messages show 1-based ones: row 3 appears as point(4, e).
constexpr int point_ndn_mode = 3, point_props = 6;

std::int32_t point_entry(const integration::LawSetup& s, std::int64_t e, int entry) {
  return s.point->data[entry + e * s.point->rows];
}

} // namespace

// Larger tables pass, since the kernels take a separate leading dimension. A law with 4 fields on
// 8 nodes needs 32 rows. The point count is limited because law_input narrows it to int.
void check_law_sizes(const integration::LawSetup& s, int fields, const char* law) {
  const std::int64_t n = fields * s.Nnode;
  if (s.Nnode < 1)
    fail("material '%s': NodePos has no rows; the law integrates elements of one node or more",
         law);
  if (s.Nw > INT_MAX)
    fail("material '%s': %lld integration points; the law handles at most %d", law,
         static_cast<long long>(s.Nw), INT_MAX);
  if (s.order < n)
    fail("material '%s': the element matrix has %lld rows (integ(point(6,1)+3) plus Ncondense); "
         "the law writes %d fields of %lld nodes, %lld rows",
         law, static_cast<long long>(s.order), fields, static_cast<long long>(s.Nnode),
         static_cast<long long>(n));
  // The DOF table is checked in assembly mode alone.
  if (s.assembly && s.dof_rows < n)
    fail("material '%s': the element DOF table has %lld rows; the law reads %d DOFs for each of "
         "%lld nodes, %lld rows",
         law, static_cast<long long>(s.dof_rows), fields, static_cast<long long>(s.Nnode),
         static_cast<long long>(n));
}

void check_ndn_mode(const integration::LawSetup& s, std::int32_t mode, const char* law,
                    const char* reason) {
  // first_element is a 0-based offset into the whole point table, so the loop covers this group's
  // columns and no others.
  for (std::int64_t e = s.first_element; e < s.first_element + s.element_count; ++e) {
    const std::int32_t m = point_entry(s, e, point_ndn_mode);
    if (m != mode)
      fail("material '%s': element %lld has NDN mode %d (point(4,%lld)); %s needs mode %d", law,
           static_cast<long long>(e + 1), m, static_cast<long long>(e + 1), reason, mode);
  }
}

// A value matrix without rows passes: the refusal is for rows that have no column to read.
void check_values_readable(const integration::LawSetup& s, const char* law) {
  if (s.assembly && s.u_rows > 0 && s.u_cols < 1)
    fail("material '%s' reads the current DOF values from column 1 of the DOF value matrix; it "
         "has %lld rows and no column",
         law, static_cast<long long>(s.u_rows));
}

void check_forces_reach_caller(const integration::LawSetup& s, const char* law) {
  if (s.forces && s.complex_u)
    fail("material '%s' adds its forces into column 2 of a real DOF value matrix; this one is "
         "complex",
         law);
}

// Kept apart from the size checks because the table's integers may be read as int32 only once the
// class is known.
void check_topology_class(const integration::LawSetup& s) {
  if (!s.constants->has_topology || !s.constants->topology_is_int32)
    throw mexkit::Error("ConstitTopology must be int32");
}

// The end of the block may coincide with the end of props: offset 10 with extent 5 passes when
// props has 15 values. The offset is widened to 64 bits before the sum.
void check_props_extent(const integration::LawSetup& s, std::int64_t extent, const char* law,
                        const char* what) {
  for (std::int64_t e = s.first_element; e < s.first_element + s.element_count; ++e) {
    const std::int64_t c = point_entry(s, e, point_props);
    if (c < 0 || c + extent > s.props_size)
      fail("material '%s': element %lld reads %s, %lld props values from offset %lld "
           "(point(7,%lld)); props has %lld",
           law, static_cast<long long>(e + 1), what, static_cast<long long>(extent),
           static_cast<long long>(c), static_cast<long long>(e + 1),
           static_cast<long long>(s.props_size));
  }
}

// Valid once check_props_extent has accepted the element, as the offset is used unchecked.
const double* element_block(const integration::LawSetup& s, std::int64_t element) {
  return s.props + point_entry(s, element, point_props);
}

LawInput law_input(const integration::LawElement& e) {
  const integration::EltConst& c = *e.constants;
  LawInput in{};
  in.nodes = static_cast<int>(e.Nnode);
  in.points = static_cast<int>(e.Nw);
  in.ndn = c.NDN.data;
  // The weights are the fourth column of the point table w: with 8 rows they start at value 24.
  in.weights = c.w.data + 3 * c.w.rows;
  in.jdet = c.jdet.data;
  in.N = c.N.data;
  in.Nr = c.Nr.data;
  in.Ns = c.Ns.data;
  // A basis table of other dimensions becomes null, so a kernel that needs it depends on the
  // earlier size check.
  in.bas = c.bas.rows == 9 && c.bas.cols == e.Nw ? c.bas.data : nullptr;
  in.coords = e.coords;
  in.dofs = e.dofs;
  in.u = e.u;
  in.forces = e.rhs;
  return in;
}

} // namespace laws
} // namespace velmat
