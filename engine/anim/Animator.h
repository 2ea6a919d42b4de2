// An animation controller's parameters, without the animation: the game sends triggers, bools,
// floats and integers by name, and scene data lists the names the controller offers
// (`parameters`). What was sent is kept in `sent` ("Open", "isSit=true", "Gear=2"; floats are
// continuous and kept only as values), newest last, the oldest dropped past kSentLimit; a name
// the controller does not offer is logged once as a content fault and still recorded.
//
// Inverse kinematics: four goals (hands and feet) with position, rotation and their weights, and
// elbow/knee hints. Once per frame, from the animator's own LateUpdate, every other live
// component on its object gets OnAnimatorIK(0) and may set the goals; then the figure's arms, when
// scene data names their bones (leftArm, rightArm: upper arm, forearm, hand, each object at its
// joint with its +Z toward the next), are posed onto the hand goals: the elbow bends toward its
// hint, the bones keep the lengths they were given, and the hand takes the goal's rotation, each
// by its weight (at 0 the arm stays as it is).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/reflect/Reflect.h"

namespace kb {

KB_ENUM_CLASS(AvatarIKGoal, LeftFoot, RightFoot, LeftHand, RightHand)
KB_ENUM_CLASS(AvatarIKHint, LeftKnee, RightKnee, LeftElbow, RightElbow)

class Animator : public Component {
public:
    static constexpr size_t kSentLimit = 256;

    std::vector<std::string> parameters;
    std::vector<std::string> sent;
    std::string lastTrigger;
    bool ikPass = true;
    // Indexed by AvatarIKGoal / AvatarIKHint; rotations as Euler degrees for reading.
    std::vector<Vec3> ikPositions{4, Vec3{}};
    std::vector<Vec3> ikRotations{4, Vec3{}};
    std::vector<float> ikPositionWeights{0, 0, 0, 0};
    std::vector<float> ikRotationWeights{0, 0, 0, 0};
    std::vector<Vec3> ikHintPositions{4, Vec3{}};
    std::vector<float> ikHintWeights{0, 0, 0, 0};
    std::vector<Ref<GameObject>> leftArm;   // upper arm, forearm, hand
    std::vector<Ref<GameObject>> rightArm;

    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    bool isTriggerSet(std::string_view name) const;
    void setBool(std::string_view name, bool v);
    bool getBool(std::string_view name) const;
    void setFloat(std::string_view name, float v);
    float getFloat(std::string_view name) const;
    void setInteger(std::string_view name, int v);
    int getInteger(std::string_view name) const;
    bool hasParameter(std::string_view name) const;
    // Whether the trigger was sent (ever, within the record).
    bool wasSent(std::string_view entry) const;

    void setIKPosition(AvatarIKGoal goal, const Vec3& p);
    void setIKPositionWeight(AvatarIKGoal goal, float w);
    void setIKRotation(AvatarIKGoal goal, const Quat& q);
    void setIKRotationWeight(AvatarIKGoal goal, float w);
    void setIKHintPosition(AvatarIKHint hint, const Vec3& p);
    void setIKHintPositionWeight(AvatarIKHint hint, float w);
    Vec3 getIKPosition(AvatarIKGoal goal) const;
    Quat getIKRotation(AvatarIKGoal goal) const;
    float getIKPositionWeight(AvatarIKGoal goal) const;
    float getIKRotationWeight(AvatarIKGoal goal) const;
    Vec3 getIKHintPosition(AvatarIKHint hint) const;
    float getIKHintPositionWeight(AvatarIKHint hint) const;

    void LateUpdate() override;

    static void reflect(ClassBuilder<Animator>& c);

private:
    template <class T>
    struct Param {
        std::string name;
        T value{};
    };
    void record(std::string_view name, std::string_view suffix);
    struct Limb {
        bool measured = false;
        float upper = 0, lower = 0;
    };
    void poseArm(const std::vector<Ref<GameObject>>& bones, AvatarIKGoal goal, AvatarIKHint hint, Limb& limb);
    Limb leftLimb_, rightLimb_;
    void checkOffered(std::string_view name);
    template <class T>
    static Param<T>* findParam(std::vector<Param<T>>& ps, std::string_view name);
    template <class T>
    static const Param<T>* findParam(const std::vector<Param<T>>& ps, std::string_view name);
    // The reflected ops take one argument; these split "name" or "name=value".
    void setTriggerOp(std::string name) { setTrigger(name); }
    void resetTriggerOp(std::string name) { resetTrigger(name); }
    bool getBoolOp(std::string name) const { return getBool(name); }
    float getFloatOp(std::string name) const { return getFloat(name); }
    int getIntegerOp(std::string name) const { return getInteger(name); }
    bool wasSentOp(std::string entry) const { return wasSent(entry); }

    std::vector<Param<bool>> triggers_;
    std::vector<Param<bool>> bools_;
    std::vector<Param<float>> floats_;
    std::vector<Param<int>> ints_;
    std::vector<std::string> faulted_;
    std::vector<Quat> ikRotationQ_{4, Quat{}};
};

}  // namespace kb
