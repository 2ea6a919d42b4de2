/*
 * Shows and hides the main menu, opens the pages reached from it and plays the scene's shared
 * sounds. Start schedules MenuUp, and the methods that open another page run MenuDown first, so
 * the menu closes before the new page is activated. Panels and music are driven by setting
 * triggers on their animators, which other components such as Menumusicanim consume. Scene
 * references go through helpers or checks that skip an empty handle, so a scene may leave some
 * unset.
 */
#include "menus/Menupage.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/log/Log.h"
#include "engine/reflect/Reflect.h"
#include "engine/view/Camera.h"
#include "menus/Menucamanim.h"
#include "menus/Settingspage.h"
#include "profile/Storepage.h"

void Menupage::reflect(kb::ClassBuilder<Menupage>& c) {
    // The key names are constants: scripts and tools may read them, nothing may change them.
    c.field("_Thisanim", &Menupage::_Thisanim)
        .field("Menuset", &Menupage::Menuset)
        .field("Upgradeset", &Menupage::Upgradeset)
        .field("Loadingset", &Menupage::Loadingset)
        .field("Roadobj", &Menupage::Roadobj)
        .field("Busobj", &Menupage::Busobj)
        .field("Buscamera", &Menupage::Buscamera)
        .staticGetter("Levelsunlocked", +[]() { return Menupage::Levelsunlocked; })
        .staticGetter("Upgradestatus", +[]() { return Menupage::Upgradestatus; })
        .staticGetter("Totalcash", +[]() { return Menupage::Totalcash; })
        .staticGetter("Upgradepagehandshown", +[]() { return Menupage::Upgradepagehandshown; })
        .staticField("IsMenushown", &Menupage::IsMenushown)
        .field("MenuTittle", &Menupage::MenuTittle)
        .field("UpgradePage", &Menupage::UpgradePage)
        .field("SettingsPage", &Menupage::SettingsPage)
        .field("Menusound", &Menupage::Menusound)
        .field("Levelsound", &Menupage::Levelsound)
        .field("Buttonsound", &Menupage::Buttonsound)
        .field("Swipesound", &Menupage::Swipesound)
        .staticField("Obj", &Menupage::Obj)
        .op("MenuUp", &Menupage::MenuUp)
        .op("MenuDown", &Menupage::MenuDown)
        .op("ShowUpgradeNow", &Menupage::ShowUpgradeNow)
        .op("ShowSettingspage", &Menupage::ShowSettingspage)
        .op("PlayMenusound", &Menupage::PlayMenusound)
        .op("Playlevelselectionsound", &Menupage::Playlevelselectionsound)
        .op("Playbuttonsound", &Menupage::Playbuttonsound)
        .op("Playswipesound", &Menupage::Playswipesound)
        .op("CheckMutestatus", &Menupage::CheckMutestatus)
        .op("HideTittle", &Menupage::HideTittle)
        .op("ShowAchivements", &Menupage::ShowAchivements)
        .op("ShowLeaderboard", &Menupage::ShowLeaderboard);
}

KB_COMPONENT(Menupage);

namespace {

// Scaling to zero hides an object while leaving it active, so its components keep running, unlike
// with setActive(false).
void scaleTo(const kb::Ref<kb::GameObject>& obj, float s) {
    if (kb::GameObject* g = obj.get()) g->transform().setLocalScale({s, s, s});
}

void setActive(const kb::Ref<kb::GameObject>& obj, bool on) {
    if (kb::GameObject* g = obj.get()) g->setActive(on);
}

// The music objects carry their audio source beside their controller.
kb::AudioSource* sourceOf(const kb::Ref<kb::Animator>& anim) {
    // Gives null for an empty handle and for an object without a source, so callers test the
    // result.
    kb::Animator* a = anim.get();
    return a ? a->gameObject()->getComponent<kb::AudioSource>() : nullptr;
}

void trigger(const kb::Ref<kb::Animator>& anim, const char* name) {
    if (kb::Animator* a = anim.get()) a->setTrigger(name);
}

}  // namespace

void Menupage::Awake() {
    Storepage::Initializedata();
    Obj = this;
}

void Menupage::Start() {
    scaleTo(Upgradeset, 0);
    // Both branches schedule the same MenuUp; they differ in the log line and in raising the flag
    // on the first visit.
    if (IsMenushown) {
        Invoke(&Menupage::MenuUp, 0.15f);
        kb::log::debug("Upgrade is shown");
    } else {
        IsMenushown = true;
        Invoke(&Menupage::MenuUp, 0.15f);
        kb::log::debug("MenuUp is done");
    }
    PlayMenusound();
    // Run at each menu start because the mute flag is a static of Settingspage, while the sources
    // belong to this scene.
    CheckMutestatus();
    setActive(Loadingset, false);
    setActive(Busobj, true);
    // MenuDown may hide the title earlier; hiding it a second time changes nothing.
    Invoke(&Menupage::HideTittle, 5.0f);
}

void Menupage::MenuUp() {
    // Sets only the goal; the Menucamanim on the camera eases the actual field of view towards it
    // over the following frames.
    if (kb::Camera* cam = Buscamera.get())
        if (auto* anim = cam->gameObject()->getComponent<Menucamanim>()) anim->Fieldofviewvalue = 45;
    trigger(_Thisanim, "Open");
    scaleTo(Menuset, 1);
    scaleTo(Upgradeset, 0);
    scaleTo(Roadobj, 1);
}

// The title belongs to the main menu alone: a page opened over it must not show it.
void Menupage::MenuDown() {
    // Menuset is not scaled here; the "Close" trigger is left to whatever follows the panel's
    // controller.
    trigger(_Thisanim, "Close");
    scaleTo(Roadobj, 0);
    HideTittle();
}

void Menupage::ShowUpgradeNow() {
    // MenuDown comes first so that the road and title are gone when the garage page appears.
    MenuDown();
    setActive(UpgradePage, true);
    Playbuttonsound();
}

void Menupage::ShowSettingspage() {
    MenuDown();
    setActive(SettingsPage, true);
    Playbuttonsound();
}

// The trigger names read backwards: to Menumusicanim "Out" means full volume and "In" means fade
// out and stop. So this brings up the menu music and fades the level-list music. Triggers do not
// start a track, hence the explicit play.
void Menupage::PlayMenusound() {
    trigger(Menusound, "Out");
    trigger(Levelsound, "In");
    if (kb::AudioSource* s = sourceOf(Menusound)) s->play();
}

// Mirror image of PlayMenusound, with the two tracks swapped.
void Menupage::Playlevelselectionsound() {
    trigger(Menusound, "In");
    trigger(Levelsound, "Out");
    if (kb::AudioSource* s = sourceOf(Levelsound)) s->play();
}

void Menupage::Playbuttonsound() {
    if (kb::AudioSource* s = Buttonsound.get()) s->play();
}

void Menupage::Playswipesound() {
    if (kb::AudioSource* s = Swipesound.get()) s->play();
}

// Each source holds its own mute value, so this has to be called again after Settingspage::IsMute
// changes.
void Menupage::CheckMutestatus() {
    const bool mute = Settingspage::IsMute;
    if (kb::AudioSource* s = sourceOf(Menusound)) s->mute = mute;
    if (kb::AudioSource* s = sourceOf(Levelsound)) s->mute = mute;
    if (kb::AudioSource* s = Buttonsound.get()) s->mute = mute;
    if (kb::AudioSource* s = Swipesound.get()) s->mute = mute;
}

// Nothing in this class shows the title again once it is hidden.
void Menupage::HideTittle() { setActive(MenuTittle, false); }
