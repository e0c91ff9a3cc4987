// Writes the seed corpus of the gateway fuzz target: one well-formed call of every command of
// velmat, trivex and stepra (every solid and planar element and call kind of the element-matrix
// call), encoded as
// gateway_input.h describes, so that mutation starts from calls that reach the kernels.
// Usage: gateway_fuzz_seeds <folder>.
#include "tests/fuzz/gateway_input.h"
#include "tests/support/integration_tables.h"
#include "velmat/elements/families.h"
#include "velmat/elements/planar/planar_element.h"
#include "velmat/elements/plate_shell/mitc4.h"
#include "velmat/elements/solid/solid_element.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace in = gateway_input;
using Bytes = std::vector<std::uint8_t>;

// An encoded argument carries its own sizes in its leading bytes, so arguments, fields and cell
// elements are joined end to end with no separator or total length.
void append(Bytes& out, const Bytes& more) {
  out.insert(out.end(), more.begin(), more.end());
}

// Copies the bytes of the value as they lie in memory, so a seed holds numbers in the byte order
// and width of the machine that wrote it. T has to be trivially copyable, and its size has to
// match the class byte already written: eight bytes for class 0 (double), four for class 1
// (int32).
template <class T> void append_raw(Bytes& out, const T& value) {
  std::uint8_t b[sizeof(T)];
  std::memcpy(b, &value, sizeof(T));
  out.insert(out.end(), b, b + sizeof(T));
}

// The length byte is decoded as len % max_text, so a string of exactly 48 characters would come
// back empty and its characters would be read as the next arguments. Such a string ends the run
// instead; 47 characters is the longest that fits.
Bytes text(const std::string& s) {
  if (s.size() >= in::max_text) {
    std::fprintf(stderr, "text %s is longer than an input holds\n", s.c_str());
    std::abort();
  }
  Bytes out{in::text, static_cast<std::uint8_t>(s.size())};
  out.insert(out.end(), s.begin(), s.end());
  return out;
}

// A command or element name of the module, written out as text rather than by its index in
// the module's list, so that a row added to a table leaves the seeds as they are.
Bytes name(int module, const char* name_text) {
  std::size_t count;
  const char* const* names = in::names_of(module, count);
  // The search is only a check, as the index k is never written. A misspelt or removed command
  // stops the writer here instead of leaving a seed that exercises nothing but the unknown-name
  // path.
  for (std::size_t k = 0; k < count; ++k)
    if (std::strcmp(names[k], name_text) == 0) return text(name_text);
  std::fprintf(stderr, "no name %s\n", name_text);
  std::abort();
}

// Values are listed column by column. A list shorter than m * n is padded with zeros and a longer
// one is cut, so doubles(6, 6, {1, 2}) is a 6-by-6 matrix whose first column starts 1, 2 and whose
// other 34 entries are 0. Raw mode keeps every value exact, which the palette could not. Each
// dimension is stored in one byte and so must not exceed 255.
Bytes doubles(int m, int n, const std::vector<double>& values) {
  Bytes out{in::dense, 0, static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(n),
            in::raw_bytes};
  for (int k = 0; k < m * n; ++k) append_raw(out, k < int(values.size()) ? values[k] : 0.0);
  return out;
}

// The row count comes from the list itself, so the one-byte limit of doubles() applies to the
// number of values.
Bytes column(const std::vector<double>& values) {
  return doubles(static_cast<int>(values.size()), 1, values);
}

Bytes scalar(double v) {
  return doubles(1, 1, {v});
}

// Class byte 1 is the second entry of classes[], mxINT32_CLASS. Raw mode matters here because
// sizes such as 300 are not all reachable as small palette integers. An empty list gives a 0-by-1
// int32 array, which the integration calls use for an argument they leave out.
Bytes int32s(const std::vector<std::int32_t>& values) {
  Bytes out{in::dense, 1, static_cast<std::uint8_t>(values.size()), 1, in::raw_bytes};
  for (std::int32_t v : values) append_raw(out, v);
  return out;
}

// Sparse m-by-n matrix with the given rows per column; every stored value is 1 (or `value`,
// a palette byte).
Bytes sparse(int m, int n, const std::vector<std::vector<int>>& rows, int spare = 0,
             std::uint8_t value = 1) {
  // The byte of spare slots precedes the columns. Dimensions are decoded modulo 48, so m and n
  // have to stay below 48, and `rows` needs one list for each of the n columns, empty lists
  // included.
  Bytes out{in::sparse, static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(n),
            static_cast<std::uint8_t>(spare)};
  for (int c = 0; c < n; ++c) {
    // Each column is its count, then all its rows, then all its values: rows {0, 1, 2} with the
    // default value become 3, 0 1 2, 1 1 1. The count is decoded modulo m + 1, so a full column of
    // m rows survives.
    out.push_back(static_cast<std::uint8_t>(rows[c].size()));
    for (int r : rows[c]) out.push_back(static_cast<std::uint8_t>(r));
    for (std::size_t k = 0; k < rows[c].size(); ++k) out.push_back(value);
  }
  return out;
}

// Every entry of the matrix has a slot, so an assembly into this pattern cannot meet a missing
// one. The limit of sparse() holds: n stays below 48.
Bytes full_pattern(int n) {
  std::vector<std::vector<int>> rows(n);
  for (int c = 0; c < n; ++c)
    for (int r = 0; r < n; ++r) rows[c].push_back(r);
  return sparse(n, n, rows);
}

// The field count is decoded modulo max_fields + 1, so a structure can hold at most 15 fields; a
// sixteenth would make the count read as 0. Names should not repeat within one structure, since
// the decoder drops the repeated field.
Bytes structure(const std::vector<std::pair<const char*, Bytes>>& fields) {
  Bytes out{in::structure, static_cast<std::uint8_t>(fields.size())};
  for (const auto& f : fields) {
    // Fields are stored as their index in field_names, unlike commands, so the order of that table
    // is part of the encoding. The search stops only at a match: a name used here must first be
    // added to field_names.
    std::uint8_t k = 0;
    while (std::strcmp(in::field_names[k], f.first) != 0) ++k;
    out.push_back(k);
    append(out, f.second);
  }
  return out;
}

// Unlike doubles(), this neither pads nor cuts: all the values are written whatever m and n say.
// The list must hold exactly m * n values in column order, or the arguments after it are decoded
// from the wrong byte.
Bytes int32_matrix(int m, int n, const std::vector<std::int32_t>& values) {
  Bytes out{in::dense, 1, static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(n),
            in::raw_bytes};
  for (std::int32_t v : values) append_raw(out, v);
  return out;
}

// m-by-n doubles all equal to the palette value of byte `b` (0 gives zeros).
Bytes filled(int m, int n, std::uint8_t b = 0) {
  // Takes six bytes whatever the size, where a raw 24-by-24 matrix of doubles would need 4608
  // bytes of values. That keeps work arrays small in the corpus. `b` is a palette byte and not the
  // value itself: filled(24, 1, 24) gives 24 entries of 100, because palette[24] is 100.
  return {in::dense,        0, static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(n),
          in::palette_fill, b};
}

