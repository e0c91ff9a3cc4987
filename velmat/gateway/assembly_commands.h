// Handlers of the in-place assembly commands and of the missing-entry registry commands.
#pragma once

#include "common/gateway.h"
#include "velmat/assembly/asm_element.h"

namespace velmat {

void asmsparse(const mexkit::Call& call);
void initmissing(const mexkit::Call& call);
void getmissing(const mexkit::Call& call);
void fillvalue(const mexkit::Call& call);
void asm_full(const mexkit::Call& call);
void insertval(const mexkit::Call& call);

// The missing-entry registry as asm_element's sink, for every handler that assembles: armed
// (mode not 0) it records each missing entry and reports its growth; otherwise the value that
// finds no place is printed before the call fails.
MissingSink registry_sink();

} // namespace velmat
