#include "app/Commands.h"
#include "engine/core/Engine.h"

namespace kb::app {

std::string levelSceneFor(int level) {
    // Three levels a theme; themes without a scene of their own play in the first.
    std::string name = "LEVEL" + std::to_string((level - 1) / 3 + 1) + "_R";
    for (const SceneEntry& e : Engine::get().buildList())
        if (e.name == name) return name;
    return "LEVEL1_R";
}

}  // namespace kb::app
