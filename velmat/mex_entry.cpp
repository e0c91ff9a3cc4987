// The host's entry point of the velmat module.
#include "velmat/gateway/gateway.h"

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  velmat::gateway(nlhs, plhs, nrhs, prhs);
}
