// Mesh import call zelgrid(basename, problem [, option]): checks the arguments in order, opens
// basename.nopo, reads it and returns Node, Elt and the edge and face reference matrices.
#include "zelgrid/import_call.h"

#include "common/error.h"
#include "zelgrid/byte_source.h"
#include "zelgrid/element_kinds.h"
#include "zelgrid/mesh_import.h"

#include <string>

namespace zelgrid {
namespace {

using mexkit::fail;

// Copies a char row vector as the host's string copy does, with `extra` characters of room.
std::string copy_text(const mxArray* a, std::size_t extra) {
  const std::size_t length = static_cast<std::size_t>(mxGetNumberOfElements(a)) + extra + 1;
  char* buffer = static_cast<char*>(mxCalloc(length, 1));
  if (!buffer) throw mexkit::Error("Not enough space.", mexkit::category::out_of_memory);
  mxGetString(a, buffer, static_cast<mwSize>(length));
  std::string text(buffer);
  mxFree(buffer);
  return text;
}

// copy_text, with an allocation failure reported as the copy's own message.
std::string copy_argument(const mxArray* a, std::size_t extra) {
  try {
    return copy_text(a, extra);
  } catch (const std::bad_alloc&) {
    throw mexkit::Error("Not enough space.", mexkit::category::out_of_memory);
  }
}

void check_text_row(const mxArray* a, const char* not_text, const char* not_row) {
  if (!mxIsChar(a)) throw mexkit::Error(not_text);
  if (mxGetM(a) != 1) throw mexkit::Error(not_row);
}

std::string problem_list_message() {
  std::string message = "Second argument <problem> should be in {";
  for (int k = 0; k + 1 < problem_count; ++k) message += std::string(problem_names[k]) + ", ";
  return message + " " + problem_names[problem_count - 1] + "}.";
}

} // namespace

void import_call(const mexkit::Call& call) {
  const mxArray* base = call.prhs[0];
  check_text_row(base, "First argument <nopofile basename> must be a string.",
                 "First argument <nopofile basename> must be a row vector.");
  const std::string file_name = copy_argument(base, 5) + ".nopo";
  ByteSource source(file_name);
  if (!source.is_open()) fail_file("%s: No such file.", file_name.c_str());

  const mxArray* problem_arg = call.prhs[1];
  check_text_row(problem_arg, "Second argument <problem> must be a string.",
                 "Second argument <problem> must be a row vector.");
  const int problem = find_problem(copy_argument(problem_arg, 0).c_str());
  if (problem < 0) throw mexkit::Error(problem_list_message());

  bool trace = false;
  if (call.nrhs == 3) {
    const mxArray* option = call.prhs[2];
    check_text_row(option, "Optional third argument should be a string.",
                   "Optional third argument should be a row vector.");
    trace = copy_argument(option, 0)[0] == 'v';
  }
  if (call.nlhs > 4) throw mexkit::Error("Too many output arguments.");

  const MeshData mesh = read_mesh(source, file_name, problem, trace);
  export_model(mesh, trace, call.nlhs, call.plhs);
}

} // namespace zelgrid
