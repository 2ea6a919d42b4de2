/*
 * Polls the controller for its two triggers and turns them into a gradual fade or an immediate
 * return to full volume.
 */
#include "menus/Menumusicanim.h"

#include "engine/anim/Animator.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"

void Menumusicanim::reflect(kb::ClassBuilder<Menumusicanim>& c) {
    c.field("Controller", &Menumusicanim::Controller)
        .field("Music", &Menumusicanim::Music)
        .field("Fullvolume", &Menumusicanim::Fullvolume)
        .field("Fadeseconds", &Menumusicanim::Fadeseconds);
}
KB_COMPONENT(Menumusicanim);

void Menumusicanim::Update() {
    kb::Animator* a = Controller.get();
    kb::AudioSource* music = Music.get();
    if (!a || !music) return;
    const bool in = a->isTriggerSet("In");
    const bool out = a->isTriggerSet("Out");
    if (in || out) {
        // With both triggers pending, the one set last decides.
        fading_ = in && (!out || a->lastTrigger == "In");
        a->resetTrigger("In");
        a->resetTrigger("Out");
        if (!fading_) music->volume = Fullvolume;
    }
    if (!fading_) return;
    // Unscaled time lets the fade run while the game is paused. At volume 1 and 0.5 s, a 0.02 s
    // frame takes off 0.04; a Fadeseconds of 0 or less silences the track in one step.
    const float step = Fadeseconds > 0 ? Fullvolume * kb::Time::unscaledDeltaTime() / Fadeseconds : Fullvolume;
    music->volume = kb::moveTowardsf(music->volume, 0, step);
    if (music->volume <= 0) {
        music->stop();
        fading_ = false;
    }
}
