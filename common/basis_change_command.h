// Argument handling of the basis change commands shared by trivex "xkx" and velmat "xkx_trans":
// X, K, an optional offset list and an optional type, read from inputs 2 to 5.
#pragma once

#include "common/gateway.h"

namespace mexkit {

// Checks X (3-by-3 real double), K (full double, real or complex), the offset list (3 rows,
// one column per six-DOF node the type reaches) and the type, in that order, then places
// c = basis change of K in plhs[0], transforming the imaginary part first when K is complex.
// The caller has checked the input and output counts.
void basis_change_command(const Call& call);

} // namespace mexkit
