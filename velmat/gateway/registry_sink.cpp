// The registry sink: recording into the registry and the printouts of the assembly commands.
#include "velmat/gateway/registry_sink.h"

#include "common/host.h"
#include "velmat/assembly/registry.h"

namespace velmat {
namespace {

void record_missing(void*, std::int32_t row, std::int32_t column, double value) {
  if (const std::int64_t grown = registry::record(row, column, value))
    mexPrintf("new alloc: %lld\n", static_cast<long long>(grown));
}

void print_refused(void*, std::int32_t map_entry, std::int32_t row, std::int32_t column,
                   double value) {
  mexPrintf("%i (%i,%i) %f", map_entry, row, column, value);
}

} // namespace

MissingSink registry_sink() {
  if (registry::mode() != 0) return {nullptr, record_missing, nullptr};
  return {nullptr, nullptr, print_refused};
}

} // namespace velmat