// There is no class byte, as the tag implies double. All real parts come before all imaginary
// parts, and each list must hold exactly m * n values because nothing is padded.
Bytes complex_doubles(int m, int n, const std::vector<double>& re, const std::vector<double>& im) {
  Bytes out{in::complex, static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(n), in::raw_bytes};
  for (double v : re) append_raw(out, v);
  for (double v : im) append_raw(out, v);
  return out;
}

// Both dimensions are decoded modulo 3, so 2-by-2 is the largest cell that keeps its shape. The
// list must hold m * n encoded elements in column order; a missing one would make the cell swallow
// the argument that follows it.
Bytes cell(int m, int n, const std::vector<Bytes>& elements) {
  Bytes out{in::cell, static_cast<std::uint8_t>(m), static_cast<std::uint8_t>(n)};
  for (const Bytes& e : elements) append(out, e);
  return out;
}

// The index counts from 0 and includes the command name, so same(1) is the first argument after
// the name. It gives a command one array in two places, for example as both target and source of
// insertval.
Bytes same(int index) {
  return {in::same, static_cast<std::uint8_t>(index)};
}

// The four header bytes come first, in the order the decoder reads them. At most max_arguments
// (14) arguments fit, a limit the integration assembly calls reach exactly. The default registry
// byte 0 leaves the missing-entry registry unarmed; registry_byte(2, 1) is 4 | 2 | 8 = 14, which
// decodes to mode 14 & 3 = 2 and capacity 14 >> 3 = 1.
Bytes call(int module, int nlhs, const std::vector<Bytes>& args, std::uint8_t registry = 0) {
  Bytes out{static_cast<std::uint8_t>(module), static_cast<std::uint8_t>(nlhs),
            static_cast<std::uint8_t>(args.size()), registry};
  for (const Bytes& a : args) append(out, a);
  return out;
}

// The sizes of one solid element, copied from the library's own table so that the seeds follow it.
// `name` points at the string of the table row and is not owned here.
struct Solid {
  const char* name;
  int nodes;
  int faces;
  int face_data; // length of input 6
};

// The solids of the element table: tractions and pressures of every face slot in input 6.
std::vector<Solid> solids() {
  namespace ve = velmat::elements;
  std::vector<Solid> all;
  for (std::size_t k = 0; k < ve::element_count; ++k) {
    const ve::ElementRow& row = ve::element_table[k];
    // The family test has to come before the cast below: the element pointer of a row refers to a
    // SolidElement only when the row belongs to the solid family.
    if (row.plane.family != &ve::solid_family) continue;
    const auto& e = *static_cast<const velmat::solid::SolidElement*>(row.plane.element);
    // Input 6 holds four values per face slot, so an element with 6 faces and a face_slot of 4
    // gets 4 * 6 * 4 = 96 values.
    all.push_back({row.name, e.nodes, e.faces, 4 * e.faces * e.face_slot});
  }
  return all;
}

