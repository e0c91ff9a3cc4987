// Element dispatch: from an element name and the arrays of an element-matrix call to the
// routines of that element. Holds the call-kind stage (both matrices, scaled stiffness) and
// the checks that every array is large enough for what the selected routine reads and writes.
#pragma once

#include "common/convert.h"

#include <cstddef>
#include <cstdint>

namespace velmat {
namespace elements {

// Call kinds, as stored in the kind slot integ[b+4].
constexpr std::int32_t both_matrices = 0;
constexpr std::int32_t stiffness_matrix = 1;
constexpr std::int32_t mass_matrix = 2;
constexpr std::int32_t scaled_stiffness = 4;
constexpr std::int32_t load_vector = 100;
constexpr std::int32_t nodal_stresses = 200;

// The arrays of one element-matrix call as plain views. Inputs 6 to 9 stand for coords when
// the caller left them out; output2 is output1 when the caller asked for one output.
struct ElementArrays {
  const char* name;
  mexkit::View<std::int32_t> point;
  mexkit::View<std::int32_t> integ;
  mexkit::View<double> props;
  mexkit::View<double> coords;
  std::int64_t coord_rows;
  mexkit::View<double> input6, input7, input8, input9;
  int inputs; // inputs of the call, the element name included: input k is given when k <= inputs
  mexkit::View<double> output1, output2;
};

// Offsets of this element's blocks: b = point[5] into integ, c = point[6] into props.
struct Blocks {
  std::int64_t b;
  std::int64_t c;
};

// Entries of point that every element call reads (up to the props offset).
constexpr std::int64_t point_entries = 7;

// Checks point (at least 7 entries) and the offsets (b >= 0 with the kind slot b+4 inside
// integ, c >= 0) and returns them.
Blocks block_offsets(const ElementArrays& a);

// The routines that serve a family of elements; `element` is the family's own description of
// one element. A missing routine ends the call with the refusal its route names for that call
// kind (or computes nothing when the route names none).
struct ElementFamily {
  // Fails unless the arrays hold everything the routine of `kind` (1 stiffness, 2 mass,
  // 100 load, 200 stresses) reads; returns the number of output values it writes.
  std::int64_t (*check)(const void* element, const ElementArrays& a, const Blocks& blocks,
                        std::int32_t kind);
  void (*stiffness)(const void* element, const ElementArrays& a, const Blocks& blocks, double* out);
  void (*mass)(const void* element, const ElementArrays& a, const Blocks& blocks, double* out);
  void (*load)(const void* element, const ElementArrays& a, const Blocks& blocks, double* out);
  void (*stress)(const void* element, const ElementArrays& a, const Blocks& blocks, double* out);
};

// What one element does in one class of problem kinds: a family's routines applied to an
// element description, and the message that ends a call of a kind whose routine the route
// lacks (null: the call computes nothing and the output keeps its zeros). A matrix refusal
// prints the element name between single quotes first.
struct Route {
  const ElementFamily* family; // null: the route has no routine at all
  const void* element;
  const char* matrix_refusal;
  const char* load_refusal;
  const char* stress_refusal;
};

// How a row chooses one of its two routes from the problem kind integ[b+6], per call kind.
enum class Selection : std::uint8_t {
  plane_only,        // the problem kind is not read: always the plane route
  axisymmetric_at_3, // 3 the axisymmetric route, any other value the plane route
  plane_1_2_axi_3,   // 1 or 2 the plane route, 3 the axisymmetric route, others compute nothing
};

// One row of the dispatch table: the element name (compared whole and case-sensitively), its
// plane and axisymmetric routes, and the selection each call kind applies.
struct ElementRow {
  const char* name;
  Route plane;
  Route axisymmetric;
  Selection matrices;
  Selection loads;
  Selection stresses;
};

// Every row of the dispatch table, in the order in which names are compared: the one list of
// element names the element call knows.
extern const ElementRow element_table[];
extern const std::size_t element_count;

// The row whose name equals `name` exactly, or null.
const ElementRow* find_element(const char* name);

// The route that `row` (null: a name the table does not hold) takes for a call of `kind`
// with the problem kind of these arrays.
const Route& select_route(const ElementRow* row, const ElementArrays& a, const Blocks& blocks,
                          std::int32_t kind);

// Fails, before anything is written, unless the call is one this element serves: a call kind
// the dispatch knows ("Not supported call type"), a route with a routine for it or without a
// refusal (the route's "not implemented" message), and arrays large enough for it: offsets,
// coords, load data, and the output lengths the caller sized.
void check_element_call(const ElementArrays& a, std::int32_t kind);

// Runs the call kind held in the kind slot integ[b+4] into the outputs; on return the slot
// holds that kind again.
void element_dispatch(const ElementArrays& a);

// Fails unless the call gives input `position` (6 to 9). An absent input stands for coords, so
// a routine that reads one of them as data calls this first; `purpose` says what it reads.
void require_input(const ElementArrays& a, int position, const char* purpose);

// Fails with a message naming `array` unless entries offset .. offset+length-1 (from 0) lie
// inside it; `purpose` says which routine reads them and why.
void require_entries(const ElementArrays& a, const char* array, std::int64_t offset,
                     std::int64_t length, std::int64_t size, const char* purpose);

// Fails unless coords has one row per node of the element `name` and holds `columns` values per
// row; `layout` names those columns in the message ("columns x, y, z").
void require_coords(const ElementArrays& a, const char* name, int nodes, int columns,
                    const char* layout);

} // namespace elements
} // namespace velmat
