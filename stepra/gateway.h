// stepra's gateway.
#pragma once

#include "common/host.h"

namespace stepra {
// Shares mexFunction's signature, so the entry point can forward its arguments unchanged.
void gateway(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);
}