// Node coordinates, one row per node: the corners of the unit cube, tetrahedron or wedge, then
// points between consecutive corners for the mid-edge nodes.
std::vector<double> coordinates(const Solid& s) {
  // The shape is chosen by the number of faces alone: 4 gives the tetrahedron, 5 the wedge and
  // anything else the cube. A solid with another shape but one of these face counts needs its own
  // branch.
  std::vector<std::vector<double>> corners;
  if (s.faces == 4)
    corners = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
  else if (s.faces == 5)
    corners = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
  else
    corners = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
               {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
  std::vector<std::vector<double>> nodes = corners;
  // Adds midpoints of corners k and k + 1, wrapping round, until the element has its node count.
  // For the tetrahedron, k = 0 gives (0.5, 0, 0), k = 3 gives (0, 0, 0.5), and k = 4 wraps to
  // (0.5, 0, 0) again. The midpoints are taken from `corners`, which does not grow, and not from
  // `nodes`, which does.
  for (std::size_t k = 0; nodes.size() < static_cast<std::size_t>(s.nodes); ++k) {
    const auto& a = corners[k % corners.size()];
    const auto& b = corners[(k + 1) % corners.size()];
    nodes.push_back({(a[0] + b[0]) / 2, (a[1] + b[1]) / 2, (a[2] + b[2]) / 2});
  }
  // Turns the list of points into the column order doubles() expects: every x, then every y, then
  // every z.
  std::vector<double> columns;
  for (int d = 0; d < 3; ++d)
    for (const auto& p : nodes) columns.push_back(p[d]);
  return columns;
}

// Makes the same set of calls for each solid, differing in the call kind at index 4 of `point` and
// in the constants. The file names are built from the element name, so a new solid row in the
// table gets its seeds without a change here.
std::vector<std::pair<std::string, Bytes>> element_seeds() {
  std::vector<std::pair<std::string, Bytes>> seeds;
  for (const Solid& s : solids()) {
    // Three unknowns per node, and the length of one triangle of the symmetric n-by-n matrix. With
    // 8 nodes, n is 24 and packed is 24 * 25 / 2 = 300.
    const int n = 3 * s.nodes, packed = n * (n + 1) / 2;
    const Bytes coords = doubles(s.nodes, 3, coordinates(s));
    // Index 2 holds the number of unknowns and index 7 selects the material law. For these solids,
    // 2 goes with the isotropic constants and 1 with the nine given ones. The numbering differs by
    // family: the planar seeds use 1 for isotropic and the plate seeds use 0.
    const Bytes integ_iso = int32s({0, 0, n, 0, 0, 0, 0, 2});
    const Bytes integ_nine = int32s({0, 0, n, 0, 0, 0, 0, 1});
    // The law number and the constants must be changed together: the isotropic list has 4 values,
    // the other has 2 followed by the nine constants.
    const Bytes props_iso = column({7800, 2, 2.1e11, 0.3});
    const Bytes props_nine = column({7800, 2, 10, 3, 10, 3, 3, 10, 4, 4, 4});
    // Eight leading entries, then two flags per face, so an element with 6 faces gets 8 + 12 = 20
    // entries. `first` and `second` fill indexes 0 and 1 and `kind` index 4. Only the load call
    // passes a flag of 1.
    auto point = [&](int first, int second, int kind, int flag) {
      std::vector<std::int32_t> p = {first, second, 0, 0, kind, 0, 0, 0};
      for (int f = 0; f < 2 * s.faces; ++f) p.push_back(flag);
      return int32s(p);
    };
    const std::string base = std::string("velmat_") + s.name;
    seeds.push_back({base + "_both", call(in::velmat, 2,
                                          {name(in::velmat, s.name), point(0, 0, 0, 0), integ_iso,
                                           props_iso, coords})});
    seeds.push_back(
        {base + "_stiffness_nine_constants",
         call(in::velmat, 1,
              {name(in::velmat, s.name), point(0, 0, 1, 0), integ_nine, props_nine, coords})});
    seeds.push_back({base + "_mass", call(in::velmat, 1,
                                          {name(in::velmat, s.name), point(0, 0, 2, 0), integ_iso,
                                           props_iso, coords})});
    // Kind 4 is given the packed length as its first entry, 300 for 8 nodes, where the calls above
    // pass 0.
    seeds.push_back({base + "_scaled", call(in::velmat, 1,
                                            {name(in::velmat, s.name), point(packed, 0, 4, 0),
                                             integ_iso, props_iso, coords})});
    // These are inputs 6 and 7. Uniform non-zero values let every face slot and every unknown
    // contribute without depending on the element's numbering.
    std::vector<double> face(s.face_data, 1.0), forces(n, 2.0);
    seeds.push_back({base + "_load", call(in::velmat, 1,
                                          {name(in::velmat, s.name), point(0, 0, 100, 1), integ_iso,
                                           props_iso, coords, column(face), column(forces)})});
    // For kind 200 the first entry is six values per node, 48 for an 8-node solid. Inputs 6 and 7
    // are passed as in the load call to keep the argument positions the same.
    seeds.push_back(
        {base + "_stresses", call(in::velmat, 1,
                                  {name(in::velmat, s.name), point(6 * s.nodes, 0, 200, 0),
                                   integ_iso, props_iso, coords, column(face), column(forces)})});
  }
  // An element without routines, and the two load refusals named in the messages.
  const Bytes point = int32s({0, 0, 0, 0, 100, 0, 0, 0, 0});
  const Bytes integ = int32s({0, 0, 8, 0, 0, 0, 3, 2});
  // name() accepts "Hexa8" although no table row holds it, because velmat_names() adds it at the
  // end of the list. The other two have to stay in the element table, or name() aborts the run.
  for (const char* e : {"Hexa8", "q9a", "q5p"})
    seeds.push_back(
        {std::string("velmat_") + e + "_load",
         call(in::velmat, 1,
              {name(in::velmat, e), point, integ, column({1, 1, 1, 1}), doubles(4, 3, {})})});
  return seeds;
}

// The plate triangle in every call kind (isotropic and given constants), and the shell in each
// output mode, its load, and a call without the shape table and directors.
std::vector<std::pair<std::string, Bytes>> plate_shell_seeds() {
  std::vector<std::pair<std::string, Bytes>> seeds;
  const int v = in::velmat;
  // Unlike the solids and planar elements, these calls pass no face or edge flags after the eight
  // leading entries.
  auto point = [](int first, int kind) { return int32s({first, 0, 0, 0, kind, 0, 0, 0}); };
  // In column order this is the triangle (0, 0), (1, 0.1), (0.2, 1). No edge runs along an axis
  // except by accident of rounding, so terms that vanish on an aligned triangle stay in play.
  const Bytes tri = doubles(3, 2, {0, 1, 0.2, 0, 0.1, 1});
  // Nine unknowns, three for each of the three nodes. The last entry selects the law, 0 here and 3
  // for given constants, and must match the list passed with it: `plate` goes with the first and
  // `constants` with the second.
  const Bytes dkt_iso = int32s({0, 0, 9, 0, 0, 0, 0, 0});
  const Bytes dkt_given = int32s({0, 0, 9, 0, 0, 0, 0, 3});
  const Bytes plate = column({7800, 0.01, 2.1e11, 0.3, 0.01});
  const Bytes constants = column({7800, 0.01, 2, 0.5, 1.5, 0.1, -0.2, 0.7});
  const Bytes pressures = column({1, 2, 3, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6});
  seeds.push_back(
      {"velmat_dktp_both", call(v, 2, {name(v, "dktp"), point(0, 0), dkt_iso, plate, tri})});
  seeds.push_back({"velmat_dktp_given_constants",
                   call(v, 2, {name(v, "dktp"), point(0, 0), dkt_given, constants, tri})});
  // 45 is the packed length for the 9 unknowns, 9 * 10 / 2.
  seeds.push_back(
      {"velmat_dktp_scaled", call(v, 1, {name(v, "dktp"), point(45, 4), dkt_iso, plate, tri})});
  seeds.push_back(
      {"velmat_dktp_load",
       call(v, 1, {name(v, "dktp"), point(0, 100), dkt_iso, plate, tri, scalar(0), pressures})});
  // The first entry is 3 here, and input 7 reuses the nine values of the load call.
  seeds.push_back(
      {"velmat_dktp_moments",
       call(v, 1, {name(v, "dktp"), point(3, 200), dkt_iso, plate, tri, scalar(0), pressures})});

  // The table is copied from the library when the seeds are written, so they hold the values the
  // shell code itself uses and have to be written again if that table changes.
  const double* table = velmat::plate_shell::mitc4_shape_table();
  const Bytes shape =
      column(std::vector<double>(table, table + velmat::plate_shell::mitc4_table_size));
  // The third corner is lifted to z = 0.05 while the others lie at 0, so the shell seeds run on a
  // slightly warped quadrilateral and not on a flat one.
  const Bytes quad = doubles(4, 3, {0, 1, 1.1, 0, 0, 0.1, 1, 0.9, 0, 0, 0.05, 0});
  const Bytes directors = column({0, 0, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1});
  const Bytes shell = column({7800, 1, 2.1e11, 0.3, 0.01, 0.01, 0.012, 0.01});
  std::vector<double> densities;
  // Five load values for each of the four nodes, 20 in all. The same list serves every mode,
  // including those with 24 unknowns.
  for (int k = 0; k < 4; ++k) densities.insert(densities.end(), {0, 0, -9.81, 0.1, 0.2});
  for (const int mode : {5, 6, 7}) {
    // Mode 5 has five unknowns at each of the four nodes (20), modes 6 and 7 have six (24). The
    // count at index 2 of `integ` and the mode at index 9 must agree in this way.
    const int n = mode == 5 ? 20 : 24;
    const Bytes integ = int32s({0, 0, n, 0, 0, 0, 0, 0, 0, mode});
    const std::string base = "velmat_mitc4_mode" + std::to_string(mode);
    // The shape table and directors are the eighth and ninth arguments after the name is counted,
    // so the two places before them are filled even when no load is given, here with scalar zeros.
    seeds.push_back({base + "_stiffness", call(v, 1,
                                               {name(v, "mitc4"), point(0, 1), integ, shell, quad,
                                                scalar(0), scalar(0), shape, directors})});
    seeds.push_back({base + "_load", call(v, 1,
                                          {name(v, "mitc4"), point(0, 100), integ, shell, quad,
                                           scalar(0), column(densities), shape, directors})});
  }
  // Differs from the mode 5 stiffness call in indexes 7 and 8 of the integer list, which hold 10
  // and -3 instead of 0, and in asking for two outputs with kind 0.
  seeds.push_back({"velmat_mitc4_assumed_shear_off",
                   call(v, 2,
                        {name(v, "mitc4"), point(0, 0), int32s({0, 0, 20, 0, 0, 0, 0, 10, -3, 5}),
                         shell, quad, scalar(0), scalar(0), shape, directors})});
  // The argument list ends after the coordinates, so this seed covers a call in which the optional
  // trailing inputs are absent and not merely empty.
  seeds.push_back({"velmat_mitc4_without_directors",
                   call(v, 1,
                        {name(v, "mitc4"), point(0, 1), int32s({0, 0, 20, 0, 0, 0, 0, 0, 0, 5}),
                         shell, quad})});
  seeds.push_back({"velmat_mitcinit", call(v, 1, {name(v, "mitcinit")})});
  seeds.push_back({"velmat_threadcount", call(v, 1, {name(v, "threadcount")})});
  // The same command with and without a value, so that both its reading and its setting form are
  // in the corpus.
  seeds.push_back({"velmat_threadcount_set", call(v, 1, {name(v, "threadcount"), scalar(2)})});
  return seeds;
}

// Node coordinates (r from 1 so that axisymmetric elements stay off the axis), one row per
// node: the unit triangle or square with mid-edge nodes, the q5p centre, or the nine-node square.
std::vector<double> planar_coordinates(int nodes) {
  // Handles 3, 4, 5, 6, 8 and 9 nodes. Any other count falls into the last branch and yields only
  // the four corners, which doubles() would then pad with zeros and so mix up the two columns; an
  // element with a new node count needs a branch here.
  std::vector<std::vector<double>> p;
  if (nodes == 3 || nodes == 6) {
    p = {{1, 0}, {2, 0}, {1, 1}};
    if (nodes == 6) p.insert(p.end(), {{1.5, 0}, {1.5, 0.5}, {1, 0.5}});
  } else if (nodes == 9) {
    // Corners first, then mid-edge nodes, then the centre. The square is centred on (2, 0) with
    // half-width 1, so r runs from 1 to 3 and never reaches 0.
    p = {{1, -1}, {3, -1}, {3, 1}, {1, 1}, {2, -1}, {3, 0}, {2, 1}, {1, 0}, {2, 0}};
  } else {
    p = {{1, 0}, {2, 0}, {2, 1}, {1, 1}};
    if (nodes == 5) p.push_back({1.5, 0.5});
    if (nodes == 8) p.insert(p.end(), {{1.5, 0}, {2, 0.5}, {1.5, 1}, {1, 0.5}});
  }
  // All first coordinates, then all second ones, as doubles(nodes, 2, ...) needs.
  std::vector<double> columns;
  for (int d = 0; d < 2; ++d)
    for (const auto& q : p) columns.push_back(q[d]);
  return columns;
}

// Every route of the table that points at a plane, axisymmetric or Fourier element: each call
// kind, with the load data and load flags the route reads.
std::vector<std::pair<std::string, Bytes>> planar_seeds() {
  namespace ve = velmat::elements;
  std::vector<std::pair<std::string, Bytes>> seeds;
  for (std::size_t k = 0; k < ve::element_count; ++k) {
    const ve::ElementRow& row = ve::element_table[k];
    // One table row can have both a plane and an axisymmetric route, and each gets its own set of
    // calls. The problem number, 1 or 3, is also what goes into index 6 of `integ`, so the seed
    // reaches the route it was built for.
    for (int problem : {1, 3}) {
      const ve::Route& route = problem == 3 ? row.axisymmetric : row.plane;
      // Drops routes that belong to other families. It must stay ahead of the cast, since only the
      // planar and Fourier families point at a PlanarVariant.
      if (route.family != &ve::planar_family && route.family != &ve::fourier_family) continue;
      const auto& v = *static_cast<const velmat::planar::PlanarVariant*>(route.element);
      const velmat::planar::PlanarElement& e = *v.element;
      const int n = e.dofs(), packed = n * (n + 1) / 2;
      const Bytes coords = doubles(e.nodes, 2, planar_coordinates(e.nodes));
      // Law 1 (isotropic), or the given constants: six in the plane, five in axisymmetry (q5p
      // refuses them; q9a reads the harmonic 2 there).
      const Bytes integ_iso = int32s({0, 0, n, 0, 0, 0, problem, 1});
      const Bytes integ_given = int32s({0, 0, n, 0, 0, 0, problem, problem == 3 ? 3 : 0});
      // Both lists have 11 entries and share the last three. Indexes 2 to 7 hold the law's
      // constants: two values and four zeros for the isotropic law, six values for the given one.
      // A list that is too short for its law would shift nothing but leave the tail missing.
      const Bytes props = column({2700, 2, 7e10, 0.3, 0, 0, 0, 0, 1e-5, 0, 2e-5});
      const Bytes props_given = column({2700, 2, 9, 2, 8, 1, 0.5, 3, 1e-5, 0, 2e-5});
      // Two flags per edge, alternating 0 and 1, so one call covers both the set and the unset
      // state.
      auto point = [&](int first, int second, int kind) {
        std::vector<std::int32_t> p = {first, second, 0, 0, kind, 0, 0, 0};
        for (int f = 0; f < 2 * e.edges; ++f) p.push_back(f % 2);
        return int32s(p);
      };
      const Bytes label = name(in::velmat, row.name);
      // The route is part of the name because names become file names: without the suffix, the
      // second route of a row would overwrite the seeds of the first.
      const std::string base =
          std::string("velmat_") + row.name + (problem == 3 ? "_axisymmetric" : "_plane");
      seeds.push_back(
          {base + "_both", call(in::velmat, 2, {label, point(0, 0, 0), integ_iso, props, coords})});
      seeds.push_back(
          {base + "_stiffness_given",
           call(in::velmat, 1, {label, point(0, 0, 1), integ_given, props_given, coords})});
      seeds.push_back(
          {base + "_mass", call(in::velmat, 1, {label, point(0, 0, 2), integ_iso, props, coords})});
      seeds.push_back(
          {base + "_scaled",
           call(in::velmat, 1, {label, point(packed, 0, 4), integ_iso, props, coords})});
      // A family may have no load routine, in which case the pointer is null and no load seed is
      // written. The stress routine below is treated alike.
      if (route.family->load) {
        // The length of the load data is asked from the library and not computed here, so the seed
        // keeps the right size for each element and formulation.
        const std::int64_t extent = velmat::planar::load_data_extent(e, *v.formulation, nullptr);
        std::vector<double> data(extent, 1.0), forces(n, 2.0);
        seeds.push_back({base + "_load", call(in::velmat, 1,
                                              {label, point(0, 0, 100), integ_iso, props, coords,
                                               column(data), column(forces)})});
      }
      if (route.family->stress) {
        // Input 6 has three values plus one per node, 7 for a 4-node element, and input 7 has one
        // displacement per unknown. The first entry of `point` is the number of strain components
        // of the formulation.
        std::vector<double> thermal(3 + e.nodes, 1e-5), displacements(n, 1e-3);
        seeds.push_back(
            {base + "_stresses",
             call(in::velmat, 1,
                  {label, point(velmat::planar::strain_count(v.formulation->scheme), 0, 200),
                   integ_iso, props, coords, column(thermal), column(displacements)})});
      }
    }
  }
  return seeds;
}

std::vector<std::pair<std::string, Bytes>> command_seeds() {
  const int v = in::velmat, t = in::trivex, s = in::stepra;
  // Each entry is a file name and its input; refused calls are included on purpose. In the packed
  // assembly, the map {1, 2, 2, 3} picks values 1, 2, 2, 3 out of {1, 2, 3}, so the element is [1
  // 2; 2 3]. In the missing-entry seeds, the pattern has only its diagonal while the element
  // touches unknowns 0 and 2, so entries (2, 0) and (0, 2) have no slot.
  std::vector<std::pair<std::string, Bytes>> seeds = {
      {"velmat_version", call(v, 1, {})},
      {"velmat_cvs", call(v, 1, {name(v, "cvs")})},
      {"velmat_unknown_command", call(v, 1, {text("matrixintegral")})},
      // The name tag itself, at index 0 (the first name of each list stays where it is), so
      // that the seeds reach its decoding too.
      {"velmat_first_name_by_index", call(v, 1, {Bytes{in::name, 0}})},
      {"trivex_first_name_by_index", call(t, 1, {Bytes{in::name, 0}})},
      {"stepra_first_name_by_index", call(s, 1, {Bytes{in::name, 0}})},
      // 2-by-2 packed element into a 3-by-3 matrix, through the 1-based map.
      {"velmat_asmsparse_packed",
       call(v, 1,
            {name(v, "asmsparse"), full_pattern(3), int32s({2, 1, 0, 0, 2}), column({1, 2, 3}),
             int32s({1, 2, 2, 3})})},
      {"velmat_asmsparse_lower",
       call(v, 1,
            {name(v, "asmsparse"), sparse(3, 3, {{0, 1, 2}, {1, 2}, {2}}),
             int32s({3, 0, 1, 0, 1, 2}), column({1, 2, 3, 2, 4, 5, 3, 5, 6}),
             int32s({1, 2, 3, 4, 5, 6, 7, 8, 9})})},
      {"velmat_asmsparse_sparse_element",
       call(v, 1,
            {name(v, "asmsparse"), full_pattern(4), int32s({2, 0, 0, 3, -1}), full_pattern(2)})},
      // Missing entries: refused, returned by a mode-1 registry, recorded by a mode-2 registry
      // that grows from a capacity of 1.
      {"velmat_asmsparse_missing",
       call(v, 1,
            {name(v, "asmsparse"), sparse(3, 3, {{0}, {1}, {2}}, 2), int32s({2, 0, 0, 0, 2}),
             column({1, 2, 2, 3}), int32s({1, 2, 3, 4})})},
      {"velmat_asmsparse_missing_mode1",
       call(v, 1,
            {name(v, "asmsparse"), sparse(3, 3, {{0}, {1}, {2}}), int32s({2, 0, 0, 0, 2}),
             column({1, 2, 2, 3}), int32s({1, 2, 3, 4})},
            in::registry_byte(1, 0))},
      {"velmat_asmsparse_sparse_missing_mode2",
       call(v, 1,
            {name(v, "asmsparse"), sparse(3, 3, {{0}, {1}, {2}}), int32s({3, 0, 0, 0, 1, 2}),
             full_pattern(3)},
            in::registry_byte(2, 1))},
      {"velmat_initmissing", call(v, 0, {name(v, "initmissing"), scalar(2), scalar(4)})},
      {"velmat_getmissing", call(v, 1, {name(v, "getmissing")})},
      {"velmat_fillvalue_sparse", call(v, 0, {name(v, "fillvalue"), full_pattern(3), scalar(0)})},
      {"velmat_fillvalue_full", call(v, 0, {name(v, "fillvalue"), doubles(2, 3, {}), scalar(5)})},
      {"velmat_asm_full", call(v, 0,
                               {name(v, "asm_full"), column({0, 0, 0, 0}), int32s({0, 3, -1, 3}),
                                column({1, 2, 3, 4})})},
      {"velmat_insertval", call(v, 0,
                                {name(v, "insertval"), column({0, 0, 0, 0, 0}), scalar(1),
                                 column({1, 2, 3}), scalar(0), scalar(3)})},
      {"velmat_insertval_shared", call(v, 0,
                                       {name(v, "insertval"), column({1, 2, 3, 4, 5}), scalar(1),
                                        same(1), scalar(0), scalar(3)})},
      {"velmat_meshGraph",
       call(v, 1,
            {name(v, "meshGraph"), scalar(5), scalar(2), scalar(4), int32s({0, 2}), int32s({2, 1}),
             int32s({4, 3}), int32s({0, 1, 2, 3, 1, 2, 4, -1, 2, 3, 4, -1})})},
      {"velmat_dofGraph",
       call(v, 1,
            {name(v, "dofGraph"), sparse(4, 4, {{0, 1}, {0, 1, 2}, {1, 2, 3}, {2, 3}}), scalar(8),
             int32s({2, 2, 2, 2}), int32s({0, 2, 4, 6}), int32s({0, 1, 2, 3, 4, 5, 6, 7})})},
      {"velmat_dofGraph_repeated_dof",
       call(v, 1,
            {name(v, "dofGraph"), full_pattern(2), scalar(3), int32s({2, 2}), int32s({0, 2}),
             int32s({0, 1, 1, 2})})},

      {"velmat_princstress",
       call(v, 1, {name(v, "princstress"), doubles(3, 3, {2, 1, 0, 1, 2, 0, 0, 0, 5})})},
      {"velmat_xkx_trans", call(v, 1,
                                {name(v, "xkx_trans"), doubles(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}),
                                 doubles(6, 6, {1, 2}), doubles(3, 1, {0, 1, 0}), scalar(1)})},

      {"trivex_version", call(t, 1, {})},
      {"trivex_ismex", call(t, 1, {name(t, "ismex")})},
      {"trivex_cvs", call(t, 1, {name(t, "cvs")})},
      {"trivex_subscvs", call(t, 1, {name(t, "subscvs")})},
      {"trivex_epsl_read", call(t, 1, {name(t, "epsl")})},
      {"trivex_epsl_store", call(t, 0, {name(t, "epsl"), scalar(1e-9)})},
      {"trivex_diag_store", call(t, 0, {name(t, "diag"), scalar(2)})},
      {"trivex_unknown", call(t, 1, {text("CVS")})},
      {"trivex_insertinkie_full",
       call(t, 0,
            {name(t, "insertinkie"), doubles(2, 2, {1, 2, 3, 4}), int32s({0, 1}), doubles(4, 2, {}),
             int32s({0}), scalar(3)})},
      {"trivex_insertinkie_sparse_grows",
       call(t, 0,
            {name(t, "insertinkie"), full_pattern(2), int32s({1, -1}), doubles(1, 2, {1, 1}),
             int32s({1}), scalar(2)})},
      {"trivex_mind_vectors",
       call(t, 1, {name(t, "mind"), column({4, 1, 4}), column({1, 2, 3}), scalar(2)})},
      {"trivex_mind_buffer",
       call(t, 1, {name(t, "mind"), doubles(3, 2, {4, 1, 4, 1, 2, 3}), int32s({3}), scalar(2)})},
      {"trivex_mind_count_and_ranges", call(t, 1,
                                            {name(t, "mind"), column({4, 1, 4}), column({1, 2, 3}),
                                             column({2, 3}), doubles(2, 3, {1, 3, 2, 3, 1, 0})})},
      {"trivex_mind_same_list", call(t, 1, {name(t, "mind"), column({1, 2}), same(1), scalar(2)})},
      {"trivex_mind_file",
       call(t, 1, {name(t, "mind"), text("/nonexistent/list"), scalar(0), scalar(2)})},
      {"trivex_mindsym",
       call(t, 1, {name(t, "mindsym"), column({1, 3, 4}), column({1, 2, 3}), scalar(2)})},
      {"trivex_xkx_offset", call(t, 1,
                                 {name(t, "xkx"), doubles(3, 3, {0, 1, 0, -1, 0, 0, 0, 0, 1}),
                                  doubles(6, 6, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}),
                                  doubles(3, 1, {1, 0, 0}), scalar(0)})},
      {"trivex_xkx_complex",
       call(t, 1,
            {name(t, "xkx"), doubles(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}),
             complex_doubles(3, 4, std::vector<double>(12, 1), std::vector<double>(12, 2))})},
      {"trivex_basis_vectors",
       call(t, 1, {name(t, "basis"), column({2, 0, 0}), column({1, 1, 0})})},
      {"trivex_basis_quadrilateral",
       call(t, 3, {name(t, "basis"), doubles(3, 4, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0})})},
      {"trivex_basiselt",
       call(t, 1,
            {name(t, "basiselt"), doubles(3, 4, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0}),
             int32_matrix(3, 2, {1, 2, 3, 1, 3, 4})})},
      {"trivex_profile",
       call(t, 1, {name(t, "profile"), sparse(3, 3, {{0, 1}, {0, 1, 2}, {1, 2}})})},
      {"trivex_spind_renumber", call(t, 1, {name(t, "spind"), full_pattern(3), column({3, 1, 2})})},
      {"trivex_spind_extract", call(t, 1, {name(t, "spind"), full_pattern(3), column({2})})},
      {"trivex_sp2st", call(t, 1, {name(t, "sp2st"), sparse(2, 2, {{0}, {1}}, 5)})},
      {"trivex_addcol", call(t, 1, {name(t, "addcol"), full_pattern(2), scalar(2)})},
      {"trivex_setinput_add",
       call(t, 0,
            {name(t, "setinput"), doubles(3, 3, {}), doubles(2, 2, {1, 2, 3, 4}), int32s({1, 3}),
             int32_matrix(1, 2, {2, 3}), text("+")})},
      {"trivex_setinput_cell",
       call(t, 0, {name(t, "setinput"), cell(1, 2, {scalar(1), scalar(2)}), scalar(5), scalar(2)})},

      {"stepra_version", call(s, 1, {})},
      {"stepra_cvs", call(s, 1, {name(s, "cvs")})},
      {"stepra_lininterp",
       call(s, 1,
            {name(s, "lininterp"), doubles(3, 3, {0, 1, 2, 10, 20, 30, 5, 6, 7}),
             column({-0.5, 0.5, 1.5, 2.5}), column({1, 0, 0})})},
      {"stepra_lininterp_index", call(s, 1,
                                      {name(s, "lininterp"), column({0, 1, 2, 4}),
                                       doubles(1, 3, {3, 0.2, 1.7}), column({0, 0, 0})})},
      {"stepra_storelaststep", call(s, 0,
                                    {name(s, "storelaststep"), doubles(3, 3, {}), column({1, 2, 3}),
                                     column({4, 5, 6}), column({7, 8, 9})})},
      {"stepra_newmarkinterp",
       call(s, 0,
            {name(s, "newmarkinterp"),
             structure({{"cur", doubles(1, 2, {0, 0})},
                        {"data", column({0.1, 0.2, 0.5, 2})},
                        {"OutInd", int32s({1, 3})},
                        {"def", doubles(2, 4, {})}}),
             scalar(0.25), doubles(0, 0, {}), doubles(3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}),
             column({1, 1, 1}), scalar(0), scalar(1)})},
      {"stepra_unknown", call(s, 1, {text("interp")})},
  };
  return seeds;
}

