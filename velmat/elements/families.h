// The element families that the dispatch table refers to, one routine set per family.
#pragma once

#include "velmat/elements/dispatch.h"

namespace velmat {
namespace elements {

// The six 3D solids; rows point at a solid::SolidElement description.
extern const ElementFamily solid_family;

// The plate triangle "dktp" and the shell "mitc4"; their rows carry no description.
extern const ElementFamily dkt_family;
extern const ElementFamily mitc4_family;

// The plane and axisymmetric elements (planar::PlanarElement rows) and the Fourier element.
extern const ElementFamily planar_family;
extern const ElementFamily fourier_family;

} // namespace elements
} // namespace velmat
