// Handlers of "meshGraph" and "dofGraph".
#pragma once

#include "common/gateway.h"

namespace velmat {

void mesh_graph(const mexkit::Call& call);
void dof_graph(const mexkit::Call& call);

} // namespace velmat
