// velmat's command table: name compared exactly, then the handler that runs.
#include "velmat/gateway/commands.h"

#include "velmat/gateway/assembly_commands.h"
#include "velmat/gateway/direct_commands.h"
#include "velmat/gateway/graph_commands.h"
#include "velmat/gateway/integration_commands.h"
#include "velmat/gateway/shell_commands.h"
#include "velmat/gateway/stress_commands.h"
#include "velmat/gateway/thread_commands.h"

namespace velmat {

// Pairs each command string with its handler; the two names may differ, as for "k<-k+a*x*y" and
// outer_products. A new command needs a row here and a handler declared in an included header.
constexpr mexkit::Command command_table[] = {
    {"asmsparse", asmsparse},
    {"initmissing", initmissing},
    {"getmissing", getmissing},
    {"fillvalue", fillvalue},
    {"asm_full", asm_full},
    {"insertval", insertval},
    {"meshGraph", mesh_graph},
    {"dofGraph", dof_graph},
    {"mitcinit", mitcinit},
    {"princstress", princstress},
    {"xkx_trans", xkx_trans},
    {"buildndn", buildndn},
    {"matrixintegrat", matrix_integration},
    {"condense", condense},
    {"StressObserve", stress_observe},
    {"k<-k+a*x*y", outer_products},
    {"Mecha3DInteg", mecha3d_integ},
    {"threadcount", threadcount},
};
static_assert(mexkit::names_fit(command_table), "a command name is longer than 14 characters");
// Computed from the array, so it follows added rows. The extern declarations in commands.h give
// both constants external linkage, which const objects lack by default.
const std::size_t command_count = sizeof command_table / sizeof command_table[0];

} // namespace velmat
