// Stand-in until this subcommand is built.
#include <cstdio>

#include "app/Commands.h"

namespace kb::app {
int runPlayWindow(const PlayOptions&) { return -1; }
}  // namespace kb::app
