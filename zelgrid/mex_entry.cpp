// The host's entry point of the zelgrid module.
#include "zelgrid/gateway.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  zelgrid::gateway(nlhs, plhs, nrhs, prhs);
}
