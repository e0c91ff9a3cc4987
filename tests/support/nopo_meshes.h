// NOPO meshes shared by the reader tests and the fuzz seeds.
#pragma once

#include "support/nopo_writer.h"

namespace nopo {

// A triangle whose nodes are numbered apart from its points, behind user arrays of every type
// (one of a type without data) and a geometry table.
inline Mesh rich_mesh() {
  Mesh m;
  m.counts[ncopnp] = 0;
  m.coords = {0, 0, 1, 0, 0, 1};
  UserArray ints = user_array("INTS", 1, 1, "some ints");
  ints.ints = {7, -8};
  UserArray reals = user_array("REAL", 3, 2, "reals");
  reals.reals = {1.5f, -2.25f};
  UserArray text = user_array("TEXT", 5, 4, "text");
  text.text = "hello";
  UserArray doubles = user_array("DBLE", 7, 5, "");
  doubles.doubles = {0.125};
  UserArray other = user_array("OTHR", 9, 3, "no data");
  other.words = 2;
  m.user_arrays = {ints, reals, text, doubles, other};
  m.geometry = {11, 12};
  Element e;
  e.nodes = {1, 2, 3};
  e.points = {1, 2, 3};
  e.ining = 3;
  e.refs = {4, 5, 6};
  m.elements = {e};
  return m;
}

} // namespace nopo
