// The plate and shell families of the element dispatch: check what each routine of "dktp" and
// "mitc4" reads and writes, then hand the parts of the caller's arrays to the kernels.
#include "velmat/elements/families.h"
#include "velmat/elements/plate_shell/dkt.h"
#include "velmat/elements/plate_shell/mitc4.h"
#include "velmat/materials/plate_bending.h"

#include "common/error.h"

namespace velmat {
namespace elements {
namespace {

using namespace plate_shell;

// The integer parameters from integ[b+7]; returns their start.
const std::int32_t* require_parameters(const ElementArrays& a, const Blocks& blocks, int count,
                                       const char* purpose) {
  // The length test comes before the pointer is handed out because callers dereference it at once,
  // to read a selector or an output mode.
  require_entries(a, "integ", blocks.b + 7, count, a.integ.size, purpose);
  return a.integ.data + blocks.b + 7;
}

// ---- dktp ----

std::int64_t dkt_check(const void*, const ElementArrays& a, const Blocks& blocks,
                       std::int32_t kind) {
  // Needed by every kind, so it runs before the switch. Each case then checks what its own routine
  // reads and returns the number of doubles that routine writes, 0 for a kind not handled.
  require_coords(a, a.name, 3, 2, "at least 2 columns");
  switch (kind) {
  case stiffness_matrix: {
    // The selector is read first because it decides how many bending values must follow at c+2.
    const std::int32_t selector =
        *require_parameters(a, blocks, 1, "stiffness (bending law selector)");
    require_entries(a, "props", blocks.c + 2, plate_bending::bending_values(selector), a.props.size,
                    "stiffness (bending data)");
    return dkt_packed;
  }
  case mass_matrix: {
    const std::int32_t selector = *require_parameters(a, blocks, 1, "mass (bending law selector)");
    // The mass data start at c, ahead of the bending data at c+2. With given constants only the
    // first of the two values has to be present.
    const int values = selector == plate_bending::given_constants ? 1 : 2;
    require_entries(a, "props", blocks.c, values, a.props.size, "mass (density and thickness)");
    return dkt_packed;
  }
  case load_vector:
    // Input 7 changes meaning with the kind: three nodal pressures here, the element's DOF values
    // for the moments.
    require_input(a, 7, "load (nodal pressures)");
    require_entries(a, "input 7", 0, 3, a.input7.size, "load (nodal pressures)");
    return dkt_dofs;
  case nodal_stresses:
    // The moments take E, nu and h straight from props, so no selector is required from integ for
    // this kind.
    require_entries(a, "props", blocks.c + 2, 3, a.props.size, "moments (E, nu, h)");
    require_input(a, 7, "moments (DOF values)");
    require_entries(a, "input 7", 0, dkt_dofs, a.input7.size, "moments (DOF values)");
    return dkt_moments_count;
  default:
    return 0;
  }
}

void dkt_stiffness_routine(const void*, const ElementArrays& a, const Blocks& blocks, double* out) {
  dkt_stiffness(a.coords.data, a.props.data + blocks.c + 2, a.integ[blocks.b + 7], out);
}

void dkt_mass_routine(const void*, const ElementArrays& a, const Blocks& blocks, double* out) {
  // Passes props from c, not c+2 as the stiffness does, matching the range dkt_check tested for
  // the mass.
  dkt_mass(a.coords.data, a.props.data + blocks.c, a.integ[blocks.b + 7], out);
}

void dkt_load_routine(const void*, const ElementArrays& a, const Blocks&, double* out) {
  dkt_load(a.coords.data, a.input7.data, out);
}

void dkt_stress_routine(const void*, const ElementArrays& a, const Blocks& blocks, double* out) {
  dkt_moments(a.coords.data, a.props.data + blocks.c + 2, a.input7.data, out);
}

// ---- mitc4 ----

// Switch, axis selector, output mode.
constexpr int mitc4_parameters = 3;

// Inputs 8 (shape table) and 9 (directors) must be given, not stood in for by coords, and be
// long enough; the directors must each admit a nodal frame.
void require_shell_inputs(const ElementArrays& a, const std::int32_t* parameters,
                          const char* purpose) {
  if (a.inputs < 9)
    mexkit::fail("mitc4 %s reads inputs 8 (the shape table of mitcinit) and 9 (the nodal "
                 "directors), but the call has %d inputs",
                 purpose, a.inputs);
  require_entries(a, "input 8", 0, mitc4_table_size, a.input8.size, purpose);
  require_entries(a, "input 9", 0, mitc4_director_values, a.input9.size, purpose);
  // A trial build: the frames are discarded and notices are off, so only the returned node
  // matters. It runs during the check, so an unusable director is reported before a kernel starts.
  NodalFrames frames;
  const int node = nodal_frames(a.input9.data, parameters[1], false, frames);
  if (node >= 0) {
    // Directors are stored three per node, so node 2 starts at entry 6; the message counts nodes
    // from 1 and calls it node 3.
    const double* V3 = a.input9.data + 3 * node;
    mexkit::fail("mitc4: no nodal frame can be built at node %d: its director in input 9, "
                 "(%g, %g, %g), is zero or too short (|V3 x e| <= 0.001 for the x, y and z axes)",
                 node + 1, V3[0], V3[1], V3[2]);
  }
}

// integ(b+3) must be the DOF count of the output mode, which sizes the default outputs.
std::int64_t require_dof_count(const ElementArrays& a, const Blocks& blocks,
                               const std::int32_t* parameters) {
  const int expected = mitc4_output_dofs(parameters[2]);
  // Entry b+2 lies below the parameters at b+7 to b+9, whose presence the caller has already
  // required, so this must run after require_parameters.
  const std::int32_t n = a.integ[blocks.b + 2];
  // For example, mode 5 expects 20, so a stored 24 is rejected, while any other mode expects 24.
  if (n != expected)
    mexkit::fail("mitc4 in output mode %d (integ(point(6)+10)) has %d degrees of freedom, but "
                 "integ(point(6)+3) = %d",
                 parameters[2], expected, n);
  return expected;
}

// In both cases the parameters are fetched first, since the DOF count needs the output mode and
// the director test needs the axis selector.
std::int64_t mitc4_check(const void*, const ElementArrays& a, const Blocks& blocks,
                         std::int32_t kind) {
  require_coords(a, a.name, mitc4_nodes, 3, "at least 3 columns");
  switch (kind) {
  case stiffness_matrix: {
    const std::int32_t* parameters = require_parameters(
        a, blocks, mitc4_parameters, "stiffness (formulation switch, axis selector, output mode)");
    const std::int64_t n = require_dof_count(a, blocks, parameters);
    // Covers props c+2 to c+7, the range the stiffness kernel receives as its elastic data.
    require_entries(a, "props", blocks.c + 2, mitc4_elastic_values, a.props.size,
                    "stiffness (E, nu and the four nodal thicknesses)");
    require_shell_inputs(a, parameters, "stiffness");
    // One triangle of the symmetric matrix with its diagonal: 20 DOFs give 210 values, 24 give
    // 300.
    return n * (n + 1) / 2;
  }
  case load_vector: {
    const std::int32_t* parameters = require_parameters(
        a, blocks, mitc4_parameters, "load (formulation switch, axis selector, output mode)");
    const std::int64_t n = require_dof_count(a, blocks, parameters);
    require_input(a, 7, "load (five densities per node)");
    require_entries(a, "input 7", 0, mitc4_load_values, a.input7.size,
                    "load (five densities per node)");
    require_shell_inputs(a, parameters, "load");
    return n;
  }
  default:
    return 0; // no mass: nothing is written
  }
}

void mitc4_stiffness_routine(const void*, const ElementArrays& a, const Blocks& blocks,
                             double* out) {
  // The integer pointer starts at b+7, so the kernel sees the switch, axis selector and output
  // mode as entries 0, 1 and 2.
  mitc4_stiffness(a.coords.data, a.props.data + blocks.c + 2, a.integ.data + blocks.b + 7,
                  a.input8.data, a.input9.data, out);
}

void mitc4_load_routine(const void*, const ElementArrays& a, const Blocks& blocks, double* out) {
  // Takes nothing from props, which is why the load case of mitc4_check requires no elastic data.
  mitc4_load(a.coords.data, a.input7.data, a.integ.data + blocks.b + 7, a.input8.data,
             a.input9.data, out);
}

} // namespace

const ElementFamily dkt_family = {dkt_check, dkt_stiffness_routine, dkt_mass_routine,
                                  dkt_load_routine, dkt_stress_routine};
// The null entries stand in the mass and stress positions, the kinds for which mitc4_check returns
// 0.
const ElementFamily mitc4_family = {mitc4_check, mitc4_stiffness_routine, nullptr,
                                    mitc4_load_routine, nullptr};

} // namespace elements
} // namespace velmat
