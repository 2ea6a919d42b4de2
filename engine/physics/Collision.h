// What a component is told about a contact in OnCollisionEnter (new) and OnCollisionStay (lasting).
#pragma once

#include "engine/core/Math.h"

namespace kb {

class Collider;
class GameObject;
class Rigidbody;

struct Collision {
    Collider* collider = nullptr;      // the other collider
    GameObject* gameObject = nullptr;  // the other rigid body's object, else the other collider's
    Rigidbody* rigidbody = nullptr;    // the other rigid body, if any
    Vec3 relativeVelocity;             // velocity of the other side relative to this one
    Vec3 point;                        // a contact point, world space
    Vec3 normal;                       // contact normal, pointing from the other side toward this one
};

}  // namespace kb
