// A knock or a crash when the vehicle hits something: one sound per new contact, chosen and
// scaled by the speed of the impact (the closing speed along the contact normal), never
// more often than `cooldown` seconds. Contacts with objects tagged "Ground" make none. A contact
// is reported after the solver has already stopped the vehicle, so the impact speed also looks
// at the vehicle's own velocity over the last few physics steps.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace kb {

class AudioSource;
struct Collision;

class ImpactSound : public Component {
public:
    Ref<AudioSource> knock;  // light impacts
    Ref<AudioSource> crash;  // from crashSpeed up
    float minSpeed = 1.5f;    // m/s; slower touches are silent
    float crashSpeed = 6;     // m/s
    float fullSpeed = 15;     // m/s at full volume
    float cooldown = 0.3f;    // seconds

    int impacts = 0;          // sounds played (read-only in practice)
    float lastImpactSpeed = 0;

    void FixedUpdate() override;
    void OnCollisionEnter(Collision& c) override;
    static void reflect(ClassBuilder<ImpactSound>& c);

private:
    static constexpr int kHistory = 4;
    double lastAt_ = -1e9;
    Vec3 recent_[kHistory]{};
    int next_ = 0;
};

}  // namespace kb
