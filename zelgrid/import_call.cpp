// Mesh import call: reads the arguments and returns the model matrices.
#include "zelgrid/import_call.h"

#include "common/error.h"

namespace zelgrid {

void import_call(const mexkit::Call&) {
  mexkit::fail("mesh import is not available in this build");
}

} // namespace zelgrid
