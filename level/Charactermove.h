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
    // The stop (its boarding group number) at which this rider gets off; 0 rides to the finish.
    int Destination = 0;
    // A wheelchair or a pram: boards only while the bus kneels at the kerb.
    bool Needskneel = false;
    // Read-outs of the ride: placed on the bus (on a seat, or standing when every seat was
    // taken), then walking out of the door and away, then off.
    bool Boarded = false;
    bool Standing = false;
    bool Alighting = false;
    bool Alighted = false;

private:
    float distance = 0;
    kb::Vec3 dir;
    kb::Vec3 Newdir;
    kb::Quat Currentrot;
    kb::Vec3 away_;  // where an alighting rider walks to, beside the door
    void walkToward(const kb::Vec3& target);

public:
    void Start() override;
    void Update() override;
    void Walknow();
    void Sit();
    // Sitting on one of that bus's seats (boarded, not still walking to the door).
    bool Seatedon(const CheckTrigger& bus) const;
    // On the bus now: boarded (or walking in to board) and not yet off.
    bool Riding() const { return (Boarded || IsWalk) && !Alighting && !Alighted; }
    // Gets up, steps out of the door and walks to `away`.
    void Getoff(const kb::Vec3& away);

    static void reflect(kb::ClassBuilder<Charactermove>& c);
};
