// zelgrid's gateway: one input gives the revision string; two or three inputs import a mesh.
#include "zelgrid/gateway.h"

#include "common/error.h"
#include "common/gateway.h"
#include "zelgrid/import_call.h"

namespace zelgrid {
namespace {

void route(const mexkit::Call& call) {
  if (call.nrhs == 1) {
    call.plhs[0] = mxCreateString("$Revision: 1.10 $  $Date: 2005/07/04 08:29:18 $");
    return;
  }
  if (call.nrhs != 2 && call.nrhs != 3) mexkit::fail("There should be at least 2 input arguments.");
  import_call(call);
}

} // namespace

void gateway(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  mexkit::run_guarded("zelgrid", route, nlhs, plhs, nrhs, prhs);
}

} // namespace zelgrid
