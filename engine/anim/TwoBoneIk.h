// Two-bone inverse kinematics (an arm: shoulder, elbow, hand): where the middle joint and the end
// go for a goal, the bones keeping their lengths and bending toward a hint point.
#pragma once

#include "engine/core/Math.h"

namespace kb {

struct TwoBonePose {
    Vec3 middle;  // the elbow
    Vec3 end;     // the hand: the goal, or the nearest point to it the chain reaches
};

// Root at `root`, bones of lengths `upper` and `lower`, end pulled to `goal`, bending in the plane
// through root, goal and `hint` toward the hint's side. A goal out of reach stretches the chain
// straight toward it; one nearer than the bones can fold to is met as near as they fold.
TwoBonePose solveTwoBone(const Vec3& root, const Vec3& goal, const Vec3& hint, float upper, float lower);

}  // namespace kb
