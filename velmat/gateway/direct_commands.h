// Handlers of the direct integration commands: "StressObserve" (the observation matrix of one
// element), "k<-k+a*x*y" (outer products added into a matrix in place) and "Mecha3DInteg" (the
// tangent of one integration point added into a matrix in place).
#pragma once

#include "common/gateway.h"

namespace velmat {
void stress_observe(const mexkit::Call& call);
void outer_products(const mexkit::Call& call);
void mecha3d_integ(const mexkit::Call& call);
} // namespace velmat
