// velmat's command table: name compared exactly, then the handler that runs.
#include "velmat/gateway/commands.h"

namespace velmat {

const mexkit::Command command_table[] = {
    {"", nullptr}, // placeholder until the first named command lands; never matches
};
const std::size_t command_count = 0;

} // namespace velmat
