// Handlers of velmat's named commands and of the element-matrix call.
#pragma once

#include "common/gateway.h"

#include <cstddef>

namespace velmat {

// The named commands, in the order in which names are compared.
extern const mexkit::Command command_table[];
extern const std::size_t command_count;

// Element-matrix call: `name` is the command buffer (at most 7 characters here).
void element_matrix_call(const mexkit::Call& call, const char* name);

} // namespace velmat
