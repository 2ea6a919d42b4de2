/*
 * Opens the preference store for a run and turns the asked level and bus into a scene name. A
 * RunProfile must exist before enterLevel is called, since enterLevel reads and writes the store
 * it opened. The selection passes to the level through static fields, which are set only once
 * every check has passed.
 */
#include "app/DirectEntrance.h"

#include <stdlib.h>

#include <cstdio>
#include <system_error>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "level/Autopilot.h"
#include "level/UIcontrol.h"
#include "menus/LevelTable.h"
#include "traffic/CreateAIplayers.h"
#include "menus/Menupage.h"
#include "profile/Storepage.h"

namespace kb::app {

namespace {

// A bus exists if its template file does: bus 3 needs templates/TRUCK_3.json. A file system error
// counts as not found instead of throwing.
bool busExists(int bus) {
    std::error_code ec;
    return bus >= 1 &&
           std::filesystem::exists(Engine::get().contentDir() / "templates" / ("TRUCK_" + std::to_string(bus) + ".json"), ec);
}

std::string refuse(const std::string& why) {
    std::fprintf(stderr, "%s\n", why.c_str());
    return {};
}

// The throwaway store opens what the run asks for, as a player who got there would have it.
void openForRun(int level, int bus) {
    // Only ever raised, so a higher level already unlocked stays so.
    if (PlayerPrefs::getInt(Menupage::Levelsunlocked) < level) PlayerPrefs::setInt(Menupage::Levelsunlocked, level);
    std::string owned = PlayerPrefs::getString(Menupage::Upgradestatus);
    const size_t slot = static_cast<size_t>(bus - 1);
    // The text holds one character per bus, '1' for owned. For bus 4, "1" is padded to "1000" and
    // then becomes "1001". The bus must be at least 1, which busExists has checked by then.
    if (owned.size() <= slot) owned.resize(slot + 1, '0');
    owned[slot] = '1';
    PlayerPrefs::setString(Menupage::Upgradestatus, owned);
}

}  // namespace

RunProfile::RunProfile(const PlayOptions& o) {
    if (o.prefsPath) {
        PlayerPrefs::open(*o.prefsPath);
        return;
    }
    if (o.autopilot || o.json) {
        std::error_code ec;
        std::string pattern = (std::filesystem::temp_directory_path(ec) / "kerbside-run-XXXXXX").string();
        // mkdtemp writes the final name into pattern itself, hence the mutable buffer. If it
        // fails, dir_ stays empty and the run does not count as throwaway.
        if (char* made = mkdtemp(pattern.data())) {
            dir_ = made;
            PlayerPrefs::open(dir_ / "prefs.sqlite3");
            return;
        }
        log::warn("play: no temporary folder for a throwaway profile; using the player's");
    }
    PlayerPrefs::openDefault();
}

RunProfile::~RunProfile() {
    if (dir_.empty()) return;
    // The store is closed first, so its file is not deleted while open.
    PlayerPrefs::close();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
}

std::string enterLevel(const PlayOptions& o, const RunProfile& profile) {
    const int level = o.level.value_or(1), bus = o.bus.value_or(1);
    // Comes first so that the checks below read a store with its defaults in place.
    Storepage::Initializedata();
    const int theme = levelTheme(level);
    if (theme == 0) return refuse("no level " + std::to_string(level));
    const std::string scene = levelScene(theme);
    bool inBuild = false;
    for (const SceneEntry& e : Engine::get().buildList()) inBuild = inBuild || e.name == scene;
    if (!inBuild) return refuse("no level " + std::to_string(level) + " (its scene " + scene + " is not in the build)");
    if (!busExists(bus)) return refuse("no bus " + std::to_string(bus));
    // The lock and ownership checks below still run for a throwaway store; they pass because of
    // what is written here.
    if (profile.throwaway()) openForRun(level, bus);
    if (PlayerPrefs::getInt(Menupage::Levelsunlocked) < level) return refuse("level " + std::to_string(level) + " is locked");
    // Buses are counted from 1 on the command line and from 0 in the store, so bus 1 is asked for
    // as 0.
    if (!Storepage::Isbusowned(bus - 1)) return refuse("bus " + std::to_string(bus) + " is not owned");
    UIcontrol::Selectedlevelnumber = level;
    UIcontrol::Selectedbus = bus;
    Autopilot::Engaged = o.autopilot;
    // -1 stands for no --traffic option, which keeps an explicit 0 distinct.
    CreateAIplayers::TrafficOverride = o.traffic.value_or(-1);
    return scene;
}

}  // namespace kb::app
