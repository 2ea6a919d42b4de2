/*
 * Ties a wheel component to the physics world and reads the results back. Enabling hands the wheel
 * to PhysicsWorld and disabling takes it out; in between, the read-outs go through state_ to
 * Bullet's btWheelInfo. Each of them has a fallback for a wheel without that record.
 */
#include "engine/physics/WheelCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace kb {

void WheelCollider::reflect(ClassBuilder<WheelCollider>& c) {
    c.field("radius", &WheelCollider::radius)
        .field("suspensionDistance", &WheelCollider::suspensionDistance)
        .field("mass", &WheelCollider::mass)
        .field("center", &WheelCollider::center)
        .field("suspensionStiffness", &WheelCollider::suspensionStiffness)
        .field("suspensionDamping", &WheelCollider::suspensionDamping)
        .field("friction", &WheelCollider::friction)
        .field("motorTorque", &WheelCollider::motorTorque)
        .field("brakeTorque", &WheelCollider::brakeTorque)
        .field("steerAngle", &WheelCollider::steerAngle)
        .field("grounded", &WheelCollider::grounded)
        .op("isGrounded", &WheelCollider::isGrounded);
}
KB_COMPONENT_NAMED(kb::WheelCollider, WheelCollider);

void WheelCollider::OnEnable() { PhysicsWorld::get().addWheel(*this); }
void WheelCollider::OnDisable() {
    // The field is a stored copy, so it would otherwise keep its last value while the wheel is
    // off.
    grounded = false;
    if (PhysicsWorld* w = PhysicsWorld::existing()) w->removeWheel(*this);
    Engine::get().releasePhysicsIfIdle();
}
void WheelCollider::OnDestroy() { OnDisable(); }

bool WheelCollider::isGrounded() const {
    const btWheelInfo* info = wheelInfoOf(state_);
    return info && info->m_raycastInfo.m_isInContact;
}

Vec3 WheelCollider::contactPoint() const {
    const btWheelInfo* info = wheelInfoOf(state_);
    return info ? fromBt(info->m_raycastInfo.m_contactPointWS) : Vec3{};
}

Collider* WheelCollider::groundCollider() const {
    const btWheelInfo* info = wheelInfoOf(state_);
    // A non-null info is taken to mean that state_ is set too, so state_ is not tested again.
    return info && info->m_raycastInfo.m_isInContact ? state_->ground.get() : nullptr;
}

float WheelCollider::rpm() const {
    const btWheelInfo* info = wheelInfoOf(state_);
    float dt = Time::fixedDeltaTime();
    if (!info || dt <= 0) return 0;
    // Radians turned in one step become revolutions per minute: 0.2 rad in a 0.02 s step is 10
    // rad/s, about 95.5 rpm.
    return static_cast<float>(info->m_deltaRotation) / dt * 60.0f / (2 * kPi);
}

void WheelCollider::worldPose(Vec3& pos, Quat& rot) const {
    const btWheelInfo* info = wheelInfoOf(state_);
    if (!info) {
        // Without a wheel record this gives the rest pose, with no steering or suspension travel
        // in it.
        pos = gameObject()->transform().transformPoint(center);
        rot = gameObject()->transform().rotation();
        return;
    }
    const btTransform& t = info->m_worldTransform;
    pos = fromBt(t.getOrigin());
    rot = fromBt(t.getRotation());
}

Rigidbody* WheelCollider::attachedRigidbody() const {
    if (state_ && state_->body) return state_->body->rb;
    return gameObject()->getComponentInParent<Rigidbody>();
}

}  // namespace kb
