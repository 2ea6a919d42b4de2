// Stand-in until this subcommand is built.
#include <cstdio>

#include "app/Commands.h"

namespace kb::app {
int runPlayHeadless(const PlayOptions&) { std::puts("play: not built yet"); return 0; }
}  // namespace kb::app
