#include "engine/physics/PhysicsWorld.h"

#include "engine/core/BlockPool.h"
#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace kb {

namespace {
// Bullet allocates and frees pair algorithms, manifolds, broadphase nodes and arrays as bodies meet
// and part, and as held cars are taken out of the world and put back; its blocks are recycled so
// that a busy step does not call malloc. Set before main: no Bullet block exists yet to mismatch.
void* bulletAlloc(size_t size) { return pool::allocate(size); }
void bulletFree(void* p) { pool::release(p); }
const bool kBulletRecycles = [] {
    btAlignedAllocSetCustom(bulletAlloc, bulletFree);
    return true;
}();
}  // namespace

PhysicsWorld& PhysicsWorld::get() { return Engine::get().physics(); }
PhysicsWorld* PhysicsWorld::existing() { return Engine::get().physicsIfAny(); }

PhysicsWorld::PhysicsWorld() : impl_(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

bool PhysicsWorld::idle() const {
    const Impl& m = *impl_;
    return !m.inStep && !m.dispatching && m.bodies.empty() && m.colliders.empty() && m.wheels.empty() &&
           m.joints.empty();
}

int PhysicsWorld::bodyCount() const { return static_cast<int>(impl_->bodies.size()); }
int PhysicsWorld::colliderCount() const { return static_cast<int>(impl_->colliders.size()); }
uint64_t PhysicsWorld::stepCount() const { return impl_->steps; }

uint64_t PhysicsWorld::stateHash() const {
    uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const void* p, size_t n) {
        auto* c = static_cast<const unsigned char*>(p);
        for (size_t k = 0; k < n; ++k) {
            h ^= c[k];
            h *= 1099511628211ull;
        }
    };
    for (auto& b : impl_->bodies) {
        const btTransform& t = b->body->getWorldTransform();
        btScalar v[13] = {t.getOrigin().x(), t.getOrigin().y(), t.getOrigin().z(),
                          t.getRotation().x(), t.getRotation().y(), t.getRotation().z(), t.getRotation().w(),
                          b->body->getLinearVelocity().x(), b->body->getLinearVelocity().y(),
                          b->body->getLinearVelocity().z(), b->body->getAngularVelocity().x(),
                          b->body->getAngularVelocity().y(), b->body->getAngularVelocity().z()};
        mix(v, sizeof v);
    }
    return h;
}

Rigidbody* PhysicsWorld::Impl::nearestBody(GameObject* go) const {
    for (GameObject* g = go; g; g = g->parent())
        if (auto* rb = g->getComponent<Rigidbody>(); rb && rb->state()) return rb;
    return nullptr;
}

}  // namespace kb
