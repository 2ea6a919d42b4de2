// Spins a rigid body of the menu backdrop about its own x axis. On its first frame it also sets
// the run-wide settings the menu scene is responsible for: the screen never sleeps, and layer 8
// objects ignore layer 0 but collide among themselves.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace kb {
template <class C>
class ClassBuilder;
class Rigidbody;
}  // namespace kb

class Menumove : public kb::Component {
public:
    void Start() override;
    void Update() override;

    static void reflect(kb::ClassBuilder<Menumove>& c);

private:
    kb::Routine Startspin();

    bool isstart = false;
    kb::Ref<kb::Rigidbody> body_;  // the body on this object, looked up once
};
