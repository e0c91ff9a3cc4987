// Byte layout of a gateway fuzz input, shared by the fuzz target (which decodes it into a call)
// and the seed writer (which encodes well-formed calls of every command).
//
//   input    := module nlhs count registry argument*   (one byte each for the first four)
//   argument := tag body
//
// A registry byte with bit 4 set arms velmat's missing-entry registry before the call, with mode
// (byte & 3) and starting capacity (byte >> 3), so that one call can reach the recording paths.
//
// Tags (byte % tag_count):
//   name     index       one of the module's command or element names (velmat's come from its
//                        element and command tables; the seeds spell names as text, which
//                        a new table row leaves unchanged)
//   text     len chars   free text, len % max_text characters
//   dense    cls m n mode values
//                        numeric array of class classes[cls % class_count], m-by-n (at most
//                        max_elements elements); mode % 3: 0 one palette byte per element,
//                        1 the element's raw bytes, 2 one palette byte for every element
//   complex  m n mode re im
//                        complex double array, real and imaginary parts as for dense
//   sparse   m n spare (count rows values)*n
//                        m % 48 by n % 48 double sparse matrix; each column lists count % (m+1)
//                        rows (byte % m, in any order) with palette values; spare % 8 unused
//                        slots of capacity
//   structure fields (name argument)*
//                        1-by-1 struct, fields % (max_fields + 1) fields named
//                        field_names[name % field_name_count] (a repeated name is dropped)
//   cell     m n argument*
//                        (m % 3)-by-(n % 3) cell
//   same     index       the array of an earlier argument passed again (index % earlier count)
//
// Palette byte b: palette[b] for b < palette_size, else the small integer b - 128. Integer
// classes take the palette value saturated to their range (NaN gives 0). A missing byte reads 0.
#pragma once

#include "mexhost/mexhost.h"
#include "velmat/elements/dispatch.h"
#include "velmat/gateway/commands.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace gateway_input {

enum Module : std::uint8_t { velmat = 0, trivex = 1, stepra = 2, module_count = 3 };

enum Tag : std::uint8_t {
  name = 0,
  text,
  dense,
  complex,
  sparse,
  structure,
  cell,
  same,
  tag_count
};

constexpr std::size_t max_text = 48; // a text argument holds len % max_text characters

enum Mode : std::uint8_t { palette_bytes = 0, raw_bytes = 1, palette_fill = 2, mode_count = 3 };

// velmat's names: every row of the element table, "cvs", every named command, then an element
// name in the wrong letter case, which no row holds.
inline const std::vector<const char*>& velmat_names() {
  static const std::vector<const char*> names = [] {
    std::vector<const char*> v;
    for (std::size_t k = 0; k < velmat::elements::element_count; ++k)
      v.push_back(velmat::elements::element_table[k].name);
    v.push_back("cvs");
    for (std::size_t k = 0; k < velmat::command_count; ++k)
      v.push_back(velmat::command_table[k].name);
    v.push_back("Hexa8");
    return v;
  }();
  return names;
}
constexpr const char* trivex_names[] = {
    "ismex", "cvs",     "subscvs", "epsl",        "diag",  "profile",  "spind",    "xkx",
    "mind",  "mindsym", "sp2st",   "insertinkie", "basis", "basiselt", "setinput", "addcol"};
constexpr const char* stepra_names[] = {"cvs", "lininterp", "storelaststep", "newmarkinterp"};

template <std::size_t N> constexpr std::size_t count_of(const char* const (&)[N]) {
  return N;
}

inline const char* const* names_of(int module, std::size_t& count) {
  switch (module) {
  case velmat:
    count = velmat_names().size();
    return velmat_names().data();
  case trivex:
    count = count_of(trivex_names);
    return trivex_names;
  default:
    count = count_of(stepra_names);
    return stepra_names;
  }
}

// Double and int32 first: the classes most commands read.
constexpr mxClassID classes[] = {mxDOUBLE_CLASS, mxINT32_CLASS,  mxSINGLE_CLASS,  mxINT8_CLASS,
                                 mxUINT8_CLASS,  mxINT16_CLASS,  mxUINT16_CLASS,  mxUINT32_CLASS,
                                 mxINT64_CLASS,  mxUINT64_CLASS, mxLOGICAL_CLASS, mxCHAR_CLASS};
constexpr std::size_t class_count = sizeof classes / sizeof classes[0];

// stepra's output structure, then the EltConst fields and the energy structure of the
// integration engine.
constexpr const char* field_names[] = {"cur",
                                       "data",
                                       "OutInd",
                                       "def",
                                       "extra",
                                       "N",
                                       "Nr",
                                       "Ns",
                                       "Nt",
                                       "w",
                                       "jdet",
                                       "NDN",
                                       "bas",
                                       "J",
                                       "MatrixIntegrationRule",
                                       "material",
                                       "ConstitTopology",
                                       "Ncondense",
                                       "CondenseMat",
                                       "CondenseInd",
                                       "VectMap",
                                       "RhsDefinition",
                                       "cEGI",
                                       "Ener"};
constexpr std::size_t field_name_count = sizeof field_names / sizeof field_names[0];
constexpr int max_fields = 15;

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();
constexpr double palette[] = {0,
                              1,
                              -1,
                              2,
                              3,
                              0.5,
                              0.3,
                              2.1e11,
                              7800,
                              1e300,
                              -1e300,
                              2147483647.0,
                              -2147483648.0,
                              2147483648.0,
                              4294967296.0,
                              nan,
                              inf,
                              -inf,
                              1e-300,
                              9.3e18,
                              -9.3e18,
                              1e9,
                              65535,
                              65536,
                              100,
                              200,
                              300,
                              24,
                              60,
                              1e15,
                              -0.0,
                              4.9e-324};
constexpr std::size_t palette_size = sizeof palette / sizeof palette[0];

inline double palette_value(std::uint8_t b) {
  return b < palette_size ? palette[b] : static_cast<double>(static_cast<int>(b) - 128);
}

// Byte that decodes to the small integer v (-96 .. 127), for the seed writer.
inline std::uint8_t small_int(int v) {
  return static_cast<std::uint8_t>(v + 128);
}

constexpr std::uint8_t arm_registry = 4;
inline std::uint8_t registry_byte(int mode, int capacity) {
  return static_cast<std::uint8_t>(arm_registry | mode | capacity << 3);
}

constexpr std::size_t max_arguments = 14;
constexpr std::int64_t max_elements = 4096;
constexpr std::int64_t max_sparse_stored = 2048;
constexpr int max_depth = 2;

} // namespace gateway_input
