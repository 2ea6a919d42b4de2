// A loose prop: kinematic until the first hit, then handed to the physics simulation.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Rigidbody;
struct Collision;
}  // namespace kb

class TriggerEnter : public kb::Component {
public:
    kb::Ref<kb::Rigidbody> _rigidBody;

    void Awake() override;
    void OnCollisionEnter(kb::Collision& collision) override;

    static void reflect(kb::ClassBuilder<TriggerEnter>& c);
};
