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

constexpr char matrix_not_implemented[] = "Error computing matrix : not implemented";
constexpr char load_not_implemented[] = "Error computing RHS : not implemented";
constexpr char stresses_not_implemented[] = "Error computing stresses : not implemented";

// A family's routines on one element: a missing matrix routine computes nothing, a missing load
// or stress routine is "not implemented".
constexpr Route family_route(const ElementFamily& family, const void* element) {
  return {&family, element, nullptr, load_not_implemented, stresses_not_implemented};
}

// A name without routines: every call kind is "not implemented", except the stresses of the
// axisymmetric problem kind, which compute nothing.
constexpr Route not_implemented = {nullptr, nullptr, matrix_not_implemented, load_not_implemented,
                                   stresses_not_implemented};
constexpr Route not_implemented_axisymmetric = {nullptr, nullptr, matrix_not_implemented,
                                                load_not_implemented, nullptr};

// A problem kind that selects no route: the call computes nothing.
constexpr Route computes_nothing = {nullptr, nullptr, nullptr, nullptr, nullptr};

constexpr ElementRow solid_row(const char* name, const solid::SolidElement& e) {
  const Route route = family_route(solid_family, &e);
  return {name, route, route, Selection::plane_only, Selection::plane_only, Selection::plane_only};
}

// The plane/axisymmetric elements: matrices for problem kinds 1 and 2 (plane) and 3
// (axisymmetric), loads and stresses axisymmetric at 3 and plane for any other value.
constexpr ElementRow planar_row(const char* name, const planar::PlanarVariant& plane,
                                const planar::PlanarVariant& axisymmetric) {
  return {name,
          family_route(planar_family, &plane),
          family_route(planar_family, &axisymmetric),
          Selection::plane_1_2_axi_3,
          Selection::axisymmetric_at_3,
          Selection::axisymmetric_at_3};
}

// The 5-node plane element has no axisymmetric routines: its load refuses by name and its
// stresses compute nothing there. The 9-node Fourier element has matrices for problem kind 3
// only (nothing for others), no load (refused by name) and no stresses (nothing at 3).
constexpr char q9a_load[] = "Error computing RHS : q9a not implemented";
constexpr char q5p_axisymmetric_load[] = "Error computing RHS : q5a not implemented";

// A name that the table does not hold.
constexpr ElementRow unknown_name = {"",
                                     not_implemented,
                                     not_implemented_axisymmetric,
                                     Selection::plane_only,
                                     Selection::plane_only,
                                     Selection::axisymmetric_at_3};

// Problem kind (integ[b+6]) that selects the axisymmetric routes.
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

// Checks a matrix of `kind` against `out` (a route without a family reads nothing).
void check_matrix(const Route& route, const ElementArrays& a, const Blocks& blocks,
                  std::int32_t kind, int output, const mexkit::View<double>& out) {
  if (!route.family) return;
  const std::int64_t written = route.family->check(route.element, a, blocks, kind);
  require_output(a, output, out, written, matrix_name(kind));
}

void check_vector(const Route& route, const ElementArrays& a, const Blocks& blocks,
                  std::int32_t kind) {
  const ElementFamily* f = route.family;
  if (!f || !(kind == load_vector ? f->load : f->stress)) return;
  require_output(a, 1, a.output1, f->check(route.element, a, blocks, kind),
                 kind == load_vector ? "load" : "stresses");
}

// The routine of a route for a call kind (1 stiffness, 2 mass, 100 load, 200 stresses), or null.
auto routine_of(const Route& route, std::int32_t kind) -> decltype(route.family->stiffness) {
  const ElementFamily* f = route.family;
  if (!f) return nullptr;
  switch (kind) {
  case stiffness_matrix:
    return f->stiffness;
  case mass_matrix:
    return f->mass;
  case load_vector:
    return f->load;
  default:
    return f->stress;
  }
}

