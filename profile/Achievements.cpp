/*
 * Looks achievements up in the fixed table and keeps their state as integer preferences, caching
 * nothing, so a query reads the profile afresh.
 */
#include "profile/Achievements.h"

#include <string>

#include "engine/prefs/PlayerPrefs.h"

namespace {
std::string key(std::string_view id) { return "Achievement_" + std::string(id); }
}  // namespace

const AchievementInfo* findAchievement(std::string_view id) {
    for (const AchievementInfo& a : kAchievements)
        if (a.id == id) return &a;
    return nullptr;
}

bool isUnlocked(std::string_view id) { return kb::PlayerPrefs::getInt(key(id), 0) == 1; }

bool unlockAchievement(std::string_view id) {
    // An id outside the table is refused before anything is written, so a mistyped one leaves no
    // stray key.
    if (!findAchievement(id) || isUnlocked(id)) return false;
    kb::PlayerPrefs::setInt(key(id), 1);
    return true;
}

int unlockedCount() {
    int n = 0;
    for (const AchievementInfo& a : kAchievements) n += isUnlocked(a.id) ? 1 : 0;
    return n;
}
