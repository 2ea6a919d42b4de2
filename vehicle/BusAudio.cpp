/*
 * Start finds the bus among the parents and sets the engine loop going. Update then turns the
 * bus's revs, throttle, brake and speed into the loop's pitch and volume and into single brake
 * hisses. Without a bus Update does nothing, though Horn still works.
 */
#include "vehicle/BusAudio.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "vehicle/BusController.h"

namespace kb {

void BusAudio::Start() {
    bus_ = gameObject()->getComponentInParent<BusController>();
    if (engine && !engine->isPlaying()) {
        engine->loop = true;
        engine->play();
    }
}

void BusAudio::Horn() {
    if (horn && !horn->isPlaying()) horn->play();
}

void BusAudio::Update() {
    if (!bus_) return;
    float dt = Time::deltaTime();
    if (dt <= 0) return;
    // Maps bus revs of 0.25 to 1 onto 0 to 1, so 0.625 gives 0.5 and anything lower counts as
    // idle.
    float engineShare = clamp01((bus_->revs - 0.25f) / 0.75f);
    float throttle = clamp01(std::fabs(bus_->throttleInput()));
    // The note follows the engine's revs through the gears (it drops at each change up), and
    // rises a little more under load; a held bus idles.
    float want = bus_->held() ? 0 : clamp01(0.8f * engineShare + 0.35f * throttle);
    // Closes a share of the gap each frame: response 4 at 0.02 s moves 8 percent of the way. The
    // clamp prevents overshoot on frames longer than 0.25 s.
    revs += (want - revs) * clamp01(response * dt);
    if (engine) {
        engine->pitch = lerpf(idlePitch, fullPitch, revs);
        // Throttle lifts the volume before the revs catch up: full throttle at idle revs gives
        // 0.68 with the default volumes.
        engine->volume = lerpf(idleVolume, fullVolume, std::max(revs, throttle * 0.6f));
    }
    float kmh = std::fabs(bus_->speed);
    // The latch needs more than 8 to set and less than 1.5 to release, so creeping about at low
    // speed does not set off repeated hisses.
    if (bus_->brakeInput() > 0.2f && kmh > 8) braking_ = true;
    if (braking_ && kmh < 1.5f) {
        braking_ = false;
        if (brakes) {
            brakes->play();
            ++hisses;
        }
    }
}

void BusAudio::reflect(ClassBuilder<BusAudio>& c) {
    c.field("engine", &BusAudio::engine)
        .field("brakes", &BusAudio::brakes)
        .field("horn", &BusAudio::horn)
        .field("idlePitch", &BusAudio::idlePitch)
        .field("fullPitch", &BusAudio::fullPitch)
        .field("idleVolume", &BusAudio::idleVolume)
        .field("fullVolume", &BusAudio::fullVolume)
        .field("response", &BusAudio::response)
        .field("revs", &BusAudio::revs)
        .field("hisses", &BusAudio::hisses)
        .op("Horn", &BusAudio::Horn);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::BusAudio, BusAudio);
