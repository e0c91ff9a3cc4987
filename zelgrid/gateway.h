// zelgrid's gateway.
#pragma once

#include "common/host.h"

namespace zelgrid {
// Passes a host call to the router under mexkit's guard.
void gateway(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);
}
