#include "engine/anim/TwoBoneIk.h"

#include <algorithm>
#include <cmath>

namespace kb {

TwoBonePose solveTwoBone(const Vec3& root, const Vec3& goal, const Vec3& hint, float upper, float lower) {
    constexpr float kSlack = 1e-4f;
    Vec3 toGoal = goal - root;
    float d = length(toGoal);
    const Vec3 u = d > 1e-6f ? toGoal * (1 / d) : Vec3::forward();
    d = std::clamp(d, std::fabs(upper - lower) + kSlack, upper + lower - kSlack);
    // The bend: the hint's offset across the root-goal line; any perpendicular when it lies on it.
    Vec3 across = (hint - root) - u * dot(hint - root, u);
    if (length(across) < 1e-6f) across = cross(u, std::fabs(u.y) < 0.9f ? Vec3::up() : Vec3::right());
    const Vec3 v = normalize(across);
    const float cosA = std::clamp((upper * upper + d * d - lower * lower) / (2 * upper * d), -1.0f, 1.0f);
    const float sinA = std::sqrt(std::max(0.0f, 1 - cosA * cosA));
    return {root + u * (upper * cosA) + v * (upper * sinA), root + u * d};
}

}  // namespace kb
