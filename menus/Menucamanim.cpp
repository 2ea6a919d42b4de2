/*
 * Each frame takes the camera part of the way towards facing its target and towards the wanted
 * field of view.
 */
#include "menus/Menucamanim.h"

#include "engine/core/Time.h"
#include "engine/reflect/Reflect.h"
#include "engine/view/Camera.h"

void Menucamanim::reflect(kb::ClassBuilder<Menucamanim>& c) {
    c.field("Targetobj", &Menucamanim::Targetobj)
        .field("Fieldofviewvalue", &Menucamanim::Fieldofviewvalue)
        .field("Thiscam", &Menucamanim::Thiscam)
        .field("rot", &Menucamanim::rot)
        .field("Newdir", &Menucamanim::Newdir);
}
KB_COMPONENT(Menucamanim);

namespace {

// Normalised linear interpolation along the shorter way round.
kb::Quat nlerp(const kb::Quat& a, const kb::Quat& b, float t) {
    // A quaternion and its negative are the same rotation; flipping b when the dot product is
    // negative avoids the long way round.
    const float s = kb::dot(a, b) < 0 ? -1.0f : 1.0f;
    return kb::normalize(kb::Quat{a.x + (b.x * s - a.x) * t, a.y + (b.y * s - a.y) * t,
                                  a.z + (b.z * s - a.z) * t, a.w + (b.w * s - a.w) * t});
}

}  // namespace

void Menucamanim::LateUpdate() {
    const float dt = kb::Time::deltaTime();
    kb::Transform& t = transform();
    if (kb::GameObject* target = Targetobj.get()) {
        rot = target->transform().position() - t.position();
        // A target standing on the camera gives no direction: keep the current one.
        if (kb::length(rot) > 1e-6f) {
            Newdir = kb::toEuler(kb::lookRotation(rot, kb::Vec3::up()));
            // The share turned grows with frame time: 0.02 s covers a tenth of the remaining way,
            // and 0.2 s or more covers all of it.
            t.setRotation(nlerp(t.rotation(), kb::fromEuler(Newdir), kb::clamp01(dt * 5)));
        }
    }
    // Slower than the turn: from 60 towards 45, a 0.02 s frame moves 0.3 degrees.
    if (kb::Camera* cam = Thiscam.get())
        cam->fieldOfView = kb::lerpf(cam->fieldOfView, Fieldofviewvalue, kb::clamp01(dt));
}
