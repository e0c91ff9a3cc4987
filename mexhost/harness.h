// Call harness over the project's host layer: builds input arrays, drives a module's gateway as
// the host would (call-scoped memory, error ending the call with no outputs, captured printing)
// and exposes the host's memory accounting to tests and benchmarks.
#pragma once

#include "mexhost/mexhost.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace mexhost {

struct ArrayDeleter {
  void operator()(mxArray* a) const { mxDestroyArray(a); }
};
using ArrayPtr = std::unique_ptr<mxArray, ArrayDeleter>;
using MexFunction = void (*)(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]);

struct CallResult {
  std::vector<ArrayPtr> outputs; // empty when the call failed
  bool failed = false;           // the call ended through the host's error function
  bool escaped = false;          // a C++ exception left the gateway (would end the host process)
  std::string error_id;
  std::string error;   // message given to the error function (or of the escaped exception)
  std::string printed; // everything printed through mexPrintf
  std::vector<std::string> warnings;
  const mxArray* out(std::size_t k) const {
    return k < outputs.size() ? outputs[k].get() : nullptr;
  }
};

// Runs one call of a gateway. Memory taken from the host during the call and not made persistent
// or installed into a surviving array is released when the call ends, as the host does.
CallResult call(MexFunction gateway, int nlhs, const std::vector<const mxArray*>& inputs,
                const char* function_name = "mexhost");

// Array makers for tests; values are column-major and default to zeros.
ArrayPtr make_double(mwSize m, mwSize n, const std::vector<double>& values = {});
ArrayPtr make_complex(mwSize m, mwSize n, const std::vector<double>& re,
                      const std::vector<double>& im);
ArrayPtr make_column(const std::vector<double>& values);
ArrayPtr make_scalar(double value);
ArrayPtr make_int32(mwSize m, mwSize n, const std::vector<std::int32_t>& values = {});
ArrayPtr make_int32_column(const std::vector<std::int32_t>& values);
ArrayPtr make_numeric(mwSize m, mwSize n, mxClassID cls);
ArrayPtr make_string(const std::string& text);
ArrayPtr make_sparse(mwSize m, mwSize n, const std::vector<mwIndex>& jc,
                     const std::vector<mwIndex>& ir, const std::vector<double>& pr,
                     mwSize nzmax = 0);
ArrayPtr make_struct(std::vector<std::pair<std::string, ArrayPtr>> fields);
ArrayPtr make_cell(mwSize m, mwSize n, std::vector<ArrayPtr> cells);
// A second variable sharing the data of `a`, as the host shares data between variables.
ArrayPtr share(const mxArray* a);

std::vector<double> values(const mxArray* a);
std::vector<std::int32_t> int32_values(const mxArray* a);
std::string text(const mxArray* a);

// Memory accounting: blocks taken from the host and not yet released.
std::size_t live_blocks();       // every block, array storage included
std::size_t call_blocks();       // blocks scoped to the running call (0 between calls)
std::size_t persistent_blocks(); // blocks made persistent and not yet freed
int lock_count();                // mexLock calls minus mexUnlock calls
// Calls of host functions that touch its state (memory, printing, errors, locks) made during
// the last call from a thread other than the one that ran it.
long foreign_thread_calls();
// Runs `hook` whenever the host's error function is entered, before it ends the call: tests
// inspect there what a host that leaves the frame without unwinding it would lose. Null: none.
void set_error_hook(void (*hook)());
// Makes the k-th host allocation (1-based) of the next call fail; 0 turns failures off.
void fail_allocation(long k);

} // namespace mexhost
