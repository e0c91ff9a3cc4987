// The host's entry point of the stepra module.
#include "stepra/gateway.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  stepra::gateway(nlhs, plhs, nrhs, prhs);
}
