// The main menu page, hub of the menu scene. When created it prepares the profile
// (Storepage::Initializedata) before anything reads it, then publishes itself in Obj.
// It also holds the names of the four bus-game preference keys: every reader and writer of
// those keys takes the names from here.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace kb {
template <class C>
class ClassBuilder;
}

class Menupage : public kb::Component {
public:
    static inline const std::string Levelsunlocked = "Levelsunlocked";
    static inline const std::string Upgradestatus = "Upgradestatus";
    static inline const std::string Totalcash = "Totalcash";
    static inline const std::string Upgradepagehandshown = "Upgradepagehandshown";

    // Set on the first menu visit of the run; never stored.
    static inline bool IsMenushown = false;
    // The live main menu page; a handle that reads empty once its scene is gone.
    static inline kb::Ref<Menupage> Obj;

    void Awake() override;

    static void reflect(kb::ClassBuilder<Menupage>& c);
};
