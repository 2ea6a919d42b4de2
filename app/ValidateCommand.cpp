// Stand-in until this subcommand is built.
#include <cstdio>

#include "app/Commands.h"

namespace kb::app {
int runValidate(const std::vector<std::string>&) { std::puts("validate: not built yet"); return 2; }
}  // namespace kb::app
