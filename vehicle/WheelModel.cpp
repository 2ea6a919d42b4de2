/*
 * Each LateUpdate adds the collider's rpm to a running roll angle, then poses the model from the
 * collider's position and the chassis's rotation.
 */
#include "vehicle/WheelModel.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace kb {

void WheelModel::LateUpdate() {
    WheelCollider* w = wheel.get();
    if (!w) return;
    spin = wrapDegrees(spin + w->rpm() / 60.0f * 360.0f * Time::deltaTime());
    Vec3 pos;
    Quat ignored;
    w->worldPose(pos, ignored);
    // The chassis's rotation, not the wheel's own basis: that one is mirrored on some axles.
    const Transform& body = w->attachedRigidbody() ? w->attachedRigidbody()->transform() : w->transform();
    // Applied right to left: roll about the axle, then steer, then chassis; with roll and steer
    // swapped, the steer axis would tumble as the wheel rolls.
    Quat rot = body.rotation() * angleAxis(w->steerAngle, Vec3::up()) * angleAxis(spin, Vec3::right());
    transform().setPositionAndRotation(pos, rot);
}

void WheelModel::reflect(ClassBuilder<WheelModel>& c) {
    c.field("wheel", &WheelModel::wheel).field("spin", &WheelModel::spin);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::WheelModel, WheelModel);
