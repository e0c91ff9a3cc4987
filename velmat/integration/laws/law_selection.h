// Which constitutive law a `material` name selects.
#pragma once

#include <string>

namespace velmat {
namespace laws {

enum class Law { elastic3d_nl, hyperelastic, fs_matrix, unsupported };

// The name as the law selection reads it: its first 14 characters.
std::string law_buffer(const std::string& material);

// The law named by the first 14 characters of `material`.
Law law_named(const std::string& material);

// DOFs per node of a law's element matrix (3 displacements; fs_matrix adds the pressure).
int law_fields(Law law);

} // namespace laws
} // namespace velmat
