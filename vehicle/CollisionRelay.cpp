#include "vehicle/CollisionRelay.h"

#include "engine/physics/Collision.h"

namespace kb {

void CollisionRelay::reflect(ClassBuilder<CollisionRelay>& c) { c.field("target", &CollisionRelay::target); }
KB_COMPONENT_NAMED(kb::CollisionRelay, CollisionRelay)

template <class F>
void CollisionRelay::relay(F&& f) {
    GameObject* to = target.get();
    if (!to || to == gameObject()) return;
    to->forEachComponent([&](Component& comp) {
        if (comp.isActiveAndEnabled()) f(comp);
    });
}

void CollisionRelay::OnCollisionEnter(Collision& collision) {
    relay([&](Component& c) { c.OnCollisionEnter(collision); });
}
void CollisionRelay::OnCollisionStay(Collision& collision) {
    relay([&](Component& c) { c.OnCollisionStay(collision); });
}

}  // namespace kb
