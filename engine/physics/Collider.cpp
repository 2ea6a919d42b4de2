/*
 * Adds the collider to the physics world on enable, removes it on disable or destroy, and finds
 * its body.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/Rigidbody.h"

namespace kb {

void Collider::reflect(ClassBuilder<Collider>& c) {
    c.field("isTrigger", &Collider::isTrigger).field("center", &Collider::center);
}
KB_COMPONENT_NAMED(kb::Collider, Collider);

Rigidbody* Collider::attachedRigidbody() const {
    // While a state record exists it decides alone: no body there means static, without a
    // hierarchy search.
    if (state_) return state_->body ? state_->body->rb : nullptr;
    // Without a record, the search starts at the collider's own object, so a body there wins over
    // a parent's.
    for (const GameObject* g = gameObject(); g; g = g->parent())
        if (auto* rb = g->getComponent<Rigidbody>()) return rb;
    return nullptr;
}

void Collider::OnEnable() { PhysicsWorld::get().addCollider(*this); }
void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::existing()) w->removeCollider(*this);
    Engine::get().releasePhysicsIfIdle();
}
void Collider::OnDestroy() { OnDisable(); }

}  // namespace kb
