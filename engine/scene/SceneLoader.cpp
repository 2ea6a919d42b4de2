// Placeholder until the loader lands.
#include "engine/scene/SceneLoader.h"

namespace kb {
std::vector<std::string> validateSceneFile(const std::filesystem::path& file) {
    return {file.string() + ": scene loading is not built yet"};
}
SceneBuildResult buildSceneFile(const std::filesystem::path& file) {
    SceneBuildResult r;
    r.faults = validateSceneFile(file);
    return r;
}
}  // namespace kb
