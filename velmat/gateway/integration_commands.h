// Handlers of the integration engine's commands: "buildndn" (shape derivatives of one element
// into the caller's EltConst), "matrixintegrat" (element matrices of a group, single or
// assembled in place) and "condense" (static condensation of dense matrices in place).
#pragma once

#include "common/gateway.h"

namespace velmat {
void buildndn(const mexkit::Call& call);
void matrix_integration(const mexkit::Call& call);
void condense(const mexkit::Call& call);
} // namespace velmat
