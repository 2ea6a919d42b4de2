// The Bullet world behind Rigidbody, the colliders and WheelCollider: single-threaded, one
// Bullet step per engine fixed step (0.02 s), deterministic for the same scene and inputs.
//
// Each fixed step (after every FixedUpdate): poses moved by game code are pushed into Bullet
// (a moved transform teleports its body), drag and constant torques are applied, Bullet steps,
// angular velocities are capped, poses are written back, then the trigger enter/stay/exit and
// collision enter reports found in the step are handed out. Reports are buffered while the step
// runs and dispatched after it, so a component may destroy, disable or move things freely.
//
// The engine owns the world and keeps it while something physical does: it is created with the
// first body, collider or wheel and let go once the last one has gone and no step is running, so
// every engine reset and scene load starts from a fresh, identical Bullet world.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"

namespace kb {

class Rigidbody;
class Collider;
class WheelCollider;
class HingeJoint;

class PhysicsWorld {
public:
    // The engine's world, created on first use.
    static PhysicsWorld& get();
    // The engine's world if it exists, else null.
    static PhysicsWorld* existing();

    PhysicsWorld();
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // One engine fixed step; reports go out after Bullet's step, before this returns.
    void fixedStep(float dt);
    // Nothing registered and no step or report hand-out under way: the engine may let it go.
    bool idle() const;

    // Called by the components as they come alive and go.
    void addBody(Rigidbody& rb);
    void removeBody(Rigidbody& rb);
    void addCollider(Collider& c);
    void removeCollider(Collider& c);
    void addWheel(WheelCollider& w);
    void removeWheel(WheelCollider& w);
    void addJoint(HingeJoint& j);
    void removeJoint(HingeJoint& j);
    // Kinematic and gravity switches, mass changes.
    void refreshBody(Rigidbody& rb);
    // The body's bounds for ray casts after it was moved outside a step.
    void refreshBounds(Rigidbody& rb);
    // The bodies a holding joint ties to rb (at most `max`), each with its object's pose in the
    // frame of rb's object as the simulation has them now: Rigidbody::teleport carries them along.
    int joinedPoses(const Rigidbody& rb, Rigidbody** bodies, Vec3* relPos, Quat* relRot, int max) const;

    bool raycast(const Vec3& origin, const Vec3& dir, float maxDistance, RaycastHit& out, uint32_t layerMask);

    // Bit pattern hash of every body's pose and velocities, in creation order.
    uint64_t stateHash() const;
    int bodyCount() const;
    int colliderCount() const;
    int holdingJointCount() const;
    uint64_t stepCount() const;

    struct Impl;
    Impl& impl() { return *impl_; }

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace kb
