// The element table and the call-kind stage with its matrix, load and stress routers.
#include "velmat/elements/dispatch.h"

#include "common/error.h"
#include "velmat/elements/families.h"
#include "velmat/elements/planar/planar_element.h"
#include "velmat/elements/solid/solid_element.h"

#include <cstring>

namespace velmat {
namespace elements {
namespace {

// Adding an element is adding a row: its name, the family's routines and its description.
const ElementRow element_table[] = {
    {"tetra4", &solid_family, &solid::tetra4}, {"hexa8", &solid_family, &solid::hexa8},
    {"penta6", &solid_family, &solid::penta6}, {"tetra10", &solid_family, &solid::tetra10},
    {"hexa20", &solid_family, &solid::hexa20}, {"penta15", &solid_family, &solid::penta15},
    {"t3p", &planar_family, &planar::t3p},     {"t6p", &planar_family, &planar::t6p},
    {"q4p", &planar_family, &planar::q4p},     {"q8p", &planar_family, &planar::q8p},
    {"q5p", &planar_family, &planar::q5p},     {"q9a", &fourier_family, &planar::q9a},
};

// Problem kind (integ[b+6]) that selects the axisymmetric routines; with it a stress request
// for an element without a stress routine computes nothing.
constexpr std::int32_t axisymmetric_problem = 3;

const char* matrix_name(std::int32_t kind) {
  return kind == mass_matrix ? "mass" : "stiffness";
}

void require_output(const ElementArrays& a, int output, const mexkit::View<double>& out,
                    std::int64_t written, const char* what) {
  if (out.size < written)
    mexkit::fail("%s %s writes %lld values, but output %d has %lld (its length is point(%d))",
                 a.name, what, static_cast<long long>(written), output,
                 static_cast<long long>(out.size), output);
}

bool same_output(const ElementArrays& a) {
  return a.output1.data == a.output2.data && a.output1.size == a.output2.size;
}

// Checks a matrix of `kind` against `out` and returns the number of values it writes.
std::int64_t check_matrix(const ElementRow& row, const ElementArrays& a, const Blocks& blocks,
                          std::int32_t kind, int output, const mexkit::View<double>& out) {
  const std::int64_t written = row.family->check(row.element, a, blocks, kind);
  require_output(a, output, out, written, matrix_name(kind));
  return written;
}

// Matrix router: the stiffness or mass routine of the row, into `out`.
void run_matrix(const ElementRow* row, const ElementArrays& a, const Blocks& blocks,
                std::int32_t kind, double* out) {
  if (!row) {
    mexPrintf("'%s'\n", a.name);
    throw mexkit::Error("Error computing matrix : not implemented");
  }
  auto routine = kind == stiffness_matrix ? row->family->stiffness : row->family->mass;
  if (routine) routine(row->element, a, blocks, out);
}

// Problem kind integ[b+6]; an integ that ends before it counts as no problem kind.
std::int32_t problem_kind(const ElementArrays& a, const Blocks& blocks) {
  const std::int64_t problem = blocks.b + 6;
  return problem < a.integ.size ? a.integ[problem] : 0;
}

void run_load(const ElementRow* row, const ElementArrays& a, const Blocks& blocks) {
  // The 9-node Fourier element has no load vector, nor has the 5-node element in the
  // axisymmetric problem; each says so by name.
  if (std::strcmp(a.name, "q9a") == 0)
    throw mexkit::Error("Error computing RHS : q9a not implemented");
  if (std::strcmp(a.name, "q5p") == 0 && problem_kind(a, blocks) == axisymmetric_problem)
    throw mexkit::Error("Error computing RHS : q5a not implemented");
  if (!row || !row->family->load) throw mexkit::Error("Error computing RHS : not implemented");
  row->family->load(row->element, a, blocks, a.output1.data);
}

void run_stress(const ElementRow* row, const ElementArrays& a, const Blocks& blocks) {
  if (row && row->family->stress) {
    row->family->stress(row->element, a, blocks, a.output1.data);
    return;
  }
  if (problem_kind(a, blocks) == axisymmetric_problem) return;
  throw mexkit::Error("Error computing stresses : not implemented");
}

// Puts the kind slot back to the call kind however the call ends.
struct KindSlot {
  std::int32_t& slot;
  std::int32_t kind;
  ~KindSlot() { slot = kind; }
};

} // namespace

void require_entries(const ElementArrays& a, const char* array, std::int64_t offset,
                     std::int64_t length, std::int64_t size, const char* purpose) {
  if (offset < 0 || length < 0 || offset > size || length > size - offset)
    mexkit::fail("%s %s reads %s(%lld:%lld), but %s has %lld entries", a.name, purpose, array,
                 static_cast<long long>(offset + 1), static_cast<long long>(offset + length), array,
                 static_cast<long long>(size));
}

Blocks block_offsets(const ElementArrays& a) {
  if (a.point.size < point_entries)
    mexkit::fail("point has %lld entries; an element call reads at least %lld",
                 static_cast<long long>(a.point.size), static_cast<long long>(point_entries));
  const Blocks blocks{a.point[5], a.point[6]};
  if (blocks.b < 0 || blocks.b + 4 >= a.integ.size)
    mexkit::fail("point(6) = %lld places the element block outside integ: the call kind goes to "
                 "integ(point(6)+5) and integ has %lld entries",
                 static_cast<long long>(blocks.b), static_cast<long long>(a.integ.size));
  if (blocks.c < 0)
    mexkit::fail("point(7) = %lld is a negative offset into props",
                 static_cast<long long>(blocks.c));
  return blocks;
}

const ElementRow* find_element(const char* name) {
  for (const ElementRow& row : element_table)
    if (std::strcmp(row.name, name) == 0) return &row;
  return nullptr;
}

void check_element_call(const ElementArrays& a, std::int32_t kind) {
  const Blocks blocks = block_offsets(a);
  const ElementRow* row = find_element(a.name);
  if (!row) return; // unknown names end (or compute nothing) in the routers, reading nothing
  switch (kind) {
  case both_matrices:
    check_matrix(*row, a, blocks, stiffness_matrix, 1, a.output1);
    // With one output the mass goes into output 1 as well.
    check_matrix(*row, a, blocks, mass_matrix, same_output(a) ? 1 : 2, a.output2);
    break;
  case stiffness_matrix:
  case mass_matrix:
    check_matrix(*row, a, blocks, kind, 1, a.output1);
    break;
  case scaled_stiffness:
    require_entries(a, "props", blocks.c + 1, 1, a.props.size, "scaled stiffness (factor)");
    check_matrix(*row, a, blocks, stiffness_matrix, 1, a.output1);
    break;
  case load_vector:
    if (row->family->load)
      require_output(a, 1, a.output1, row->family->check(row->element, a, blocks, kind), "load");
    break;
  case nodal_stresses:
    if (row->family->stress)
      require_output(a, 1, a.output1, row->family->check(row->element, a, blocks, kind),
                     "stresses");
    break;
  default:
    break; // refused by the call-kind stage
  }
}

void element_dispatch(const ElementArrays& a) {
  const Blocks blocks = block_offsets(a);
  std::int32_t& slot = a.integ[blocks.b + 4];
  const std::int32_t kind = slot;
  check_element_call(a, kind);
  const ElementRow* row = find_element(a.name);
  KindSlot restore{slot, kind};
  switch (kind) {
  case both_matrices:
    slot = stiffness_matrix;
    run_matrix(row, a, blocks, stiffness_matrix, a.output1.data);
    slot = mass_matrix;
    run_matrix(row, a, blocks, mass_matrix, a.output2.data);
    break;
  case stiffness_matrix:
  case mass_matrix:
    run_matrix(row, a, blocks, kind, a.output1.data);
    break;
  case scaled_stiffness: {
    slot = stiffness_matrix;
    run_matrix(row, a, blocks, stiffness_matrix, a.output1.data);
    const std::int64_t written = row->family->check(row->element, a, blocks, stiffness_matrix);
    const double factor = a.props[blocks.c + 1];
    for (std::int64_t k = 0; k < written; ++k) a.output1[k] *= factor;
    break;
  }
  case load_vector:
    run_load(row, a, blocks);
    break;
  case nodal_stresses:
    run_stress(row, a, blocks);
    break;
  default:
    throw mexkit::Error("Not supported call type");
  }
}

} // namespace elements
} // namespace velmat
