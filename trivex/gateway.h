// trivex's gateway.
#pragma once

#include "common/host.h"

namespace trivex {
// Runs the command routing through run_guarded, under the name trivex.
void gateway(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);
}
