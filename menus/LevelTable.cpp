#include "menus/LevelTable.h"

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/scene/TableFile.h"

std::vector<int> levelThemes() {
    std::vector<int> themes;
    std::vector<kb::Value> column;
    std::string fault;
    if (!kb::readTableColumn(kb::Engine::get().contentDir() / "levels.json", "levels", "theme", column, &fault)) {
        kb::log::warn("level table: {}", fault);
        return themes;
    }
    for (const kb::Value& v : column) {
        // A row without a theme ends the table there: the levels after it could not be reached
        // by number anyway.
        if (!v.isNumber()) break;
        themes.push_back(static_cast<int>(v.asNumber()));
    }
    return themes;
}

int levelTheme(int level) {
    const std::vector<int> themes = levelThemes();
    // With 15 entries, level 15 reads index 14, while 0 and 16 both give 0.
    return level >= 1 && level <= static_cast<int>(themes.size()) ? themes[static_cast<size_t>(level - 1)] : 0;
}

std::string levelScene(int theme) { return "LEVEL" + std::to_string(theme) + "_R"; }