// ---- integration engine

namespace it = integration_tables;

using Fields = std::vector<std::pair<const char*, Bytes>>;

// Shape tables and work arrays of an element for `blocks` NDN blocks.
Fields shape_fields(const it::Tables& t, int blocks) {
  // Each table has one row per integration point and one column per node. jdet and NDN start as
  // zeros. NDN has one column per block and point: 4 blocks at 8 points give 32 columns. `blocks`
  // is 4 with the volume tables and 3 with the quadrilateral ones.
  const int P = t.points, n = t.nodes;
  return {{"N", doubles(P, n, t.N)},     {"Nr", doubles(P, n, t.Nr)}, {"Ns", doubles(P, n, t.Ns)},
          {"Nt", doubles(P, n, t.Nt)},   {"w", doubles(P, 4, t.w)},   {"jdet", filled(P, 1)},
          {"NDN", filled(n, blocks * P)}};
}

// A rule has eight columns and its row count is derived from the length, so the list must be a
// multiple of 8 long and in column order. A remainder would be written after the matrix and read
// as the next argument.
Bytes rule(const std::vector<std::int32_t>& rows) {
  return int32_matrix(static_cast<int>(rows.size() / 8), 8, rows);
}

// tetra4 elasticity with its stiffness and mass rules and VectMap, plus `extra` fields.
Bytes tetra4_eltconst(const Fields& extra) {
  // Starts from seven shape fields and adds two, which leaves room for six extra fields before the
  // limit of 15.
  const it::Tables t = it::tetra4_tables();
  Fields f = shape_fields(t, 4);
  f.push_back({"MatrixIntegrationRule",
               cell(1, 2, {rule(it::elasticity_rule(4, 4)), rule(it::mass_rule(4, 4))})});
  f.push_back({"VectMap", int32s(it::vect_map(4))});
  // An extra field can only add to the structure. One that repeats a name already present is
  // dropped by the decoder, so it does not replace the earlier value.
  for (const auto& e : extra) f.push_back(e);
  return structure(f);
}

