// Bullet shapes from the colliders' scaled dimensions, and a body's compound and mass.
#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace kb {

// Sizes are fixed from the world scale at the moment of the call, so a later scale change shows
// only after another call. Absolute values are used because a mirrored (negative) scale would
// otherwise give negative extents.
void PhysicsWorld::Impl::buildShape(ColliderState& cs) {
    Collider* c = cs.c;
    Vec3 s = c->gameObject()->transform().lossyScale();
    Vec3 as{std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    cs.kind = c->shape();
    cs.trigger = c->isTrigger;
    switch (cs.kind) {
    case ColliderShape::Box: {
        auto* box = static_cast<BoxCollider*>(c);
        cs.half = scale(box->size, as) * 0.5f;
        // Bullet takes half extents: a size of 2 at scale -3 gives 3. The floor keeps a flat or
        // zero-scaled box from having no thickness; a size of 0 becomes 0.001.
        cs.half = {std::max(cs.half.x, 1e-3f), std::max(cs.half.y, 1e-3f), std::max(cs.half.z, 1e-3f)};
        cs.shape = std::make_unique<btBoxShape>(toBt(cs.half));
        break;
    }
    case ColliderShape::Sphere: {
        auto* sp = static_cast<SphereCollider*>(c);
        // A sphere cannot stretch, so the largest axis wins: radius 0.5 at scale (1, 2, 3) gives
        // 1.5.
        cs.radius = std::max(1e-3f, sp->radius * std::max(as.x, std::max(as.y, as.z)));
        cs.shape = std::make_unique<btSphereShape>(cs.radius);
        break;
    }
    case ColliderShape::Capsule: {
        auto* cap = static_cast<CapsuleCollider*>(c);
        cs.axis = std::clamp(cap->direction, 0, 2);
        float axisScale = cs.axis == 0 ? as.x : (cs.axis == 1 ? as.y : as.z);
        float other = cs.axis == 0 ? std::max(as.y, as.z) : (cs.axis == 1 ? std::max(as.x, as.z) : std::max(as.x, as.y));
        cs.radius = std::max(1e-3f, cap->radius * other);
        // Height includes both caps, while Bullet wants the distance between the cap centres.
        // Height 2 and radius 0.5 leave a half segment of 0.5; height 1 and radius 1 would go
        // negative, so it stops at 0 and the capsule is a ball.
        cs.halfSegment = std::max(0.0f, cap->height * axisScale * 0.5f - cs.radius);
        if (cs.axis == 0) cs.shape = std::make_unique<btCapsuleShapeX>(cs.radius, cs.halfSegment * 2);
        else if (cs.axis == 1) cs.shape = std::make_unique<btCapsuleShape>(cs.radius, cs.halfSegment * 2);
        else cs.shape = std::make_unique<btCapsuleShapeZ>(cs.radius, cs.halfSegment * 2);
        break;
    }
    }
}

void PhysicsWorld::Impl::setBodyMassProps(BodyState& b) {
    btRigidBody& body = *b.body;
    // Zero mass is how Bullet marks a body that forces cannot move.
    if (b.kinematic) {
        body.setMassProps(0, btVector3(0, 0, 0));
    } else {
        btScalar mass = btMax(btScalar(1e-4f), btScalar(b.mass));
        btVector3 inertia(0, 0, 0);
        // Inertia comes from the shape the body holds now, so a new shape must be set before this
        // runs.
        if (b.compound->getNumChildShapes() > 0) body.getCollisionShape()->calculateLocalInertia(mass, inertia);
        else btSphereShape(0.5f).calculateLocalInertia(mass, inertia);
        body.setMassProps(mass, inertia);
    }
    body.updateInertiaTensor();
}

void PhysicsWorld::Impl::rebuildCompound(BodyState& b) {
    // Children in registration order, so a rebuilt body is the same body.
    std::sort(b.solids.begin(), b.solids.end(),
              [](const ColliderState* x, const ColliderState* y) { return x->serial < y->serial; });
    while (b.compound->getNumChildShapes() > 0) b.compound->removeChildShapeByIndex(b.compound->getNumChildShapes() - 1);
    // childIndex must match the position in the compound, so both are assigned in the same sorted
    // pass.
    for (size_t k = 0; k < b.solids.size(); ++k) {
        b.solids[k]->childIndex = static_cast<int>(k);
        b.compound->addChildShape(b.solids[k]->local, b.solids[k]->shape.get());
    }
    b.compound->recalculateLocalAabb();
    // One shape at the centre of mass needs no compound around it; Bullet's compound pairs cost
    // more than plain ones.
    const bool single = b.solids.size() == 1 && b.solids[0]->local.getOrigin().isZero() &&
                        b.solids[0]->local.getBasis() == btMatrix3x3::getIdentity();
    btCollisionShape* shape = single ? b.solids[0]->shape.get() : static_cast<btCollisionShape*>(b.compound.get());
    // The body is out of the world while its shape and mass change, so no cached collision pair
    // outlives the shape it was made for.
    leaveWorld(b);
    b.body->setCollisionShape(shape);
    setBodyMassProps(b);
    enterWorld(b);
}

}  // namespace kb
