// velmat's gateway: version and revision replies, named commands, element-matrix calls.
#pragma once

#include "common/host.h"

namespace velmat {
void gateway(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);
}
