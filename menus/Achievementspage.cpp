/*
 * Builds the achievements list as one block of text each time the page opens, and swaps the page
 * with the main menu. Show settles the bus achievement first, then writes the list and the count,
 * and only then makes the page visible. Hide takes the page away and brings the menu back up.
 */
#include "menus/Achievementspage.h"

#include <algorithm>
#include <string>

#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "menus/Menupage.h"
#include "profile/Achievements.h"

void Achievementspage::reflect(kb::ClassBuilder<Achievementspage>& c) {
    c.field("Page", &Achievementspage::Page)
        .field("Listtext", &Achievementspage::Listtext)
        .field("Counttext", &Achievementspage::Counttext)
        .op("Show", &Achievementspage::Show)
        .op("Hide", &Achievementspage::Hide);
}
KB_COMPONENT(Achievementspage);

void Achievementspage::Awake() {
    if (kb::GameObject* p = Page.get()) p->setActive(false);
}

void Achievementspage::Show() {
    // The first bus is given; a second '1' in the ownership record is a bus bought.
    const std::string owned = kb::PlayerPrefs::getString(Menupage::Upgradestatus);
    // An ownership record of "1010" holds two '1's and unlocks the achievement, while "1000" holds
    // one and does not. This has to run before the loop, so that a fresh unlock already shows as
    // [X] and is counted on this same opening.
    if (std::count(owned.begin(), owned.end(), '1') > 1) unlockAchievement("newbus");
    std::string list;
    for (const AchievementInfo& a : kAchievements) {
        list += isUnlocked(a.id) ? "[X]  " : "[  ]  ";
        list += a.title;
        list += "  -  ";
        list += a.description;
        list += '\n';
    }
    if (kb::Text* t = Listtext.get()) t->text = list;
    if (kb::Text* t = Counttext.get())
        t->text = std::to_string(unlockedCount()) + " OF " + std::to_string(std::size(kAchievements)) + " UNLOCKED";
    if (Menupage* menu = Menupage::Obj.get()) {
        menu->MenuDown();
        menu->Playbuttonsound();
    }
    if (kb::GameObject* p = Page.get()) p->setActive(true);
}

void Achievementspage::Hide() {
    if (kb::GameObject* p = Page.get()) p->setActive(false);
    if (Menupage* menu = Menupage::Obj.get()) {
        menu->Playbuttonsound();
        menu->MenuUp();
    }
}