// Ends the call, before anything is written, when the route has no routine for `kind` and
// refuses it; a route without a routine and without a refusal computes nothing. A matrix
// refusal prints the element name first.
void refuse_missing_routine(const Route& route, const ElementArrays& a, std::int32_t kind) {
  if (routine_of(route, kind)) return;
  const bool matrix = kind == stiffness_matrix || kind == mass_matrix;
  const char* message = matrix                ? route.matrix_refusal
                        : kind == load_vector ? route.load_refusal
                                              : route.stress_refusal;
  if (!message) return;
  if (matrix) mexPrintf("'%s'\n", a.name);
  throw mexkit::Error(message, mexkit::category::not_implemented);
}

// Runs the routine of `kind` into `out`; without one the call computes nothing (the refusals
// were made by check_element_call).
void run_routine(const Route& route, const ElementArrays& a, const Blocks& blocks,
                 std::int32_t kind, double* out) {
  if (auto routine = routine_of(route, kind)) routine(route.element, a, blocks, out);
}

// Problem kind integ[b+6]. An integ that ends before it is refused for a named element (its
// matrices would silently compute nothing); for a name the table does not hold it counts as
// no problem kind, and the call is refused by name.
std::int32_t problem_kind(const ElementRow* row, const ElementArrays& a, const Blocks& blocks) {
  const std::int64_t problem = blocks.b + 6;
  if (problem < a.integ.size) return a.integ[problem];
  if (row) require_entries(a, "integ", problem, 1, a.integ.size, "problem kind");
  return 0;
}

// Puts the kind slot back to the call kind however the call ends.
struct KindSlot {
  std::int32_t& slot;
  std::int32_t kind;
  ~KindSlot() { slot = kind; }
};

} // namespace

// Adding an element is adding a row: its name, its routes and how the problem kind selects them.
const ElementRow element_table[] = {
    solid_row("tetra4", solid::tetra4),
    solid_row("hexa8", solid::hexa8),
    solid_row("penta6", solid::penta6),
    solid_row("tetra10", solid::tetra10),
    solid_row("hexa20", solid::hexa20),
    solid_row("penta15", solid::penta15),
    {"dktp", family_route(dkt_family, nullptr), family_route(dkt_family, nullptr),
     Selection::plane_only, Selection::plane_only, Selection::plane_only},
    // No stresses: "not implemented", except in the axisymmetric problem kind, which computes
    // nothing.
    {"mitc4",
     family_route(mitc4_family, nullptr),
     {&mitc4_family, nullptr, nullptr, load_not_implemented, nullptr},
     Selection::plane_only,
     Selection::plane_only,
     Selection::axisymmetric_at_3},
    planar_row("t3p", planar::t3p_plane, planar::t3p_axisymmetric),
    planar_row("t6p", planar::t6p_plane, planar::t6p_axisymmetric),
    planar_row("q4p", planar::q4p_plane, planar::q4p_axisymmetric),
    planar_row("q8p", planar::q8p_plane, planar::q8p_axisymmetric),
    {"q9a",
     {nullptr, nullptr, nullptr, q9a_load, stresses_not_implemented},
     {&fourier_family, &planar::q9a_fourier, nullptr, q9a_load, nullptr},
     Selection::axisymmetric_at_3,
     Selection::plane_only,
     Selection::axisymmetric_at_3},
    {"q5p",
     family_route(planar_family, &planar::q5p_plane),
     {nullptr, nullptr, matrix_not_implemented, q5p_axisymmetric_load, nullptr},
     Selection::plane_only,
     Selection::axisymmetric_at_3,
     Selection::axisymmetric_at_3},
};
const std::size_t element_count = sizeof element_table / sizeof element_table[0];

const Route& select_route(const ElementRow* row, const ElementArrays& a, const Blocks& blocks,
                          std::int32_t kind) {
  const ElementRow& r = row ? *row : unknown_name;
  const Selection selection = kind == load_vector      ? r.loads
                              : kind == nodal_stresses ? r.stresses
                                                       : r.matrices;
  if (selection == Selection::plane_only) return r.plane;
  const std::int32_t problem = problem_kind(row, a, blocks);
  if (problem == axisymmetric_problem) return r.axisymmetric;
  if (selection == Selection::plane_1_2_axi_3 && problem != 1 && problem != 2)
    return computes_nothing;
  return r.plane;
}

