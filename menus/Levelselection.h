// The level list, the last page before play. Levels open strictly in order: the profile's
// Levelsunlocked counter is the number of open levels, counted from level 1. Choosing an open
// level stores its number and loads the scene of its theme, "LEVEL" + theme + "_R".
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

    void Awake() override;

    void LevelUp();
    void LevelDown();
    void CheckLevels();
    void ClikedOnLevel(int Levelnumber);
    void ShowUpgradeNow();

    static void reflect(kb::ClassBuilder<Levelselection>& c);

private:
    kb::Color col;
};
