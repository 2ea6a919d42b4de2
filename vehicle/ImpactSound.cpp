#include "vehicle/ImpactSound.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"

namespace kb {

void ImpactSound::FixedUpdate() {
    if (auto* rb = gameObject()->getComponent<Rigidbody>()) {
        recent_[next_] = rb->velocity();
        next_ = (next_ + 1) % kHistory;
    }
}

void ImpactSound::OnCollisionEnter(Collision& c) {
    if (c.gameObject && c.gameObject->tag == "Ground") return;
    bool haveNormal = length(c.normal) > 0.5f;
    auto along = [&](const Vec3& v) { return haveNormal ? std::fabs(dot(v, c.normal)) : length(v); };
    float speed = along(c.relativeVelocity);
    Vec3 other = c.rigidbody ? c.rigidbody->velocity() : Vec3{};
    // With normal (0,0,1), a still obstacle and a stored (3,0,8), this yields 8, not 8.5: sliding
    // along the surface adds nothing. If 8 is the highest, the defaults pick crash at volume 8/15,
    // about 0.53.
    for (const Vec3& v : recent_) speed = std::max(speed, along(v - other));
    if (speed < minSpeed) return;
    double now = Time::time();
    if (now - lastAt_ < cooldown) return;
    // Set before a source is chosen, so a hit that finds none still starts the cooldown.
    lastAt_ = now;
    AudioSource* s = speed >= crashSpeed && crash ? crash.get() : knock.get();
    if (!s) return;
    s->volume = clamp(speed / std::max(fullSpeed, 0.01f), 0.2f, 1.0f);
    s->play();
    ++impacts;
    lastImpactSpeed = speed;
}

void ImpactSound::reflect(ClassBuilder<ImpactSound>& c) {
    c.field("knock", &ImpactSound::knock)
        .field("crash", &ImpactSound::crash)
        .field("minSpeed", &ImpactSound::minSpeed)
        .field("crashSpeed", &ImpactSound::crashSpeed)
        .field("fullSpeed", &ImpactSound::fullSpeed)
        .field("cooldown", &ImpactSound::cooldown)
        .field("impacts", &ImpactSound::impacts)
        .field("lastImpactSpeed", &ImpactSound::lastImpactSpeed);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::ImpactSound, ImpactSound);
