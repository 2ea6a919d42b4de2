// Hands the collision reports of this object's body on to another object's components: the rear
// half of an articulated bus is a body of its own, and what it runs into is the bus's knock all
// the same (its damage, its sound), counted once per contact there as any other.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace kb {

class CollisionRelay : public Component {
public:
    Ref<GameObject> target;

    void OnCollisionEnter(Collision& collision) override;
    void OnCollisionStay(Collision& collision) override;

    static void reflect(ClassBuilder<CollisionRelay>& c);

private:
    template <class F>
    void relay(F&& f);
};

}  // namespace kb