void require_entries(const ElementArrays& a, const char* array, std::int64_t offset,
                     std::int64_t length, std::int64_t size, const char* purpose) {
  if (!mexkit::span_inside(offset, length, size))
    mexkit::fail("%s %s reads %s(%lld:%lld), but %s has %lld entries", a.name, purpose, array,
                 static_cast<long long>(offset + 1), static_cast<long long>(offset + length), array,
                 static_cast<long long>(size));
}

void require_coords(const ElementArrays& a, const char* name, int nodes, int columns,
                    const char* layout) {
  if (a.coord_rows != nodes || a.coords.size < static_cast<std::int64_t>(columns) * nodes)
    mexkit::fail("%s needs coords with one row per node (%d rows) and %s; got %lld rows holding "
                 "%lld values",
                 name, nodes, layout, static_cast<long long>(a.coord_rows),
                 static_cast<long long>(a.coords.size));
}

void require_input(const ElementArrays& a, int position, const char* purpose) {
  if (position > a.inputs)
    mexkit::fail("%s %s reads input %d, but the call has %d inputs: an absent input is no data",
                 a.name, purpose, position, a.inputs);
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
  for (std::size_t k = 0; k < element_count; ++k)
    if (std::strcmp(element_table[k].name, name) == 0) return &element_table[k];
  return nullptr;
}

void check_element_call(const ElementArrays& a, std::int32_t kind) {
  const Blocks blocks = block_offsets(a);
  const ElementRow* row = find_element(a.name);
  const Route& route = select_route(row, a, blocks, kind);
  switch (kind) {
  case both_matrices:
    refuse_missing_routine(route, a, stiffness_matrix);
    refuse_missing_routine(route, a, mass_matrix);
    check_matrix(route, a, blocks, stiffness_matrix, 1, a.output1);
    // With one output the mass goes into output 1 as well.
    check_matrix(route, a, blocks, mass_matrix, same_output(a) ? 1 : 2, a.output2);
    break;
  case stiffness_matrix:
  case mass_matrix:
    refuse_missing_routine(route, a, kind);
    check_matrix(route, a, blocks, kind, 1, a.output1);
    break;
  case scaled_stiffness:
    refuse_missing_routine(route, a, stiffness_matrix);
    if (!route.family) break;
    require_entries(a, "props", blocks.c + 1, 1, a.props.size, "scaled stiffness (factor)");
    check_matrix(route, a, blocks, stiffness_matrix, 1, a.output1);
    break;
  case load_vector:
  case nodal_stresses:
    refuse_missing_routine(route, a, kind);
    check_vector(route, a, blocks, kind);
    break;
  default:
    throw mexkit::Error("Not supported call type");
  }
}

void element_dispatch(const ElementArrays& a) {
  const Blocks blocks = block_offsets(a);
  std::int32_t& slot = a.integ[blocks.b + 4];
  const std::int32_t kind = slot;
  check_element_call(a, kind);
  const Route& route = select_route(find_element(a.name), a, blocks, kind);
  KindSlot restore{slot, kind};
  switch (kind) {
  case both_matrices:
    slot = stiffness_matrix;
    run_routine(route, a, blocks, stiffness_matrix, a.output1.data);
    slot = mass_matrix;
    run_routine(route, a, blocks, mass_matrix, a.output2.data);
    break;
  case scaled_stiffness: {
    slot = stiffness_matrix;
    run_routine(route, a, blocks, stiffness_matrix, a.output1.data);
    if (!route.family) break;
    const std::int64_t written = route.family->check(route.element, a, blocks, stiffness_matrix);
    const double factor = a.props[blocks.c + 1];
    for (std::int64_t k = 0; k < written; ++k) a.output1[k] *= factor;
    break;
  }
  default: // the kinds check_element_call accepts
    run_routine(route, a, blocks, kind, a.output1.data);
  }
}

} // namespace elements
} // namespace velmat
