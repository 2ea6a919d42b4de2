/*
 * Finds the lamp meshes and headlight beams below the bus once at start, then sets their glow each
 * frame from the public switches and the bus's brake state. Update advances the blink phase first,
 * because leftLit and rightLit depend on blinkOn. Lamps added below the bus after Start are not
 * picked up.
 */
#include "vehicle/BusLamps.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/view/Light.h"
#include "engine/view/MeshRenderer.h"
#include "vehicle/BusController.h"

namespace kb {

void BusLamps::reflect(ClassBuilder<BusLamps>& c) {
    c.field("tick", &BusLamps::tick)
        .field("blinkHz", &BusLamps::blinkHz)
        .field("headColor", &BusLamps::headColor)
        .field("brakeColor", &BusLamps::brakeColor)
        .field("indicatorColor", &BusLamps::indicatorColor)
        .field("headlights", &BusLamps::headlights)
        .field("leftIndicator", &BusLamps::leftIndicator)
        .field("rightIndicator", &BusLamps::rightIndicator)
        .field("hazards", &BusLamps::hazards)
        .field("blinkOn", &BusLamps::blinkOn)
        .field("braking", &BusLamps::braking)
        .op("toggleHeadlights", &BusLamps::toggleHeadlights)
        .op("toggleLeft", &BusLamps::toggleLeft)
        .op("toggleRight", &BusLamps::toggleRight)
        .op("toggleHazards", &BusLamps::toggleHazards);
}
KB_COMPONENT_NAMED(kb::BusLamps, BusLamps);

namespace {
// An unlit lamp gets black emission, so it stops glowing but stays visible as a mesh.
void light(const std::vector<MeshRenderer*>& lamps, bool on, const Color& c) {
    const Color want = on ? c : Color{0, 0, 0, 1};
    for (MeshRenderer* m : lamps) m->emission = want;
}
}  // namespace

int BusLamps::lampCount() const {
    return static_cast<int>(head_.size() + brake_.size() + left_.size() + right_.size());
}

void BusLamps::findLamps() {
    head_.clear();
    brake_.clear();
    left_.clear();
    right_.clear();
    beams_.clear();
    std::vector<Transform*> todo{&transform()};
    // Walks the whole hierarchy with an explicit stack, starting at the bus's own object.
    while (!todo.empty()) {
        Transform* t = todo.back();
        todo.pop_back();
        for (Transform* child : t->children()) todo.push_back(child);
        if (t->gameObject()->name == "Headbeam")
            if (auto* beam = t->gameObject()->getComponent<Light>()) beams_.push_back(beam);
        auto* m = t->gameObject()->getComponent<MeshRenderer>();
        if (!m) continue;
        // The mesh's node name takes precedence; the object's name serves only when that is empty.
        const std::string& n = m->node.empty() ? t->gameObject()->name : m->node;
        if (n == "lamp_head") head_.push_back(m);
        else if (n == "lamp_brake") brake_.push_back(m);
        else if (n == "lamp_indicator_L") left_.push_back(m);
        else if (n == "lamp_indicator_R") right_.push_back(m);
    }
}

void BusLamps::Start() {
    findLamps();
    bus_ = gameObject()->getComponent<BusController>();
}

void BusLamps::Update() {
    const bool blinking = leftIndicator || rightIndicator || hazards;
    if (blinking) {
        const float was = phase_;
        // The phase counts flashes and wraps at 1: at 1.5 Hz a cycle lasts about 0.67 s, lit for
        // the first half.
        phase_ = std::fmod(phase_ + Time::deltaTime() * blinkHz, 1.0f);
        // A drop in phase means a new cycle has begun, so the tick still sounds when a long frame
        // skips the dark half.
        const bool on = phase_ < 0.5f;
        // A tick as each flash comes on.
        if (on && (!blinkOn || phase_ < was))
            if (AudioSource* s = tick.get()) s->play();
        blinkOn = on;
    } else {
        // Restarting from zero makes the next signal begin with its lit half.
        phase_ = 0;
        blinkOn = false;
    }
    // This is the brake after the pedals are swapped, so backing up on the brake pedal alone does
    // not light the lamps.
    braking = bus_ && (bus_->brakeInput() > 0 || bus_->held());
    light(head_, headlights, headColor);
    for (Light* beam : beams_)
        if (beam->enabled() != headlights) beam->setEnabled(headlights);
    light(brake_, braking, brakeColor);
    light(left_, leftLit(), indicatorColor);
    light(right_, rightLit(), indicatorColor);
}

}  // namespace kb
