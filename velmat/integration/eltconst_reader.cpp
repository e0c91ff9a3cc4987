// EltConst reader: each field checked for presence and class, then viewed in place.
#include "velmat/integration/eltconst_reader.h"

#include "common/convert.h"
#include "common/error.h"
#include "common/gateway.h"

#include <cstring>

namespace velmat {
namespace integration {
namespace {

const mxArray* field(const mxArray* s, const char* name) {
  return mexkit::find_field(s, name);
}

// An absent optional field comes back as a default Matrix, whose present() is false. The
// dimensions are taken over unchecked.
Matrix field_matrix(const mxArray* s, const char* name, bool required) {
  const mxArray* f = field(s, name);
  if (!f) {
    if (required) mexkit::fail("EltConst.%s is required and absent", name);
    return {};
  }
  if (!mxIsDouble(f) || mxIsSparse(f))
    mexkit::fail("EltConst.%s must be a full double array; it is %s%s", name,
                 mxIsSparse(f) ? "sparse " : "", mxGetClassName(f));
  // mxGetN multiplies all dimensions after the first, so a 2-by-3-by-4 array is viewed as 2-by-12.
  Matrix m{mxGetPr(f), static_cast<std::int64_t>(mxGetM(f)), static_cast<std::int64_t>(mxGetN(f))};
  // An empty double array may have no data; it is present all the same.
  static double none = 0;
  // Matrix::present() tests the pointer alone, so an empty field needs a non-null one. The
  // placeholder is shared by all empty fields; size() stays 0, and nothing may be read or written
  // through it.
  if (!m.data) m.data = &none;
  return m;
}

// A work field the engine writes: a complex one would reach the engine as a converted copy
// and the results would never reach the caller.
Matrix written_matrix(const mxArray* s, const char* name, bool required) {
  const mxArray* f = field(s, name);
  if (f && mxIsComplex(f))
    mexkit::fail("EltConst.%s is complex; it receives results in place and must be real", name);
  // An absent field passes the complex check and is accepted or refused here, according to
  // `required`.
  return field_matrix(s, name, required);
}

// The view aliases the host array, so a write through it lands in the array passed in. `present`
// is set explicitly because, unlike in Matrix, the data pointer does not decide presence.
IntMatrix int32_view(const mxArray* f, const char* what) {
  if (!mxIsInt32(f) || mxIsSparse(f))
    mexkit::fail("%s must be int32; it is %s", what, mxGetClassName(f));
  return {static_cast<std::int32_t*>(mxGetData(f)), static_cast<std::int64_t>(mxGetM(f)),
          static_cast<std::int64_t>(mxGetN(f)), true};
}

IntMatrix field_int32(const mxArray* s, const char* name) {
  const mxArray* f = field(s, name);
  if (!f) return {};
  const std::string what = std::string("EltConst.") + name;
  return int32_view(f, what.c_str());
}

void read_rules(const mxArray* s, EltConst& e) {
  const mxArray* f = field(s, "MatrixIntegrationRule");
  if (!f) return;
  if (!mxIsCell(f))
    mexkit::fail("EltConst.MatrixIntegrationRule must be a cell array of int32 tables");
  const std::int64_t count = static_cast<std::int64_t>(mxGetNumberOfElements(f));
  // A 1-by-0 cell array has a row but no elements, and so counts as having no rules.
  e.has_rules = mxGetM(f) > 0 && count > 0;
  if (!e.has_rules) return;
  e.rules.resize(static_cast<std::size_t>(count));
  for (std::int64_t k = 0; k < count; ++k) {
    const mxArray* cell = mxGetCell(f, static_cast<mwIndex>(k));
    // An empty cell is a rule without terms.
    if (!cell || mxIsEmpty(cell)) {
      // Zero rows of 8 columns keep the cell's place in the list: when cell 2 of 3 is empty, cell
      // 3 still lands in rules[2], the table of call kind 3.
      e.rules[k] = IntMatrix{nullptr, 0, 8, true};
      continue;
    }
    char what[64];
    std::snprintf(what, sizeof what, "EltConst.MatrixIntegrationRule{%lld}",
                  static_cast<long long>(k + 1));
    e.rules[k] = int32_view(cell, what);
  }
}

void read_material(const mxArray* s, EltConst& e) {
  const mxArray* f = field(s, "material");
  if (f) {
    // An empty array reads as the empty name, as an empty text would.
    if (!mxIsChar(f) && !mxIsEmpty(f))
      mexkit::fail("EltConst.material must be the text of a law name; it is %s", mxGetClassName(f));
    e.has_material = true;
    // At most 14 characters are copied; the last byte keeps its initial zero and ends the text, so
    // a 20-character name is cut to its first 14.
    std::strncpy(e.material, mexkit::text_of(f).c_str(), sizeof e.material - 1);
  }
  const mxArray* t = field(s, "ConstitTopology");
  if (!t) return;
  e.has_topology = true;
  const mxArray* first = mxIsCell(t) && mxGetNumberOfElements(t) > 0 ? mxGetCell(t, 0) : nullptr;
  // A first cell of another class is not refused here; the flag records it, and has_topology stays
  // true, so the two cases can be told apart.
  e.topology_is_int32 = first && mxIsInt32(first) && !mxIsSparse(first);
  if (e.topology_is_int32) e.topology = int32_view(first, "ConstitTopology{1}");
}

} // namespace

// Same checks and empty-array placeholder as field_matrix, but for an array passed directly; there
// is no absent case, so `a` must not be null.
Matrix read_matrix(const mxArray* a, const char* what) {
  if (!mxIsDouble(a) || mxIsSparse(a))
    mexkit::fail("%s must be a full double array; it is %s%s", what, mxIsSparse(a) ? "sparse " : "",
                 mxGetClassName(a));
  Matrix m{mxGetPr(a), static_cast<std::int64_t>(mxGetM(a)), static_cast<std::int64_t>(mxGetN(a))};
  static double none = 0;
  if (!m.data) m.data = &none;
  return m;
}

IntMatrix read_int32_matrix(const mxArray* a, const char* what) {
  return int32_view(a, what);
}

// The result borrows the data of `a` and is valid only while that array lives. Classes and
// presence are checked here, but not whether the sizes of the fields agree with each other.
EltConst read_eltconst(const mxArray* a, EltConstUse use) {
  if (!mxIsStruct(a)) throw mexkit::Error("EltConst must be a structure");
  if (mxGetNumberOfElements(a) == 0) throw mexkit::Error("EltConst must not be empty");
  EltConst e;
  e.Nr = field_matrix(a, "Nr", true);
  e.Ns = field_matrix(a, "Ns", false);
  e.Nt = field_matrix(a, "Nt", false);
  e.N = field_matrix(a, "N", true);
  e.w = field_matrix(a, "w", true);
  e.jdet = written_matrix(a, "jdet", true);
  e.NDN = written_matrix(a, "NDN", true);
  e.bas = written_matrix(a, "bas", false);
  e.J = written_matrix(a, "J", false);
  // The remaining fields keep their defaults and are not even checked, so a malformed Ncondense or
  // rule table does not stop a caller that needs only shape derivatives.
  if (use == EltConstUse::shape_derivatives) return e;

  // The presence of Ncondense, not its value, makes the two other fields required: with Ncondense
  // = 0 they must still exist.
  if (const mxArray* nc = field(a, "Ncondense")) {
    e.has_condense = true;
    e.ncondense = mexkit::first_integer(nc, "EltConst.Ncondense");
    e.condense_mat = field_matrix(a, "CondenseMat", true);
    e.condense_ind = field_int32(a, "CondenseInd");
    // field_int32 has no `required` argument and reports absence only through `present`, hence the
    // separate test.
    if (!e.condense_ind.present)
      throw mexkit::Error("EltConst.CondenseInd is required with Ncondense");
  }
  read_rules(a, e);
  read_material(a, e);
  // An empty VectMap stays present with size 0, unlike RhsDefinition below.
  e.vect_map = field_int32(a, "VectMap");
  e.rhs_definition = field_int32(a, "RhsDefinition");
  // An empty array holds no definition: no loads, as without the field.
  if (e.rhs_definition.size() == 0) e.rhs_definition.present = false;
  return e;
}

} // namespace integration
} // namespace velmat
