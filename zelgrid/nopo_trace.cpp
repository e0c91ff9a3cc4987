// The trace printouts; counters in them run from 0, as the reading loops do.
#include "zelgrid/nopo_trace.h"

#include "common/host.h"

namespace zelgrid {
namespace {

// Writes the label, the values and a line break on one line. A count of 0 still leaves the label
// and the break, so trace_element tests its counts before calling.
void print_list(const char* label, const std::int32_t* values, std::int64_t count) {
  mexPrintf("%s", label);
  for (std::int64_t k = 0; k < count; ++k) mexPrintf("%d ", values[k]);
  mexPrintf("\n");
}

} // namespace

void trace_identification(const Identification& id) {
  mexPrintf("Offset de depart = %d\n", id.first_word);
  mexPrintf("titre = %s\n", id.titre.c_str());
  mexPrintf("date = %s\n", id.date.c_str());
  mexPrintf("nomcre = %s\n", id.nomcre.c_str());
  mexPrintf("typesd = %s\n", id.typesd.c_str());
}

void trace_state(const HeaderState& state) {
  mexPrintf("niveau = %d\n", state.niveau);
  mexPrintf("etat = %d\n", state.etat);
  mexPrintf("ntacm = %d\n", state.ntacm);
}

void trace_user_array_descriptor(int index, const UserArray& a) {
  mexPrintf("-->Lecture de la description du tableau %d\n", index);
  mexPrintf("---->Nom du tableau : %s\n", a.name.c_str());
  mexPrintf("---->Adresse dans le super tableau : %d\n", a.address);
  mexPrintf("---->Nombre de mots du tableau : %d\n", a.words);
  mexPrintf("---->Type du tableau : %d\n", a.type);
  mexPrintf("---->Commentaire du tableau : %s\n", a.comment.c_str());
}

// The array's type is not consulted: all four containers are walked, and an empty one adds nothing
// to the line.
void trace_user_array_data(int index, const UserArray& a) {
  mexPrintf("-->Les donnees du tableau %d\n", index);
  for (std::int32_t v : a.ints) mexPrintf("%d ", v);
  for (float v : a.reals) mexPrintf("%f ", static_cast<double>(v));
  // Going character by character needs no terminator, and a zero byte does not end the loop early.
  for (char c : a.text) mexPrintf("%c", c);
  for (double v : a.doubles) mexPrintf("%lf ", v);
  mexPrintf("\n");
}

void trace_counts(const Counts& counts) {
  // Names and values are paired by position, so both must keep the same order.
  for (int k = 0; k < Counts::size; ++k) mexPrintf("%s = %d\n", Counts::names[k], counts.value[k]);
}

void trace_points(const float* xyz, std::int32_t np, std::int32_t ndim) {
  mexPrintf("Coordonnees des sommets :\n");
  for (std::int32_t p = 0; p < np; ++p) {
    mexPrintf("sommet %d : ", p);
    // Coordinates lie point by point, ndim apart: with ndim = 3, p = 2 and d = 1 the index is 7.
    // Widening p first keeps the product from overflowing 32 bits on large meshes.
    for (std::int32_t d = 0; d < ndim; ++d)
      mexPrintf("%f ", static_cast<double>(xyz[static_cast<std::int64_t>(p) * ndim + d]));
    mexPrintf("\n");
  }
}

// The index e goes straight into the per-element arrays without a range check, so the caller must
// pass an existing element.
void trace_element(const ElementList& el, std::int64_t e, bool nodes_are_points) {
  mexPrintf("Element %lld :\n", static_cast<long long>(e));
  mexPrintf("   ncge = %d\n", el.ncge[e]);
  mexPrintf("   nmae = %d\n", el.nmae[e]);
  mexPrintf("   ndsde = %d\n", el.ndsde[e]);
  mexPrintf("   nno = %d\n", el.node_count(e));
  if (el.node_count(e) > 0) print_list("      nono = ", el.node_list(e), el.node_count(e));
  // When nodes and points coincide, the point list is left out.
  if (!nodes_are_points) {
    mexPrintf("   npo = %d\n", el.point_count(e));
    if (el.point_count(e) > 0) print_list("      nopo = ", el.point_list(e), el.point_count(e));
  }
  // With nmae = 1 ining is printed but no ref list; the list needs nmae of 2 or more.
  if (el.nmae[e] > 0) mexPrintf("   ining = %d\n", el.ining[e]);
  if (el.nmae[e] > 1) print_list("      ref = ", el.ref_list(e), el.ref_count(e));
}

} // namespace zelgrid
