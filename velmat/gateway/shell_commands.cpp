// "mitcinit": returns the 96 bilinear shape values and derivatives of the mitc4 shell at its
// integration and tying points, as a column.
#include "velmat/gateway/shell_commands.h"

#include "common/convert.h"
#include "velmat/elements/plate_shell/mitc4.h"

namespace velmat {

void mitcinit(const mexkit::Call& call) {
  call.plhs[0] =
      mexkit::create_matrix(plate_shell::mitc4_table_size, 1, plate_shell::mitc4_shape_table());
}

} // namespace velmat
