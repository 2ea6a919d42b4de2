// The main menu page, hub of the menu scene. When created it prepares the profile
// (Storepage::Initializedata) before anything reads it, then publishes itself in Obj.
// Its statics Levelsunlocked, Upgradestatus, Totalcash and Upgradepagehandshown name the four
// bus-game preference keys (aliases of ProfileKeys, where the names are written). The scene's
// music and click sounds live here too, so the other pages play them through Obj.
#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "profile/ProfileKeys.h"

namespace kb {
template <class C>
class ClassBuilder;
class Animator;
class AudioSource;
class Camera;
}  // namespace kb

class Menupage : public kb::Component {
public:
    kb::Ref<kb::Animator> _Thisanim;        // the main menu panel: "Open", "Close"
    kb::Ref<kb::GameObject> Menuset;        // scaled to one by MenuUp
    kb::Ref<kb::GameObject> Upgradeset;     // scaled to zero on the first frame and by MenuUp
    kb::Ref<kb::GameObject> Loadingset;     // loading overlay, hidden on the first frame
    kb::Ref<kb::GameObject> Roadobj;        // road scenery, hidden while another page is open
    kb::Ref<kb::GameObject> Busobj;         // the backdrop bus, shown on the first frame
    kb::Ref<kb::Camera> Buscamera;          // the menu camera; carries a Menucamanim

    static inline const std::string& Levelsunlocked = ProfileKeys::Levelsunlocked;
    static inline const std::string& Upgradestatus = ProfileKeys::Upgradestatus;
    static inline const std::string& Totalcash = ProfileKeys::Totalcash;
    static inline const std::string& Upgradepagehandshown = ProfileKeys::Upgradepagehandshown;

    // Set on the first menu visit of the run; never stored.
    static inline bool IsMenushown = false;

    kb::Ref<kb::GameObject> MenuTittle;     // hidden 5 s after the first frame
    kb::Ref<kb::GameObject> UpgradePage;    // the garage page
    kb::Ref<kb::GameObject> SettingsPage;
    kb::Ref<kb::Animator> Menusound;        // menu music; its object carries the music's source
    kb::Ref<kb::Animator> Levelsound;       // level-list music, likewise
    kb::Ref<kb::AudioSource> Buttonsound;
    kb::Ref<kb::AudioSource> Swipesound;

    // The live main menu page; a handle that reads empty once its scene is gone.
    static inline kb::Ref<Menupage> Obj;

    void Awake() override;
    void Start() override;

    void MenuUp();
    void MenuDown();
    void ShowUpgradeNow();
    void ShowSettingspage();
    void PlayMenusound();
    void Playlevelselectionsound();
    void Playbuttonsound();
    void Playswipesound();
    void CheckMutestatus();
    void ShowAchivements() {}
    void ShowLeaderboard() {}

    static void reflect(kb::ClassBuilder<Menupage>& c);

private:
    void HideTittle();
};
