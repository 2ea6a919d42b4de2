// A waiting figure's life, on the pivot its body and limbs hang from, under the object the game
// moves (which carries the Animator): while that Animator idles (a passenger at the stop, a
// pedestrian at the kerb) the figure turns toward the player's bus once the bus is near, never
// further round than `Maxturn` from where the object faces, and shifts its weight from foot to
// foot; walking or seated it faces where its object faces. Turns only the pivot.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Animator;
}

// The yaw (degrees, -180..180) that turns a figure facing `facingYaw` toward a point
// `toX, toZ` away (world axes), no further than `maxTurn` either way.
float lookTurn(float facingYaw, float toX, float toZ, float maxTurn);

class Lookatbus : public kb::Component {
public:
    float Range = 45;      // metres within which the bus is watched
    float Maxturn = 100;   // degrees
    float Turnspeed = 3;   // share of the way a second
    float Swayphase = 0;   // radians, so a queue does not sway as one
    float Turn = 0;        // read-out: the figure's turn now, degrees

    void Start() override;
    void Update() override;

    static void reflect(kb::ClassBuilder<Lookatbus>& c);

private:
    kb::Animator* anim_ = nullptr;
    float time_ = 0;
};
