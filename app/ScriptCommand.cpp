// kerbside script FILE [--prefs PATH]: the script harness (app/harness).
#include <iostream>

#include "app/Commands.h"
#include "app/harness/ScriptRunner.h"

namespace kb::app {

int runScript(const std::string& file, const std::optional<std::string>& prefsPath) {
    return harness::runScriptFile(file, prefsPath, std::cout, std::cerr);
}

}  // namespace kb::app
