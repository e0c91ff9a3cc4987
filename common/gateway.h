// Shared shape of the module gateways: a call's arguments, a table from command name to
// handler, and the one error boundary through which every failure reaches the host.
#pragma once

#include "common/host.h"

#include <cstddef>
#include <string>

namespace mexkit {

struct Call {
  int nlhs;
  mxArray** plhs;
  int nrhs;
  const mxArray** prhs;
  const char* command; // name used in messages about missing inputs

  // Input at 1-based `position` (position 1 is the command name); a clear error when absent.
  const mxArray* input(int position, const char* what) const;
  bool has(int position) const { return position <= nrhs; }
};

using Handler = void (*)(const Call&);

struct Command {
  const char* name;
  Handler run;
};

// Longest command name a gateway can match: velmat's command buffer keeps the first 14
// characters of the first input, so a longer entry could never equal it.
constexpr std::size_t max_command_name = 14;

constexpr std::size_t name_length(const char* name) {
  std::size_t n = 0;
  while (name[n]) ++n;
  return n;
}

// True when every name of the table fits the command buffer; each gateway asserts it of its
// table at compile time.
template <std::size_t N> constexpr bool names_fit(const Command (&table)[N]) {
  for (const Command& c : table)
    if (name_length(c.name) > max_command_name) return false;
  return true;
}

// The first entry whose name equals `name` exactly (case-sensitive), or null.
const Command* find_command(const Command* table, std::size_t count, const char* name);

// Runs the entry of `table` whose name equals `name`, with the call's command set to that name;
// returns false when no entry matches.
bool run_command(const Call& call, const Command* table, std::size_t count, const char* name);

// Runs the entry of `table` named by the first input (text compared whole and exactly), with
// the call's command set to that name. A first input that is not text is rejected; returns
// false when no entry matches.
bool run_named_command(const Call& call, const Command* table, std::size_t count);

template <std::size_t N> bool run_named_command(const Call& call, const Command (&table)[N]) {
  return run_named_command(call, table, N);
}

// Text of a char array (empty for any other class), copied through the host.
std::string text_of(const mxArray* a);

// Runs `route` inside the module's error boundary. Any exception thrown below is caught here,
// its frames unwound, and only then reported through the host's error function under the
// identifier "<module>:<category>" (the category of a mexkit::Error; "outOfMemory" for a
// failed allocation, "internal" for anything else), so that no exception ever leaves the
// gateway. Identifier and message are first copied into fixed storage.
void run_guarded(const char* module, void (*route)(const Call&), int nlhs, mxArray* plhs[],
                 int nrhs, const mxArray* prhs[]);

} // namespace mexkit
