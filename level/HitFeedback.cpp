/*
 * Compares the health in UIcontrol with the value stored on the previous update and turns a drop
 * into flash, sound, camera shake and a larger Hits. The first update only stores the health,
 * since lastHealth_ starts at -1 and no drop can be measured yet. The flash fade and the bar
 * colour run on every update that finds a UIcontrol, hit or not.
 */
#include "level/HitFeedback.h"

#include <algorithm>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "level/UIcontrol.h"
#include "vehicle/ChaseCamera.h"

void HitFeedback::reflect(kb::ClassBuilder<HitFeedback>& c) {
    c.field("Flash", &HitFeedback::Flash)
        .field("Healthbar", &HitFeedback::Healthbar)
        .field("Hitsound", &HitFeedback::Hitsound)
        .field("Flashseconds", &HitFeedback::Flashseconds)
        .field("Flashalpha", &HitFeedback::Flashalpha)
        .field("Shakeseconds", &HitFeedback::Shakeseconds)
        .field("Shakemetres", &HitFeedback::Shakemetres)
        .field("Hits", &HitFeedback::Hits);
}
KB_COMPONENT(HitFeedback);

void HitFeedback::Start() {
    if (kb::Image* f = Flash.get()) f->color.a = 0;
}

void HitFeedback::Update() {
    const UIcontrol* ui = UIcontrol::Obj.get();
    if (!ui) return;
    const int health = ui->Damagecount;
    // A rise (the continue page's repair, a new run) is no hit.
    if (lastHealth_ >= 0 && health < lastHealth_) {
        // Adds the points lost, not the number of blows: a fall from 5 to 3 between two updates
        // adds 2 but starts one flash.
        Hits += lastHealth_ - health;
        flashLeft_ = Flashseconds;
        if (kb::AudioSource* s = Hitsound.get()) s->play();
        kb::ChaseCamera::shake(Shakeseconds, Shakemetres);
    }
    lastHealth_ = health;

    if (kb::Image* f = Flash.get()) {
        flashLeft_ = std::max(0.0f, flashLeft_ - kb::Time::deltaTime());
        // Linear fade: with 0.35 seconds and alpha 0.45, half the time left gives 0.225. A zero
        // duration would divide by zero, so it shows no flash.
        f->color.a = Flashseconds > 0 ? Flashalpha * flashLeft_ / Flashseconds : 0;
    }
    if (kb::Image* bar = Healthbar.get()) {
        const float share = ui->Initialdamage > 0 ? static_cast<float>(health) / static_cast<float>(ui->Initialdamage) : 0;
        if (share > 0.6f) bar->color = {0.2f, 0.85f, 0.3f, 1};
        else if (share > 0.3f) bar->color = {0.95f, 0.7f, 0.1f, 1};
        else bar->color = {0.9f, 0.2f, 0.15f, 1};
    }
}
