// kerbside play --level N --bus B: a level started straight from the command line, under the
// profile's rules as the menus apply them (first-launch defaults, locked levels, owned buses),
// in the scene the level table gives it.
#pragma once

#include <filesystem>
#include <string>

#include "app/Commands.h"

namespace kb::app {

// The preference store a play run uses. Runs for testing (--autopilot, --json) without --prefs
// get a throwaway store in a temporary folder, so they never touch the player's profile; its
// asked level is open and its asked bus owned, so that any level can be tried. Otherwise the
// --prefs store, else the player's.
class RunProfile {
public:
    explicit RunProfile(const PlayOptions& o);
    ~RunProfile();
    RunProfile(const RunProfile&) = delete;
    RunProfile& operator=(const RunProfile&) = delete;
    bool throwaway() const { return !dir_.empty(); }

private:
    std::filesystem::path dir_;
};

// Applies the profile's rules to the asked level and bus and sets the selection as the level
// list would. Returns the scene to load, or an empty name after printing why the run is refused
// ("no level 99", "level 4 is locked", "no bus 20", "bus 9 is not owned").
std::string enterLevel(const PlayOptions& o, const RunProfile& profile);

}  // namespace kb::app
