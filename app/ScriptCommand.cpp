// Stand-in until this subcommand is built.
#include <cstdio>

#include "app/Commands.h"

namespace kb::app {
int runScript(const std::string&, const std::optional<std::string>&) { std::puts("script: not built yet"); return 2; }
}  // namespace kb::app
