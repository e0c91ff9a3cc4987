// Element dispatch: from an element name and the arrays of an element-matrix call to the
// routines of that element. Holds the call-kind stage (both matrices, scaled stiffness) and
// the checks that every array is large enough for what the selected routine reads and writes.
#pragma once

#include "common/convert.h"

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
  mexkit::View<double> output1, output2;
  int inputs; // inputs of the call, the element name included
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
// one element. A null routine computes nothing for matrices and is "not implemented" for
// loads and stresses.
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

// One row of the dispatch table.
struct ElementRow {
  const char* name;
  const ElementFamily* family;
  const void* element;
};

// The row whose name equals `name` exactly, or null.
const ElementRow* find_element(const char* name);

// Fails, before anything is written, unless the arrays are large enough for a call of `kind`
// on this element: offsets, coords, load data, and the output lengths the caller sized.
void check_element_call(const ElementArrays& a, std::int32_t kind);

// Runs the call kind held in the kind slot integ[b+4] into the outputs; on return the slot
// holds that kind again.
void element_dispatch(const ElementArrays& a);

// Fails with a message naming `array` unless entries offset .. offset+length-1 (from 0) lie
// inside it; `purpose` says which routine reads them and why.
void require_entries(const ElementArrays& a, const char* array, std::int64_t offset,
                     std::int64_t length, std::int64_t size, const char* purpose);

} // namespace elements
} // namespace velmat
