// How the player's wheel follows a keyboard key or a stick: at a standstill the wheel turns
// quickly to full lock; with speed it turns slower and to less lock, so a tap at town speed
// nudges the bus instead of throwing it across the road, and it comes back to the centre the
// faster the bus goes, as a real one does on its castor. Speeds in km/h, rates in steer units
// (full lock = 1) per second before the player's steering-speed setting scales them.
#pragma once

namespace kb {

// Share of the full steer angle the player's full input gives at this speed (1 standing).
float steerLockShare(float kmh);
// Rate toward a held key, and back to the centre when let go, per unit of steering speed.
float steerTurnRate(float kmh);
float steerCentreRate(float kmh);

// One fixed step of the player's steer value toward the input: turning in at the turn rate,
// easing out (or let go) at the centre rate. Without auto-centre a let-go wheel stays put.
float stepPlayerSteer(float current, float input, float kmh, float steerSpeed, bool autoCentre, float dt);

}  // namespace kb
