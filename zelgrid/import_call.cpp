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
// A text holding a NUL character is refused: the copy would end there and name another file or
// problem.
std::string copy_text(const mxArray* a, std::size_t extra, const char* has_nul) {
  const std::size_t count = static_cast<std::size_t>(mxGetNumberOfElements(a));
  const std::size_t length = count + extra + 1;
  char* buffer = static_cast<char*>(mxCalloc(length, 1));
  if (!buffer) throw mexkit::Error("Not enough space.", mexkit::category::out_of_memory);
  mxGetString(a, buffer, static_cast<mwSize>(length));
  std::string text(buffer);
  mxFree(buffer);
  if (text.size() < count) throw mexkit::Error(has_nul);
  return text;
}

// The messages about one text argument, in the order of its checks.
struct TextArgument {
  const char* not_text;
  const char* not_row;
  const char* has_nul;
};

const TextArgument base_argument = {
    "First argument <nopofile basename> must be a string.",
    "First argument <nopofile basename> must be a row vector.",
    "First argument <nopofile basename> must not contain a NUL character."};
const TextArgument problem_argument = {
    "Second argument <problem> must be a string.",
    "Second argument <problem> must be a row vector.",
    "Second argument <problem> must not contain a NUL character."};
const TextArgument option_argument = {
    "Optional third argument should be a string.",
    "Optional third argument should be a row vector.",
    "Optional third argument should not contain a NUL character."};

// Checks a text argument and copies it; an allocation failure is the copy's own message.
std::string text_argument(const mxArray* a, const TextArgument& messages, std::size_t extra) {
  if (!mxIsChar(a)) throw mexkit::Error(messages.not_text);
  if (mxGetM(a) != 1) throw mexkit::Error(messages.not_row);
  try {
    return copy_text(a, extra, messages.has_nul);
  } catch (const std::bad_alloc&) {
    throw mexkit::Error("Not enough space.", mexkit::category::out_of_memory);
  }
}

// Only a regular file is opened; anything else the name reaches is refused by its kind.
void refuse_unopened(const std::string& file_name, PathKind kind) {
  if (kind == PathKind::missing || kind == PathKind::regular)
    fail_file("%s: No such file.", file_name.c_str());
  fail_file("%s is a %s, not a mesh file; zelgrid reads regular files only.", file_name.c_str(),
            path_kind_name(kind));
}

std::string problem_list_message() {
  std::string message = "Second argument <problem> should be in {";
  for (int k = 0; k + 1 < problem_count; ++k) message += std::string(problem_names[k]) + ", ";
  return message + " " + problem_names[problem_count - 1] + "}.";
}

} // namespace

void import_call(const mexkit::Call& call) {
  const std::string file_name = text_argument(call.prhs[0], base_argument, 5) + ".nopo";
  ByteSource source(file_name);
  if (!source.is_open()) refuse_unopened(file_name, source.path_kind());

  const int problem = find_problem(text_argument(call.prhs[1], problem_argument, 0).c_str());
  if (problem < 0) throw mexkit::Error(problem_list_message());

  bool trace = false;
  if (call.nrhs == 3) trace = text_argument(call.prhs[2], option_argument, 0)[0] == 'v';
  if (call.nlhs > 4) throw mexkit::Error("Too many output arguments.");

  const MeshData mesh = read_mesh(source, file_name, problem, trace);
  export_model(mesh, trace, call.nlhs, call.plhs);
}

} // namespace zelgrid
