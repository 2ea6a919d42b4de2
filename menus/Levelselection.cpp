/*
 * Fills and runs the level list: it marks cards open or locked, splits them into pages and starts
 * the level that was clicked. LevelUp goes through CheckLevels, which ends in showPage, and the
 * page arrows end there too, so Page is brought into range in one place. Progress is read from the
 * preferences at each check and each click, not kept in a member. A started level's number travels
 * to the next scene in the static UIcontrol::Selectedlevelnumber.
 */
#include "menus/Levelselection.h"

#include <algorithm>
#include <string>

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/reflect/Reflect.h"
#include "engine/ui/Image.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "level/UIcontrol.h"
#include "menus/CheckCash.h"
#include "menus/LevelTable.h"
#include "menus/Menupage.h"
#include "menus/Upgradepage.h"

void Levelselection::reflect(kb::ClassBuilder<Levelselection>& c) {
    c.staticField("Obj", &Levelselection::Obj)
        .field("_Thisanim", &Levelselection::_Thisanim)
        .field("Lockobj", &Levelselection::Lockobj)
        .field("Themeimages", &Levelselection::Themeimages)
        .field("Loadingset", &Levelselection::Loadingset)
        .field("Themenumbers", &Levelselection::Themenumbers)
        .field("_Checkcashref", &Levelselection::_Checkcashref)
        .field("_Levelscrollbar", &Levelselection::_Levelscrollbar)
        .field("levelno", &Levelselection::levelno)
        .field("col", &Levelselection::col)
        .field("Cardsperpage", &Levelselection::Cardsperpage)
        .field("Prevpagebtn", &Levelselection::Prevpagebtn)
        .field("Nextpagebtn", &Levelselection::Nextpagebtn)
        .field("_Pagetext", &Levelselection::_Pagetext)
        .field("Page", &Levelselection::Page)
        .op("LevelUp", &Levelselection::LevelUp)
        .op("LevelDown", &Levelselection::LevelDown)
        .op("CheckLevels", &Levelselection::CheckLevels)
        .op("ClikedOnLevel", &Levelselection::ClikedOnLevel)
        .op("ShowUpgradeNow", &Levelselection::ShowUpgradeNow)
        .op("Nextpage", &Levelselection::Nextpage)
        .op("Prevpage", &Levelselection::Prevpage)
        .op("Showpageof", &Levelselection::Showpageof);
}
KB_COMPONENT(Levelselection);

void Levelselection::Awake() { Obj = this; }

// Does not activate the object that LevelDown switched off, so a caller reopening the list has to
// do that itself.
void Levelselection::LevelUp() {
    if (kb::Animator* a = _Thisanim.get()) a->setTrigger("Open");
    CheckLevels();
    if (CheckCash* cash = _Checkcashref.get()) cash->Checkcashnow();
}

void Levelselection::LevelDown() {
    if (kb::Animator* a = _Thisanim.get()) a->setTrigger("Close");
    gameObject()->setActive(false);
}

// Entry k stands for level k + 1, so with 3 levels unlocked the entries 0, 1 and 2 open. The loop
// runs over Lockobj; a shorter Themeimages is tolerated, but a picture beyond the last lock keeps
// its colour.
void Levelselection::CheckLevels() {
    const int unlocked = kb::PlayerPrefs::getInt(Menupage::Levelsunlocked);
    for (size_t k = 0; k < Lockobj.size(); ++k) {
        kb::GameObject* lock = Lockobj[k].get();
        kb::Image* picture = k < Themeimages.size() ? Themeimages[k].get() : nullptr;
        if (lock) lock->setActive(true);
        if (picture) {
            // Starting from the picture's own colour keeps its red, green and blue; only the alpha
            // changes. The unlocked branch below reuses col, so it must still hold this picture's
            // colour there.
            col = picture->color;
            col.a = 0.3f;
            picture->color = col;
        }
        if (static_cast<int>(k) < unlocked) {
            if (lock) lock->setActive(false);
            if (picture) {
                col.a = 1;
                picture->color = col;
            }
        }
    }
    // The cast keeps the fraction: 5 open levels give 0.25, where whole-number division would give
    // 0.
    if (kb::Scrollbar* bar = _Levelscrollbar.get()) bar->value = static_cast<float>(unlocked) / 20.0f;
    showPage();
}

