// The plane/axisymmetric family and the Fourier family of the element dispatch: each route
// points at an element in one problem kind; check what its routine reads, build the elasticity
// law and hand the parts of the caller's arrays to the shared kernels.
#include "velmat/elements/families.h"
#include "velmat/elements/planar/planar_element.h"
#include "velmat/materials/axisymmetric_elasticity.h"
#include "velmat/materials/elasticity.h"
#include "velmat/materials/plane_elasticity.h"

#include "common/error.h"

#include <cmath>

namespace velmat {
namespace elements {
namespace {

using planar::Formulation;
using planar::Law;
using planar::PlanarElement;
using planar::Scheme;

constexpr const char* q5p_law_message = "CHOIX CONTRAINTES OU DEFORMATIONS PLANES ?";

const planar::PlanarVariant& variant_of(const void* element) {
  return *static_cast<const planar::PlanarVariant*>(element);
}

int elastic_values(const PlanarElement& e, Scheme scheme, std::int32_t law) {
  if (scheme == Scheme::axisymmetric) return elasticity::axisymmetric_elastic_values(law);
  if (scheme == Scheme::fourier || e.isotropic_only) return 2;
  return elasticity::plane_elastic_values(law);
}

// Law selector (integ[b+7]; the harmonic for q9a) and the elasticity data it selects.
void require_law(const PlanarElement& e, const Formulation& f, const ElementArrays& a,
                 const Blocks& blocks, const char* purpose) {
  require_entries(a, "integ", blocks.b + 7, 1, a.integ.size, purpose);
  const std::int32_t law = a.integ[blocks.b + 7];
  if (e.isotropic_only && law != elasticity::plane_stress_law &&
      law != elasticity::plane_strain_law)
    throw mexkit::Error(q5p_law_message);
  require_entries(a, "props", blocks.c + 2, elastic_values(e, f.scheme, law), a.props.size,
                  purpose);
}

// The n-by-n block of a packed upper triangle into the full matrix D with rows of `stride`.
void full_from_packed(int n, const double* packed, double* D, int stride) {
  int k = 0;
  for (int j = 0; j < n; ++j)
    for (int i = 0; i <= j; ++i, ++k) D[i * stride + j] = D[j * stride + i] = packed[k];
}

// The isotropic q5p law from G and lambda'/2: 2 A [G e:e + L (tr e)^2] as a matrix, or, for a
// nearly incompressible plane strain, its deviatoric and volumetric parts apart. The stress
// routine swaps the selectors: law 1 gives plane-strain constants there.
Law q5p_law(std::int32_t law, const double* elastic, bool for_stress) {
  const double E = elastic[0], nu = elastic[1];
  const double G = E / (2 * (1 + nu));
  const bool plane_strain = (law == elasticity::plane_strain_law) != for_stress;
  const double half_lambda = plane_strain ? G * nu / (1 - 2 * nu) : G * nu / (1 - nu);
  Law result{3, 1, {}};
  double* D = result.D[0];
  if (!for_stress && plane_strain && std::fabs(1 - 2 * nu) < 0.1) {
    // G e:e with e = eps - tr(eps) I / 2, and ((lambda + G)/2) (tr eps)^2.
    const double volumetric = G / (1 - 2 * nu);
    result.terms = 2;
    D[0] = D[4] = G, D[1] = D[3] = -G, D[8] = G;
    double* V = result.D[1];
    V[0] = V[1] = V[3] = V[4] = volumetric;
    return result;
  }
  D[0] = D[4] = 2 * G + 2 * half_lambda;
  D[1] = D[3] = 2 * half_lambda;
  D[8] = G;
  return result;
}

Law law_of(const PlanarElement& e, const Formulation& f, const ElementArrays& a,
           const Blocks& blocks, bool for_stress) {
  const std::int32_t law = a.integ[blocks.b + 7];
  const double* elastic = a.props.data + blocks.c + 2;
  if (e.isotropic_only) return q5p_law(law, elastic, for_stress);
  Law result{planar::strain_count(f.scheme), 1, {}};
  if (f.scheme == Scheme::plane) {
    double packed[6];
    elasticity::plane_elasticity_matrix(law, elastic, packed);
    full_from_packed(3, packed, result.D[0], 3);
  } else if (f.scheme == Scheme::axisymmetric) {
    double packed[10];
    elasticity::axisymmetric_elasticity_vector(law, elastic, packed);
    full_from_packed(4, packed, result.D[0], 4);
  } else {
    // The isotropic 3D law for (err, ezz, ett, grz, grt, gtz).
    double D9[9];
    elasticity::elasticity_vector(elasticity::isotropic_law, elastic, D9);
    full_from_packed(3, D9, result.D[0], 6);
    for (int i = 3; i < 6; ++i) result.D[0][i * 6 + i] = D9[3 + i];
  }
  return result;
}

std::int64_t check(const void* element, const ElementArrays& a, const Blocks& blocks,
                   std::int32_t kind) {
  const PlanarElement& e = *variant_of(element).element;
  const Formulation* f = variant_of(element).formulation;
  require_coords(a, e.name, e.nodes, 2, "columns x, y");
  switch (kind) {
  case stiffness_matrix:
    require_law(e, *f, a, blocks, "stiffness (law selector and elasticity data)");
    return e.packed_size();
  case mass_matrix:
    require_entries(a, "props", blocks.c, 1, a.props.size, "mass (density)");
    if (f->scheme == Scheme::fourier)
      require_entries(a, "integ", blocks.b + 7, 1, a.integ.size, "mass (harmonic)");
    return e.packed_size();
  case load_vector: {
    const std::int32_t* flags = nullptr;
    if (f->flagged_pressures) {
      require_entries(a, "point", 8, 2 * e.edges, a.point.size, "load (edge flags)");
      flags = a.point.data + 8 + e.edges;
    }
    const std::int64_t extent = planar::load_data_extent(e, *f, flags);
    if (extent > 0) require_input(a, 6, "load (edge tractions, pressures and temperatures)");
    require_input(a, 7, "load (nodal volume forces)");
    require_entries(a, "input 7", 0, 2 * e.nodes, a.input7.size, "load (nodal volume forces)");
    require_entries(a, "input 6", 0, extent, a.input6.size,
                    "load (edge tractions, pressures and temperatures)");
    if (f->temperature_offset >= 0) {
      require_law(e, *f, a, blocks, "load (law selector and elasticity data)");
      require_entries(a, "props", blocks.c + 8, 3, a.props.size, "load (thermal expansion)");
    }
    return e.dofs();
  }
  case nodal_stresses:
    require_law(e, *f, a, blocks, "stresses (law selector and elasticity data)");
    require_input(a, 7, "stresses (displacements)");
    require_entries(a, "input 7", 0, e.dofs(), a.input7.size, "stresses (displacements)");
    if (f->stress_thermal) {
      require_input(a, 6, "stresses (thermal expansion and nodal temperatures)");
      require_entries(a, "input 6", 0, 3 + e.nodes, a.input6.size,
                      "stresses (thermal expansion and nodal temperatures)");
    }
    return planar::strain_count(f->scheme);
  default:
    return 0;
  }
}

std::int32_t harmonic_of(const Formulation& f, const ElementArrays& a, const Blocks& blocks) {
  return f.scheme == Scheme::fourier ? a.integ[blocks.b + 7] : 0;
}

void stiffness(const void* element, const ElementArrays& a, const Blocks& blocks, double* out) {
  const Formulation* f = variant_of(element).formulation;
  const PlanarElement& e = *variant_of(element).element;
  planar::stiffness(e, *f, a.coords.data, law_of(e, *f, a, blocks, false),
                    harmonic_of(*f, a, blocks), out);
}

void mass(const void* element, const ElementArrays& a, const Blocks& blocks, double* out) {
  const Formulation* f = variant_of(element).formulation;
  planar::mass(*variant_of(element).element, *f, a.coords.data, a.props[blocks.c],
               harmonic_of(*f, a, blocks), out);
}

void load(const void* element, const ElementArrays& a, const Blocks& blocks, double* out) {
  const Formulation* f = variant_of(element).formulation;
  const PlanarElement& e = *variant_of(element).element;
  planar::LoadData data{a.input7.data, a.input6.data,
                        f->flagged_pressures ? a.point.data + 8 + e.edges : nullptr, nullptr};
  Law law{};
  if (f->temperature_offset >= 0) {
    law = law_of(e, *f, a, blocks, false);
    data.alpha = a.props.data + blocks.c + 8;
  }
  planar::load(e, *f, a.coords.data, law, data, out);
}

void stress(const void* element, const ElementArrays& a, const Blocks& blocks, double* out) {
  const Formulation* f = variant_of(element).formulation;
  const PlanarElement& e = *variant_of(element).element;
  planar::stress(e, *f, a.coords.data, law_of(e, *f, a, blocks, true), a.input7.data, a.input6.data,
                 out);
}

} // namespace

const ElementFamily planar_family = {check, stiffness, mass, load, stress};
// q9a has no load or stress routine.
const ElementFamily fourier_family = {check, stiffness, mass, nullptr, nullptr};

} // namespace elements
} // namespace velmat
