// Law names compared on the 14 characters that the selection buffer keeps.
#include "velmat/integration/laws/law_selection.h"

namespace velmat {
namespace laws {

std::string law_buffer(const std::string& material) {
  return material.substr(0, 14);
}

Law law_named(const std::string& material) {
  const std::string name = law_buffer(material);
  if (name == "Elastic3DNL") return Law::elastic3d_nl;
  if (name == "hyperelastic") return Law::hyperelastic;
  if (name == "fs_matrix") return Law::fs_matrix;
  return Law::unsupported;
}

int law_fields(Law law) {
  return law == Law::fs_matrix ? 4 : 3;
}

} // namespace laws
} // namespace velmat
