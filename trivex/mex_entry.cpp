// The host's entry point of the trivex module.
#include "trivex/gateway.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  trivex::gateway(nlhs, plhs, nrhs, prhs);
}
