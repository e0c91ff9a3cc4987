// Routes a velmat call: no input gives the version; "cvs" alone the revision table; a first
// input of fewer than 8 elements is an element name; anything else is looked up by name.
#include "velmat/gateway/gateway.h"

#include "common/convert.h"
#include "common/error.h"
#include "velmat/gateway/commands.h"

#include <cstring>
#include <string>

namespace velmat {
namespace {

const double version = 5.0003;

const char* const revision_table[3][2] = {
    {"velmat", "$Revision: 1.86 $  $Date: 2006/05/22 10:53:59 $"},
    {"velmat_subs", "$Revision: 1.12 $  $Date: 2006/05/17 15:47:19 $"},
    {"velmat_pre", "$Revision: 1.24 $  $Date: 2006/04/06 15:32:49 $"},
};

// A 3-by-2 cell: names in cells 0..2, revision strings in cells 3..5 (column-major).
mxArray* create_revision_cell() {
  const mwSize dims[2] = {3, 2};
  mxArray* cell = mxCreateCellArray(2, dims);
  for (int column = 0; column < 2; ++column)
    for (int row = 0; row < 3; ++row)
      mxSetCell(cell, row + 3 * column, mxCreateString(revision_table[row][column]));
  return cell;
}

void route(const mexkit::Call& call) {
  if (call.nrhs == 0) {
    call.plhs[0] = mexkit::create_scalar(version);
    return;
  }
  const mxArray* first = call.prhs[0];
  // The command buffer keeps the first 14 characters; a non-text input leaves it empty. Some
  // hosts' bounded copy fills nothing when the text does not fit: a longer text is then copied
  // whole and cut here.
  char buffer[15] = {0};
  if (mxGetString(first, buffer, sizeof buffer) != 0 && buffer[0] == '\0')
    std::strncpy(buffer, mexkit::text_of(first).c_str(), sizeof buffer - 1);
  const double length = static_cast<double>(mxGetM(first)) * static_cast<double>(mxGetN(first));

  if (call.nrhs == 1 && std::string(buffer) == "cvs") {
    call.plhs[0] = create_revision_cell();
    return;
  }
  if (length < 8) {
    mexkit::Call element = call;
    element.command = "velmat";
    element_matrix_call(element, buffer);
    return;
  }
  if (mexkit::run_command(call, command_table, command_count, buffer)) return;
  mexPrintf("%s\n", buffer);
  throw mexkit::Error("Not a valid velmat call", mexkit::category::unknown_command);
}

} // namespace

void gateway(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  mexkit::run_guarded("velmat", route, nlhs, plhs, nrhs, prhs);
}

} // namespace velmat
