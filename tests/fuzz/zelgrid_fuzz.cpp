// Fuzz target: any bytes, read as a NOPO file from memory and imported for every problem name
// with the trace on, through the host layer. A crash, an exception leaving the gateway or
// memory left behind by a call is a finding.
#include "common/gateway.h"
#include "mexhost/harness.h"
#include "zelgrid/byte_source.h"
#include "zelgrid/element_kinds.h"
#include "zelgrid/mesh_import.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const std::uint8_t* input_data = nullptr;
std::size_t input_size = 0;
int input_problem = 0;

void route(const mexkit::Call& call) {
  zelgrid::ByteSource source(input_data, input_size);
  const zelgrid::MeshData mesh = zelgrid::read_mesh(source, "fuzz.nopo", input_problem, true);
  zelgrid::export_model(mesh, true, call.nlhs, call.plhs);
}

void gateway(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  mexkit::run_guarded("zelgrid", route, nlhs, plhs, nrhs, prhs);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  input_data = data;
  input_size = size;
  for (int problem = 0; problem < zelgrid::problem_count; ++problem) {
    input_problem = problem;
    const std::size_t blocks = mexhost::live_blocks();
    {
      mexhost::CallResult r = mexhost::call(gateway, 4, {}, "zelgrid");
      if (r.escaped) {
        std::fprintf(stderr, "exception left the gateway: %s\n", r.error.c_str());
        std::abort();
      }
    }
    if (mexhost::live_blocks() != blocks) {
      std::fprintf(stderr, "the call left %zu host blocks behind\n",
                   mexhost::live_blocks() - blocks);
      std::abort();
    }
  }
  return 0;
}
