#include <fstream>

#include <nlohmann/json.hpp>

#include "app/Commands.h"
#include "engine/core/Engine.h"

namespace kb::app {

void initContent(const std::filesystem::path& contentDir) { Engine::get().setContentDir(contentDir); }

std::string sceneOfLevel(int level) {
    std::ifstream in(Engine::get().contentDir() / "levels.json");
    const nlohmann::json table = nlohmann::json::parse(in, nullptr, false);
    if (table.is_discarded() || !table.contains("levels") || !table["levels"].is_array()) return {};
    for (const auto& lv : table["levels"])
        if (lv.is_object() && lv.value("number", 0) == level) return "LEVEL" + std::to_string(lv.value("theme", 0)) + "_R";
    return {};
}

}  // namespace kb::app
