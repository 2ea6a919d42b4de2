// The names of the four bus-game preference keys, written once here. Menupage's statics of the
// same names alias these, so scene data and scripts that read them through the menu page see
// the same strings.
#pragma once

#include <string>

struct ProfileKeys {
    static inline const std::string Levelsunlocked = "Levelsunlocked";
    static inline const std::string Upgradestatus = "Upgradestatus";
    static inline const std::string Totalcash = "Totalcash";
    static inline const std::string Upgradepagehandshown = "Upgradepagehandshown";
};
