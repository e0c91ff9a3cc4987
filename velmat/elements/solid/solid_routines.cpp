// The solid family of the element dispatch: checks what each solid routine reads, then hands
// the element's description and the parts of the caller's arrays to the common kernels.
#include "velmat/elements/families.h"
#include "velmat/elements/solid/solid_element.h"
#include "velmat/materials/elasticity.h"

#include "common/error.h"

namespace velmat {
namespace elements {
namespace {

using solid::SolidElement;

const SolidElement& element_of(const void* element) {
  return *static_cast<const SolidElement*>(element);
}

// Law selector at integ[b+7], then the elasticity data it selects at props[c+2].
std::int32_t require_law(const ElementArrays& a, const Blocks& blocks, const char* purpose) {
  // The selector's own position must be checked before it is read, and its value then decides how
  // many props entries are required.
  require_entries(a, "integ", blocks.b + 7, 1, a.integ.size, purpose);
  const std::int32_t law = a.integ[blocks.b + 7];
  require_entries(a, "props", blocks.c + 2, elasticity::elastic_values(law), a.props.size, purpose);
  return law;
}

std::int64_t check(const void* element, const ElementArrays& a, const Blocks& blocks,
                   std::int32_t kind) {
  const SolidElement& e = element_of(element);
  require_coords(a, a.name, e.nodes, 3, "columns x, y, z");
  switch (kind) {
  case stiffness_matrix:
    require_law(a, blocks, "stiffness (law selector and elasticity data)");
    return e.packed_size();
  case mass_matrix:
    require_entries(a, "props", blocks.c, 1, a.props.size, "mass (density)");
    return e.packed_size();
  case load_vector: {
    // Two flags per face from point[8]: six faces need entries 8 to 19. This comes before
    // face_data_extent, which is handed a pointer to them.
    require_entries(a, "point", 8, 2 * e.faces, a.point.size, "load (face flags)");
    const std::int64_t extent = solid::face_data_extent(e, a.point.data + 8);
    // Input 6 may be left out when the flags ask for no face data; input 7 is required regardless.
    if (extent > 0) require_input(a, 6, "load (face tractions and pressures)");
    require_input(a, 7, "load (nodal volume forces)");
    require_entries(a, "input 7", 0, 3 * e.nodes, a.input7.size, "load (nodal volume forces)");
    require_entries(a, "input 6", 0, extent, a.input6.size, "load (face tractions and pressures)");
    return 3 * e.nodes;
  }
  case nodal_stresses:
    require_law(a, blocks, "stresses (law selector and elasticity data)");
    require_input(a, 7, "stresses (displacements)");
    require_entries(a, "input 7", 0, 3 * e.nodes, a.input7.size, "stresses (displacements)");
    return 6 * e.nodes;
  default:
    return 0;
  }
}

void stiffness(const void* element, const ElementArrays& a, const Blocks& blocks, double* out) {
  solid::stiffness(element_of(element), a.coords.data, a.props.data + blocks.c + 2,
                   a.integ[blocks.b + 7], out);
}

void mass(const void* element, const ElementArrays& a, const Blocks& blocks, double* out) {
  solid::mass(element_of(element), a.coords.data, a.props[blocks.c], out);
}

void load(const void* element, const ElementArrays& a, const Blocks&, double* out) {
  solid::load(element_of(element), a.coords.data, a.input7.data, a.input6.data, a.point.data + 8,
              out);
}

void stress(const void* element, const ElementArrays& a, const Blocks& blocks, double* out) {
  solid::stress(element_of(element), a.coords.data, a.props.data + blocks.c + 2,
                a.integ[blocks.b + 7], a.input7.data, out);
}

} // namespace

// Entries are positional, and the last four share one signature, so swapping two would still
// compile.
const ElementFamily solid_family = {check, stiffness, mass, load, stress};

} // namespace elements
} // namespace velmat
