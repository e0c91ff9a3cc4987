// The material laws as rows of the engine's law table, each defined in the file of its kernels.
#pragma once

#include "velmat/integration/laws.h"

namespace velmat {
namespace laws {

extern const integration::Law elastic3d_nl_law; // "Elastic3DNL"
extern const integration::Law hyperelastic_law; // "hyperelastic"
extern const integration::Law fs_matrix_law;    // "fs_matrix"

} // namespace laws
} // namespace velmat