// Rounds up, so a partly filled last page counts: 20 cards at 8 a page give (20 + 7) / 8 = 3. The
// result is at least 1 even without cards, which showPage needs for its clamp.
int Levelselection::Pagecount() const {
    const int cards = static_cast<int>(Themeimages.size());
    if (Cardsperpage <= 0 || cards <= Cardsperpage) return 1;
    return (cards + Cardsperpage - 1) / Cardsperpage;
}

void Levelselection::showPage() {
    const int pages = Pagecount();
    // Nextpage and Prevpage step without checking; this clamp stops them at the first and last
    // page.
    Page = std::clamp(Page, 0, pages - 1);
    // Testing for a single page first also keeps a Cardsperpage of 0 from ever being used as a
    // divisor.
    for (size_t k = 0; k < Themeimages.size(); ++k)
        if (kb::Image* picture = Themeimages[k].get())
            picture->gameObject()->setActive(pages == 1 || static_cast<int>(k) / Cardsperpage == Page);
    if (kb::GameObject* b = Prevpagebtn.get()) b->setActive(Page > 0);
    if (kb::GameObject* b = Nextpagebtn.get()) b->setActive(Page < pages - 1);
    if (kb::Text* t = _Pagetext.get()) {
        t->gameObject()->setActive(pages > 1);
        t->text = "PAGE " + std::to_string(Page + 1) + " OF " + std::to_string(pages);
    }
}

void Levelselection::Nextpage() {
    ++Page;
    showPage();
    if (Menupage* menu = Menupage::Obj.get()) menu->Playbuttonsound();
}

void Levelselection::Prevpage() {
    --Page;
    showPage();
    if (Menupage* menu = Menupage::Obj.get()) menu->Playbuttonsound();
}

// At 8 cards a page, level 8 gives 7 / 8 = page 0 and level 9 gives 8 / 8 = page 1. A number below
// 1 leaves Page as it was.
void Levelselection::Showpageof(int Levelnumber) {
    if (Cardsperpage > 0 && Levelnumber >= 1) Page = (Levelnumber - 1) / Cardsperpage;
    showPage();
}

void Levelselection::ClikedOnLevel(int Levelnumber) {
    const int unlocked = kb::PlayerPrefs::getInt(Menupage::Levelsunlocked);
    // A level number the theme table does not cover has no scene to go to: it is refused like
    // a locked level rather than read past the table.
    const bool known = Levelnumber >= 1 && Levelnumber <= static_cast<int>(Themenumbers.size());
    if (unlocked >= Levelnumber && known) {
        levelno = Levelnumber;
        if (kb::GameObject* loading = Loadingset.get()) loading->setActive(true);
        // Stored before the load is requested, so the number is in place when the level scene
        // starts.
        UIcontrol::Selectedlevelnumber = Levelnumber;
        const int theme = Themenumbers[static_cast<size_t>(Levelnumber - 1)];
        kb::SceneManager::loadScene(levelScene(theme));
    }
    // Sounds for a refused card as well as for an accepted one.
    if (Menupage* menu = Menupage::Obj.get()) menu->Playbuttonsound();
}

// Back from a level through NEXT or RETRY, the list opened without the garage ever being shown,
// so its page was never created: activating the menu's garage page creates it here.
void Levelselection::ShowUpgradeNow() {
    LevelDown();
    if (!Upgradepage::Obj.get())
        if (Menupage* menu = Menupage::Obj.get())
            if (kb::GameObject* page = menu->UpgradePage.get()) page->setActive(true);
    // Obj is read afresh because activating the page above may just have filled it.
    if (Upgradepage* garage = Upgradepage::Obj.get()) {
        garage->gameObject()->setActive(true);
        garage->Invoke(&Upgradepage::Upgradeup, 0.5f);
    }
    if (Menupage* menu = Menupage::Obj.get()) {
        menu->PlayMenusound();
        menu->Playbuttonsound();
    }
}
