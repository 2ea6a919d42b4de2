/*
 * Opens and closes the settings page, switches the run-wide mute and pays the video bonus. Either
 * mute button writes the flag, calls the menu's mute check and then sets the page's own buttons
 * from the flag. Going back to the menu switches this page off and leaves a delayed call to bring
 * the menu up.
 */
#include "menus/Settingspage.h"

#include "engine/anim/Animator.h"
#include "engine/view/Camera.h"
#include "menus/Menupage.h"
#include "profile/Storepage.h"

void Settingspage::reflect(kb::ClassBuilder<Settingspage>& c) {
    c.staticField("Obj", &Settingspage::Obj)
        .field("_Thisanim", &Settingspage::_Thisanim)
        .staticField("IsMute", &Settingspage::IsMute)
        .field("MuteObj", &Settingspage::MuteObj)
        .field("Unmuteobj", &Settingspage::Unmuteobj)
        .op("Settingsup", &Settingspage::Settingsup)
        .op("Settingsdown", &Settingspage::Settingsdown)
        .op("ShowMenupagenow", &Settingspage::ShowMenupagenow)
        .op("Mutenow", &Settingspage::Mutenow)
        .op("UnMuteNow", &Settingspage::UnMuteNow)
        .op("Addvideobonus", &Settingspage::Addvideobonus);
}
KB_COMPONENT(Settingspage);

void Settingspage::Awake() { Obj = this; }

void Settingspage::Settingsup() {
    if (kb::Animator* a = _Thisanim.get()) a->setTrigger("Open");
    // The mute flag belongs to the whole run, not to this page, so the buttons are matched to it
    // at each opening.
    Checkbuttonstatus();
}

void Settingspage::Settingsdown() {
    if (kb::Animator* a = _Thisanim.get()) a->setTrigger("Close");
}

void Settingspage::ShowMenupagenow() {
    Settingsdown();
    gameObject()->setActive(false);
    if (Menupage* menu = Menupage::Obj.get()) {
        if (kb::Camera* cam = menu->Buscamera.get()) cam->fieldOfView = 60;
        // Queued on the menu, as this page is already switched off.
        menu->Invoke(&Menupage::MenuUp, 0.45f);
    }
    if (Menupage* menu = Menupage::Obj.get()) menu->Playbuttonsound();
}

void Settingspage::Mutenow() {
    // IsMute is a reference to Soundmuted, so this changes the run-wide flag itself, before
    // Checkbuttonstatus reads it.
    IsMute = true;
    if (Menupage* menu = Menupage::Obj.get()) menu->CheckMutestatus();
    Checkbuttonstatus();
}

void Settingspage::UnMuteNow() {
    IsMute = false;
    if (Menupage* menu = Menupage::Obj.get()) menu->CheckMutestatus();
    Checkbuttonstatus();
}

// Each call pays another 1000, so call it once per watched video.
void Settingspage::Addvideobonus() { Storepage::Addcash(kVideobonus); }

void Settingspage::Checkbuttonstatus() {
    kb::GameObject* muted = MuteObj.get();
    kb::GameObject* unmuted = Unmuteobj.get();
    if (muted) muted->setActive(false);
    if (unmuted) unmuted->setActive(false);
    if (IsMute) {
        if (muted) muted->setActive(true);
    } else if (unmuted) {
        unmuted->setActive(true);
    }
}
