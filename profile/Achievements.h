// The player's achievements: a fixed table, each unlocked once and kept in the profile as
// "Achievement_<id>" = 1. Unlocking again changes nothing and reports false.
#pragma once

#include <string_view>

struct AchievementInfo {
    std::string_view id, title, description;
};

inline constexpr AchievementInfo kAchievements[] = {
    {"firststop", "FIRST STOP", "Serve your first bus stop"},
    {"firstlevel", "ON THE ROAD", "Complete a level"},
    {"nored", "LAW ABIDING", "Complete a level without running a red light"},
    {"nodamage", "NOT A SCRATCH", "Complete a level with full health"},
    {"allstars", "STAR COLLECTOR", "Collect every star of a level"},
    {"ontime", "ON SCHEDULE", "Serve every stop of a level on time"},
    {"fivelevels", "REGULAR", "Complete five different levels"},
    {"newbus", "NEW WHEELS", "Buy a bus in the garage"},
    {"smoothride", "SMOOTH RIDE", "Complete a level with passengers and comfort 90 or more"},
};

bool isUnlocked(std::string_view id);
// Stores it the first time; returns true only then.
bool unlockAchievement(std::string_view id);
int unlockedCount();
const AchievementInfo* findAchievement(std::string_view id);
