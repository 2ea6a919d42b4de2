// A simulated body. Colliders on its object and on children without a body of their own make up
// its shape. Drag has the usual game-engine meaning: each fixed step the velocity is scaled by
// 1 / (1 + step * drag) (Bullet's own damping stays 0).
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace kb {

struct BodyState;  // the physics world's side of a body

class Rigidbody : public Component {
public:
    // Scene data. mass, drag and angularDrag are read at every step; isKinematic and useGravity
    // through their setters at run time (writes to the fields are picked up at the next step).
    float mass = 1;
    float drag = 0;
    float angularDrag = 0.05f;
    bool isKinematic = false;
    bool useGravity = true;
    float maxAngularVelocity = 7;  // rad/s
    Vec3 centerOfMass;             // local position; the object's origin by default
    bool interpolate = false;      // a rendering hint; the simulation ignores it
    // While set the step leaves the linear drag out (the value stays as written): for a body its
    // owner brakes another way for a while, so that a blow moves it by its mass.
    bool suspendDrag = false;

    Vec3 velocity() const;
    void setVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // rad/s, world space
    void setAngularVelocity(const Vec3& w);

    // A body made kinematic stops where it is; made dynamic again it falls under gravity. The
    // switch reaches the physics world at the next step (or the next velocity or force given to
    // this body), so a body held and released within one frame costs nothing.
    void setKinematic(bool k);
    void setUseGravity(bool g);

    // Applied over the next fixed step (world space, newtons / newton-metres).
    void addForce(const Vec3& force);
    void addForceAtPosition(const Vec3& force, const Vec3& worldPoint);
    void addTorque(const Vec3& torque);
    void addRelativeTorque(const Vec3& localTorque);
    // A torque in the body's own frame applied at every step until changed.
    Vec3 constantRelativeTorque;

    void sleep();
    void wakeUp();
    bool isSleeping() const;

    // Moves the object and the body to this pose and zeroes both velocities. Bodies a joint ties
    // to this one come along, at rest, in the pose relative to it they have now.
    void teleport(const Vec3& pos, const Quat& rot);
    // The same for this body alone: what a joint ties to it stays where it is (the caller places
    // the joined bodies itself, as a saved pose of them all is put back).
    void teleportAlone(const Vec3& pos, const Quat& rot);

    // World position of the centre of mass.
    Vec3 worldCenterOfMass() const;
    // Velocity of the body at a world point.
    Vec3 pointVelocity(const Vec3& worldPoint) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void reflect(ClassBuilder<Rigidbody>& c);

    BodyState* state() const { return state_; }

private:
    friend class PhysicsWorld;
    // The body's physics record with any pending kinematic switch applied first.
    BodyState* settled();
    BodyState* state_ = nullptr;
};

}  // namespace kb