// Node matrix of the tetra4 reference corners (7 columns: x, y, z in the last three).
Bytes tetra4_nodes() {
  // In column order: node numbers 1 to 4, three columns of zeros, then x = {0, 1, 0, 0}, y = {0,
  // 0, 1, 0} and z = {0, 0, 0, 1}.
  return doubles(
      4, 7, {1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
}

std::vector<std::pair<std::string, Bytes>> integration_seeds() {
  const int v = in::velmat;
  const Bytes command = name(v, "matrixintegrat");
  const Bytes node_pos = int32s({1, 2, 3, 4});
  const Bytes props = column(it::elastic_props(200, 0.3, 7.8));
  // Twelve unknowns, three for each of the four nodes. The unknown table, the map and the assembly
  // target below are all sized for this number.
  const Bytes integ = int32s({0, 0, 12});
  auto point = [](int kind) { return int32s({0, 0, 0, 3, kind, 0, 0}); };
  // The form that returns one element's matrices: a scalar 1 stands where the assembly form has
  // its table of unknowns, the map is empty, and the list ends at the constants structure.
  auto single = [&](int nlhs, int kind, const Fields& extra) {
    return call(v, nlhs,
                {command, scalar(1), node_pos, tetra4_nodes(), point(kind), integ, props,
                 filled(0, 0), int32s({}), filled(0, 0), tetra4_eltconst(extra)});
  };
  // `ind` has 14 entries because the condensed call sets Ncondense to 2: 12 element unknowns plus
  // 2 condensed ones, matching its 14-by-14 CondenseMat.
  std::vector<std::int32_t> dofs(12), ind(14);
  for (int k = 0; k < 12; ++k) dofs[k] = k;
  for (int k = 0; k < 14; ++k) ind[k] = k;
  const Bytes dof_table = int32s(dofs);
  const Bytes map = int32_matrix(12, 12, it::field_major_map(4));
  // The form that assembles into `target`, using all 14 argument places. The target is either a
  // sparse pattern or, for the energy seed, a structure; the second entry of the descriptor is 0
  // with the first and -1 with the second, so the two have to be chosen together.
  auto assembly = [&](const Bytes& target, const Bytes& descriptor, const Bytes& u,
                      const Fields& extra) {
    return call(v, 1,
                {command, dof_table, node_pos, tetra4_nodes(), point(1), integ, props, filled(0, 0),
                 map, filled(4, 1, 1), tetra4_eltconst(extra), u, target, descriptor});
  };
  const it::Tables quad = it::quad4_tables();
  const Bytes square = doubles(4, 3, {0, 2, 2, 0, 0, 0, 2, 2, 0, 0, 0, 0});
  // The surface call needs the work arrays bas and J on top of the shape fields. They are added to
  // this copy only, as the plane and line calls build their structures without them.
  Fields surface = shape_fields(quad, 3);
  surface.push_back({"bas", filled(9, 4)});
  surface.push_back({"J", filled(4, 4)});
  const Bytes b = name(v, "buildndn");
  return {
      {"velmat_buildndn_volume",
       call(v, 0,
            {b, int32s({3}), structure(shape_fields(it::hexa8_tables(), 4)),
             doubles(8, 3,
                     {0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1})})},
      {"velmat_buildndn_plane",
       call(v, 0, {b, scalar(2), structure(shape_fields(quad, 3)), square})},
      {"velmat_buildndn_surface", call(v, 0, {b, scalar(23), structure(surface), square})},
      {"velmat_buildndn_line",
       call(v, 0, {b, scalar(13), structure(shape_fields(quad, 3)), square})},
      {"velmat_matrixintegration_single", single(1, 1, {})},
      {"velmat_matrixintegration_both", single(2, 0, {})},
      {"velmat_matrixintegration_condensed", single(1, 1,
                                                    {{"Ncondense", scalar(2)},
                                                     {"CondenseMat", filled(14, 14)},
                                                     {"CondenseInd", int32s(ind)}})},
      {"velmat_matrixintegration_law", single(1, 4, {{"material", text("Elastic3DNL")}})},
      {"velmat_matrixintegration_assembly",
       assembly(full_pattern(12), int32s({12, 0, 0}), filled(12, 2),
                {{"RhsDefinition", int32_matrix(1, 9, {101, 0, 1, 0, 0, 0, -1, 0, 4})}})},
      {"velmat_matrixintegration_energy",
       assembly(structure({{"cEGI", int32s({1})}, {"Ener", filled(1, 1)}}), int32s({12, -1, 0}),
                filled(12, 1, 1), {})},
      {"velmat_condense",
       call(v, 2,
            {name(v, "condense"), scalar(2), doubles(3, 3, {4, 1, 0, 1, 3, 1, 0, 1, 2}),
             doubles(3, 3, {2, 0, 1, 0, 2, 0, 1, 0, 2})})},
  };
}

// ---- material laws and direct integration commands

// ConstitTopology of the isotropic D from props = [rho; lambda+2mu; lambda; mu] (1-based).
Bytes isotropic_topology() {
  // Entries are 1-based positions in props, and 0 marks a term that is absent. In column order,
  // T[0] is 2 (lambda + 2 mu), T[6] is 3 (lambda) and T[21], the fourth diagonal entry, is 4 (mu).
  std::vector<std::int32_t> T(36, 0);
  for (int a = 0; a < 3; ++a)
    for (int b = 0; b < 3; ++b) T[a + 6 * b] = a == b ? 2 : 3;
  for (int a = 3; a < 6; ++a) T[a + 6 * a] = 4;
  return cell(1, 1, {int32_matrix(6, 6, T)});
}

// Node matrix of four nodes (7 columns, x, y, z in the last three) at the given coordinates,
// x of every node, then y, then z.
Bytes four_nodes(const std::vector<double>& xyz) {
  std::vector<double> node = {1, 2, 3, 4};
  // Pads the node numbers with three columns of zeros, so that the coordinates start in the fifth
  // column. `xyz` must hold 12 values to complete the 4-by-7 matrix.
  node.resize(16, 0.0);
  node.insert(node.end(), xyz.begin(), xyz.end());
  return doubles(4, 7, node);
}

std::vector<std::pair<std::string, Bytes>> law_seeds() {
  const int v = in::velmat;
  const Bytes command = name(v, "matrixintegrat");
  const Bytes node_pos = int32s({1, 2, 3, 4});
  const Bytes tetra = four_nodes({0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1});
  // These four points do not lie in one plane, so the surface laws run with a normal that varies
  // over the element.
  const Bytes warped = four_nodes({0, 2.1, 1.8, -0.2, 0, 0.2, 1.9, 1.4, 0.1, -0.3, 0.4, 0.2});
  const Bytes elastic = column(it::elastic_props(200, 0.3, 7.8));
  auto point = [](int mode, int kind) { return int32s({0, 0, 0, mode, kind, 0, 0}); };
  auto dofs = [](int n) {
    std::vector<std::int32_t> d(n);
    for (int k = 0; k < n; ++k) d[k] = k;
    return int32s(d);
  };
  // A field-major element matrix of F fields over 4 nodes, assembled node-major.
  auto field_major_map = [](int F) {
    // Entry (j, i) gives the 1-based place in the field-major matrix of the node-major pair j, i.
    // With F = 3, j = 4 is field 4 % 3 = 1 of node 4 / 3 = 1, field-major index 1 * 4 + 1 = 5, so
    // map[4] is 6; i = 1 with j = 0 gives 12 * 4 + 1 = 49. The 4 is the node count, so the formula
    // holds for four-node elements only.
    const int n = 4 * F;
    std::vector<std::int32_t> map(n * n);
    for (int i = 0; i < n; ++i)
      for (int j = 0; j < n; ++j)
        map[j + n * i] = (j % F) * 4 + j / F + n * ((i % F) * 4 + i / F) + 1;
    return int32_matrix(n, n, map);
  };
  auto single = [&](const Bytes& nodes, const Bytes& pt, int ndof, const Bytes& props,
                    const Bytes& eltconst) {
    return call(v, 1,
                {command, scalar(1), node_pos, nodes, pt, int32s({0, 0, ndof}), props, filled(0, 0),
                 int32s({}), filled(0, 0), eltconst});
  };
  // Every size follows from `fields`: n = 4 * fields unknowns, the map, the target pattern and the
  // descriptor. The caller must pass a `u` with n rows, 12 for three fields and 16 for four.
  auto assembly = [&](const Bytes& nodes, const Bytes& pt, int fields, const Bytes& props,
                      const Bytes& initial, const Bytes& eltconst, const Bytes& u) {
    const int n = 4 * fields;
    return call(v, 1,
                {command, dofs(n), node_pos, nodes, pt, int32s({0, 0, n}), props, initial,
                 field_major_map(fields), filled(0, 0), eltconst, u, full_pattern(n),
                 int32s({n, 0, 0})});
  };
  // The material text selects the law and ConstitTopology accompanies it; the hyperelastic
  // structure carries just a single zero there.
  const Fields elastic3d = {{"material", text("Elastic3DNL")},
                            {"ConstitTopology", isotropic_topology()}};
  const Fields hyperelastic = {{"material", text("hyperelastic")},
                               {"ConstitTopology", cell(1, 1, {int32s({0})})}};
  const Bytes mooney = column({1, 0, 0.9, 0.35, 4});
  // Two columns of 12 values. The first cycles through -0.02, -0.01, 0, 0.01, 0.02, giving a small
  // uneven displacement, and the second stays zero.
  std::vector<double> u(24);
  for (int k = 0; k < 12; ++k) u[k] = 0.01 * (k % 5) - 0.02;
  const Bytes displaced = doubles(12, 2, u);
  const it::Tables quad = it::quad4_tables();
  Fields surface = shape_fields(quad, 3);
  surface.push_back({"material", text("fs_matrix")});
  // Copied before bas is added, so only the coupling seed has that field and the follower-pressure
  // seed runs without it.
  Fields coupling = surface;
  coupling.push_back({"bas", filled(9, 4)});
  std::vector<double> up(32, 0.0);
  // Four unknowns per node in node-major order, the fourth being the pressure: indexes 3, 7, 11
  // and 15 become 1, 2, 3 and 4. The displacements and the whole second column stay zero.
  for (int n = 0; n < 4; ++n) up[4 * n + 3] = 1 + n;
  return {
      {"velmat_law_elastic3dnl_single",
       single(tetra, point(3, 4), 12, elastic, tetra4_eltconst(elastic3d))},
      {"velmat_law_elastic3dnl_initial", assembly(tetra, point(3, 4), 3, elastic, filled(24, 1, 24),
                                                  tetra4_eltconst(elastic3d), displaced)},
      {"velmat_law_hyperelastic_single",
       single(tetra, point(3, 4), 12, column({1, 1, 0.9, 0.35, 4}), tetra4_eltconst(hyperelastic))},
      {"velmat_law_hyperelastic_assembly", assembly(tetra, point(3, 4), 3, mooney, filled(0, 0),
                                                    tetra4_eltconst(hyperelastic), displaced)},
      {"velmat_law_fs_follower_pressure", assembly(warped, point(23, 5), 4, scalar(0), filled(0, 0),
                                                   structure(surface), doubles(16, 2, up))},
      {"velmat_law_fs_coupling", single(warped, point(23, 1), 16, scalar(0), structure(coupling))},
      {"velmat_law_unknown",
       single(tetra, point(3, 4), 12, elastic, tetra4_eltconst({{"material", text("Plastic3D")}}))},
  };
}

std::vector<std::pair<std::string, Bytes>> direct_command_seeds() {
  const int v = in::velmat;
  const it::Tables hexa = it::hexa8_tables();
  const Bytes cube =
      doubles(8, 3, {0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 1, 1, 0, 0, 1, 1, 0, 0, 0, 0, 1, 1, 1, 1});
  // Listed by column, so the two rows are (0, 8, 0, 0, 6) and (5, 16, 1, 2, 6).
  const Bytes terms = int32_matrix(2, 5, {0, 5, 8, 16, 0, 1, 0, 2, 6, 6});
  // Sized as 8 nodes by 4 blocks at 8 points. The values cycle from -0.3 to 0.3 in steps of 0.1,
  // since Mecha3DInteg is called directly here and no earlier call fills the array.
  std::vector<double> ndn(8 * 32);
  for (int k = 0; k < 8 * 32; ++k) ndn[k] = 0.1 * (k % 7) - 0.3;
  // A diagonal 6-by-6 matrix with 3 in its first three places and 1 in the last three.
  std::vector<double> D(36, 0.0);
  for (int a = 0; a < 6; ++a) D[a + 6 * a] = a < 3 ? 3 : 1;
  // The matrices to be updated are written with filled(), so the 24-by-24 one (8 nodes with 3
  // unknowns each) costs six bytes. The second outer-product seed passes two pairs of vectors and
  // a 2-by-2 coefficient matrix where the first passes one pair and a scalar.
  return {
      {"velmat_StressObserve",
       call(v, 1,
            {name(v, "StressObserve"), structure(shape_fields(hexa, 4)), terms, column({2, 1, -1}),
             cube, int32s({0, 0, 0, 3, 1, 0, 1})})},
      {"velmat_outer_product",
       call(v, 0,
            {name(v, "k<-k+a*x*y"), filled(5, 4), column({1, 2, 3, 4, 5, 6}), column({2, -1, 0.5}),
             scalar(3), int32s({6, 1, 0, 5, 2, 3, 2, 1})})},
      {"velmat_outer_products",
       call(v, 0,
            {name(v, "k<-k+a*x*y"), filled(2, 2), column({1, 2, 10, 20}), column({1, 0, 0, 1}),
             doubles(2, 2, {1, 0, 0, 3}), int32s({0, 0, 0, 2, 2, 2, 1, 1})})},
      {"velmat_Mecha3DInteg",
       call(v, 0,
            {name(v, "Mecha3DInteg"), filled(24, 24), doubles(3, 3, {1, 0, 0, 0, 1, 0, 0, 0, 1}),
             doubles(6, 6, D), doubles(3, 3, {1, 0, 0, 0, 2, 0, 0, 0, 3}), doubles(8, 4, hexa.w),
             filled(8, 1, 1), doubles(8, 32, ndn), int32s({8, 24, 8, 3})})},
  };
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
    return 2;
  }
  const std::string folder = argv[1];
  auto seeds = element_seeds();
  // The returned vector lives until its loop ends, so its elements can be moved out instead of
  // copied.
  for (auto& seed : plate_shell_seeds()) seeds.push_back(std::move(seed));
  for (auto& seed : planar_seeds()) seeds.push_back(std::move(seed));
  for (auto& seed : command_seeds()) seeds.push_back(std::move(seed));
  for (auto& seed : integration_seeds()) seeds.push_back(std::move(seed));
  for (auto& seed : law_seeds()) seeds.push_back(std::move(seed));
  for (auto& seed : direct_command_seeds()) seeds.push_back(std::move(seed));
  // The seed name is the file name, so names must be unique across all the groups; a repeated one
  // would overwrite the earlier file without a message. Files already in the folder under other
  // names are left there.
  for (const auto& seed : seeds) {
    const std::string path = folder + "/" + seed.first;
    // The folder must exist, as fopen does not create it. Binary mode keeps bytes that look like
    // line ends unchanged on Windows.
    std::FILE* f = std::fopen(path.c_str(), "wb");
    // The null test comes first so that fwrite is not reached without a file. A short write counts
    // as a failure too, and the first failure ends the run with the files written so far left in
    // place.
    if (!f || std::fwrite(seed.second.data(), 1, seed.second.size(), f) != seed.second.size()) {
      std::fprintf(stderr, "cannot write %s\n", path.c_str());
      if (f) std::fclose(f);
      return 1;
    }
    std::fclose(f);
  }
  return 0;
}
