// One wheel of a vehicle: a suspended ray from the wheel's position down the body's -Y axis.
// The wheels of a body carry it on the ground and drive it (a raycast vehicle per body).
// Motor torque and brake torque are in newton-metres, the steer angle in degrees (positive to
// the right). A disabled wheel does not touch the ground.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace kb {

class Collider;
class Rigidbody;
struct WheelState;

class WheelCollider : public Component {
public:
    // Scene data, read when the wheel is enabled.
    float radius = 0.5f;
    float suspensionDistance = 0.3f;  // travel of the suspension, metres
    float mass = 20;
    Vec3 center;                      // local offset of the wheel's centre at rest
    float suspensionStiffness = 30;   // spring rate per kilogram of the body's mass (1/s^2)
    float suspensionDamping = 4.4f;   // compression / relaxation damping, per kilogram
    float friction = 1.6f;            // tyre grip: longest friction force / load (read every step)

    // Run time.
    float motorTorque = 0;
    float brakeTorque = 0;
    float steerAngle = 0;

    bool isGrounded() const;
    // Read-out of isGrounded after each step (for scripts and the HUD).
    bool grounded = false;
    // Ground contact point (valid when grounded), world space.
    Vec3 contactPoint() const;
    // The collider the wheel stood on at the last step (null in the air).
    Collider* groundCollider() const;
    // Rotation rate of the wheel, revolutions per minute.
    float rpm() const;
    // World pose of the wheel's centre, for a wheel model.
    void worldPose(Vec3& pos, Quat& rot) const;

    Rigidbody* attachedRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void reflect(ClassBuilder<WheelCollider>& c);

    WheelState* state() const { return state_; }

private:
    friend class PhysicsWorld;
    WheelState* state_ = nullptr;
};

}  // namespace kb
