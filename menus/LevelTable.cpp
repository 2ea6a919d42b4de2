/*
 * Reads the theme list out of the menu scene's file, without needing that scene loaded, and turns
 * levels into themes and scene names. Each lookup reads the file again.
 */
#include "menus/LevelTable.h"

#include "engine/core/Engine.h"
#include "engine/reflect/Value.h"
#include "engine/scene/SceneLoader.h"

namespace {

constexpr const char* kMenuScene = "Menupage";

}  // namespace

std::vector<int> levelThemes() {
    std::vector<int> themes;
    for (const kb::SceneEntry& e : kb::Engine::get().buildList()) {
        if (e.name != kMenuScene) continue;
        kb::Value v;
        if (!kb::readSceneField(e.file, "Levelselection", "Themenumbers", v) || v.kind != kb::Kind::List) break;
        for (const kb::Value& x : v.list) themes.push_back(static_cast<int>(x.asNumber()));
        break;
    }
    return themes;
}

int levelTheme(int level) {
    const std::vector<int> themes = levelThemes();
    // With 15 entries, level 15 reads index 14, while 0 and 16 both give 0.
    return level >= 1 && level <= static_cast<int>(themes.size()) ? themes[static_cast<size_t>(level - 1)] : 0;
}

std::string levelScene(int theme) { return "LEVEL" + std::to_string(theme) + "_R"; }
