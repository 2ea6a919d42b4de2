// One passenger: idles, walks straight to the bus's door point when called, then sits on its seat.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Animator;
}
class CheckTrigger;

class Charactermove : public kb::Component {
public:
    kb::Ref<kb::Animator> _Thisanim;  // triggers "Idle", "Walk", "Sit"
    bool IsWalk = false;
    int Level = 1;       // boarding group
    int SeatNumber = 0;  // index into the bus's Seats
    float Speed = 3;     // world units per second
    kb::Ref<CheckTrigger> _ChecktriggerRef;

private:
    float distance = 0;
    kb::Vec3 dir;
    kb::Vec3 Newdir;
    kb::Quat Currentrot;

public:
    void Start() override;
    void Update() override;
    void Walknow();
    void Sit();
    // Sitting on one of that bus's seats (boarded, not still walking to the door).
    bool Seatedon(const CheckTrigger& bus) const;

    static void reflect(kb::ClassBuilder<Charactermove>& c);
};
