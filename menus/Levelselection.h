// The level list, the last page before play. Levels open strictly in order: the profile's
// Levelsunlocked counter is the number of open levels, counted from level 1. Choosing an open
// level stores its number and loads the scene of its theme, "LEVEL" + theme + "_R". The cards
// (the objects of Themeimages, entry n - 1 for level n) are shown a page at a time, Cardsperpage
// a page, with arrows to the pages either side; every card stays in the scene on any page.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"

namespace kb {
template <class C>
class ClassBuilder;
class Animator;
class Image;
class Scrollbar;
class Text;
}  // namespace kb
class CheckCash;

class Levelselection : public kb::Component {
public:
    static inline kb::Ref<Levelselection> Obj;
    kb::Ref<kb::Animator> _Thisanim;
    std::vector<kb::Ref<kb::GameObject>> Lockobj;  // entry n - 1 belongs to level n
    std::vector<kb::Ref<kb::Image>> Themeimages;
    kb::Ref<kb::GameObject> Loadingset;
    std::vector<int> Themenumbers;
    kb::Ref<CheckCash> _Checkcashref;
    kb::Ref<kb::Scrollbar> _Levelscrollbar;
    int levelno = 0;  // the last level started from this page
    int Cardsperpage = 0;                 // 0: every card on one page
    kb::Ref<kb::GameObject> Prevpagebtn;  // shown while there is a page before
    kb::Ref<kb::GameObject> Nextpagebtn;  // shown while there is a page after
    kb::Ref<kb::Text> _Pagetext;          // "PAGE 1 OF 2"; its object shown only with two pages or more
    int Page = 0;                         // read-out: the page on show, from 0

    void Awake() override;

    void LevelUp();
    void LevelDown();
    void CheckLevels();
    void ClikedOnLevel(int Levelnumber);
    void ShowUpgradeNow();
    void Nextpage();
    void Prevpage();
    // Turns to the page that holds level Levelnumber's card.
    void Showpageof(int Levelnumber);
    int Pagecount() const;

    static void reflect(kb::ClassBuilder<Levelselection>& c);

private:
    void showPage();
    kb::Color col;
};
