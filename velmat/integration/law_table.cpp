// The material laws the engine knows, by name. A law is one row here and its kernels in a file
// of its own.
#include "velmat/integration/laws.h"

#include "common/error.h"
#include "common/host.h"
#include "velmat/integration/laws/law_rows.h"

#include <cstring>

namespace velmat {
namespace integration {
namespace {

// Null-terminated.
const Law* const law_table[] = {&laws::elastic3d_nl_law, &laws::hyperelastic_law,
                                &laws::fs_matrix_law, nullptr};

} // namespace

const Law* find_law(const char* material) {
  char name[15] = {0};
  std::strncpy(name, material, sizeof name - 1);
  for (const Law* const* law = law_table; *law; ++law)
    if (std::strcmp((*law)->name, name) == 0) return *law;
  return nullptr;
}

const Law& select_law(const char* material) {
  if (const Law* law = find_law(material)) return *law;
  char name[15] = {0};
  std::strncpy(name, material, sizeof name - 1);
  mexPrintf("'%s' not supported", name);
  throw mexkit::Error(" not supported", mexkit::category::not_implemented);
}

} // namespace integration
} // namespace velmat
