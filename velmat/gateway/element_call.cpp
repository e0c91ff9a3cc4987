// Element-matrix call path: hands the caller's arrays to the element routines.
#include "velmat/gateway/commands.h"

#include "common/error.h"

namespace velmat {

void element_matrix_call(const mexkit::Call&, const char* name) {
  mexkit::fail("element routines are not available in this build (element name \"%s\")", name);
}

} // namespace velmat
