// The game's version as `kerbside --version` prints it and a run record's build line starts with:
// "kerbside 1.0.0 (commit 2cbb789abcde)" (the project's version and the commit it was built from).
#pragma once

namespace kb::app {

const char* versionString();

}  // namespace kb::app
