// trivex's gateway: version, the command table and the small commands that keep or report
// module state (the two stored settings); the other commands' handlers live beside it.
#include "trivex/gateway.h"

#include "common/convert.h"
#include "common/error.h"
#include "common/gateway.h"
#include "trivex/basis_commands.h"
#include "trivex/list_commands.h"
#include "trivex/structure_commands.h"

namespace trivex {
namespace {

using mexkit::Call;

// Settings kept while the module stays loaded; nothing else reads them.
double stored_epsl = 1e-06;
double stored_diag = 1.0;

void ismex(const Call& call) {
  call.plhs[0] = mexkit::create_scalar(1.0);
}

void cvs(const Call& call) {
  call.plhs[0] = mxCreateString("$Revision: 1.55 $  $Date: 2006/04/06 15:24:55 $");
}

void subscvs(const Call& call) {
  call.plhs[0] = mxCreateString("$Revision: 1.12 $  $Date: 2006/01/19 14:38:48 $");
}

// Reads the setting with no argument, stores the first element of the argument with one, and
// does nothing with any other count.
void read_or_store(const Call& call, double& setting) {
  if (call.nrhs == 1)
    call.plhs[0] = mexkit::create_scalar(setting);
  else if (call.nrhs == 2)
    setting = mexkit::first_double(call.prhs[1], call.command);
}

void epsl(const Call& call) {
  read_or_store(call, stored_epsl);
}
void diag(const Call& call) {
  read_or_store(call, stored_diag);
}

constexpr mexkit::Command commands[] = {
    {"ismex", ismex},       {"profile", profile},
    {"spind", spind},       {"xkx", xkx},
    {"mind", mind},         {"mindsym", mindsym},
    {"sp2st", sp2st},       {"insertinkie", insertinkie},
    {"basis", basis},       {"basiselt", basiselt},
    {"setinput", setinput}, {"cvs", cvs},
    {"subscvs", subscvs},   {"epsl", epsl},
    {"diag", diag},         {"addcol", addcol},
};
static_assert(mexkit::names_fit(commands), "a command name is longer than 14 characters");

void route(const Call& call) {
  if (call.nrhs == 0) {
    call.plhs[0] = mexkit::create_scalar(1.0002);
    return;
  }
  if (!mexkit::run_named_command(call, commands))
    throw mexkit::Error("Unknown command.", mexkit::category::unknown_command);
}

} // namespace

void gateway(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  mexkit::run_guarded("trivex", route, nlhs, plhs, nrhs, prhs);
}

} // namespace trivex
