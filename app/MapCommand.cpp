// kerbside map --level N [--ghost RECORD] FILE.png: a level's map from above, and the path of a
// recorded run on it as its ghost drove it.
#include <cstdio>
#include <string>

#include "app/Commands.h"
#include "app/MapDrawing.h"
#include "app/RecordCheck.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "level/UIcontrol.h"
#include "menus/LevelTable.h"

namespace kb::app {

int runMapCommand(int level, const std::string& file, const std::string& ghostRecord) {
    // The ghost's path comes from playing its record again here: a record that does not repeat
    // exactly draws no path anyone drove.
    RunTrace ghost;
    if (!ghostRecord.empty()) {
        std::string text;
        RunRecord r;
        if (!loadRecordForCheck(ghostRecord, "map", text, r, kMaxImportBytes)) return 2;
        const RecordCheck c = simulateRecord(r);
        if (!c.verified()) {
            printShortfall(r, c);
            std::fprintf(stderr, "map: --ghost %s: the record does not repeat on this build, so it has no ghost\n",
                         ghostRecord.c_str());
            return 2;
        }
        if (c.track.empty() || c.level != level) {
            std::fprintf(stderr, "map: --ghost %s: the record drives %s, not level %d\n", ghostRecord.c_str(),
                         c.track.empty() ? "no level" : ("level " + std::to_string(c.level)).c_str(), level);
            return 2;
        }
        ghost.ghost = ghostPath(c.track);
        Engine::get().reset();
    }
    log::setSink(log::Sink::None);
    // The level's picture needs no profile; the player's is neither read nor written.
    PlayerPrefs::close();
    // The level table says which scene a level plays in, as it does for the level list.
    const int theme = levelTheme(level);
    if (theme == 0) {
        std::fprintf(stderr, "map: there is no level %d (the game has %zu)\n", level, levelThemes().size());
        return 2;  // a refusal, as play's for a level the table lacks
    }
    UIcontrol::Selectedlevelnumber = level;
    Engine& e = Engine::get();
    if (!e.loadScene(levelScene(theme))) {
        std::fprintf(stderr, "map: the scene of level %d could not be loaded\n", level);
        return 1;
    }
    e.frame(1.0f / 60.0f);
    std::string error;
    if (!writeMapPng(captureLevelLayout(level), ghostRecord.empty() ? nullptr : &ghost, file, error)) {
        std::fprintf(stderr, "map: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace kb::app
