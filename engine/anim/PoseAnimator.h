// Simple part poses for an animation controller without clips: when the object's Animator is
// sent one of `states` as a trigger, each of `parts` blends over `blendTime` seconds of game
// time to that state's local rotation (Euler degrees) and its offset from the part's rest
// position, both laid out state by state (state k's part i at k * parts + i). A state with a
// `swings` amplitude rocks its parts about their X axis, neighbours in opposite phase (legs
// and arms walking). Doors opening and passengers walking and sitting are played this way.
#pragma once

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace kb {

class Animator;
class GameObject;

class PoseAnimator : public Component {
public:
    std::vector<Ref<GameObject>> parts;
    std::vector<std::string> states;
    std::vector<Vec3> rotations;  // states × parts; missing entries mean no turn
    std::vector<Vec3> offsets;    // states × parts; missing entries mean the rest position
    std::vector<float> swings;    // per state, degrees; missing means none
    float swingRate = 1.6f;       // full swings a second
    float blendTime = 0.3f;
    std::string currentState;     // the state playing (read-only in practice)

    void Start() override;
    void Update() override;

    static void reflect(ClassBuilder<PoseAnimator>& c);

private:
    int stateIndex(const std::string& name) const;
    Vec3 rotationOf(int state, size_t part) const;
    Vec3 offsetOf(int state, size_t part) const;
    void enter(int state);

    std::vector<Vec3> rest_;       // parts' rest positions
    std::vector<Vec3> fromRot_, fromOff_;
    int state_ = -1;
    float blend_ = 1, phase_ = 0;
    bool started_ = false;
};

}  // namespace kb
