/*
 * Keeps the trigger, bool, float and integer values that other components send by name, and bends
 * two arms towards inverse-kinematics goals. Setters store a value and, floats apart, add an entry
 * to a capped record that wasSent searches; a name missing from the parameters list is reported
 * but still stored. In LateUpdate the sibling components first fill in goals, hints and weights
 * through the setIK methods, then poseArm reads them back for each arm.
 */
#include "engine/anim/Animator.h"

#include <algorithm>

#include "engine/anim/TwoBoneIk.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"


namespace kb {

namespace {

// For writing: an index outside 0..3 lands on the nearest slot. The reference holds only until the
// list is resized.
template <class T>
T& slot(std::vector<T>& v, int i) {
    // Scene data may have written a list of another length.
    if (v.size() < 4) v.resize(4);
    return v[static_cast<size_t>(std::clamp(i, 0, 3))];
}

// For reading: leaves the list alone and gives a default value when it is too short.
template <class T>
T readSlot(const std::vector<T>& v, int i) {
    return i >= 0 && static_cast<size_t>(i) < v.size() ? v[static_cast<size_t>(i)] : T{};
}

}  // namespace

// The pointer goes into the vector, so it is void once a parameter is added.
template <class T>
Animator::Param<T>* Animator::findParam(std::vector<Param<T>>& ps, std::string_view name) {
    for (auto& p : ps)
        if (p.name == name) return &p;
    return nullptr;
}

template <class T>
const Animator::Param<T>* Animator::findParam(const std::vector<Param<T>>& ps, std::string_view name) {
    for (auto& p : ps)
        if (p.name == name) return &p;
    return nullptr;
}

bool Animator::hasParameter(std::string_view name) const {
    return std::find(parameters.begin(), parameters.end(), name) != parameters.end();
}

// Logs each unknown name once per animator, however often it is sent.
void Animator::checkOffered(std::string_view name) {
    if (hasParameter(name)) return;
    if (std::find(faulted_.begin(), faulted_.end(), name) != faulted_.end()) return;
    faulted_.emplace_back(name);
    log::error("content fault: animator on \"{}\" has no parameter \"{}\"",
               gameObject() ? gameObject()->name : std::string("?"), name);
}

// Keeps the newest kSentLimit entries, dropping the oldest first. A bool is stored as
// "leftOpen=true", a trigger as its bare name.
void Animator::record(std::string_view name, std::string_view suffix) {
    // The whole record at once, on the first send: a character that keeps sending (walking to and
    // fro) would otherwise grow it now and then for the first kSentLimit sends, while it plays.
    if (sent.capacity() < kSentLimit) sent.reserve(kSentLimit);
    if (sent.size() >= kSentLimit) sent.erase(sent.begin());
    std::string entry;
    entry.reserve(name.size() + suffix.size());
    entry.append(name).append(suffix);
    sent.push_back(std::move(entry));
}

void Animator::setTrigger(std::string_view name) {
    checkOffered(name);
    if (auto* p = findParam(triggers_, name)) p->value = true;
    else triggers_.push_back({std::string(name), true});
    lastTrigger.assign(name);
    record(name, "");
}

void Animator::resetTrigger(std::string_view name) {
    // A name that was never set is ignored: no entry is added, checked or recorded.
    if (auto* p = findParam(triggers_, name)) p->value = false;
}

bool Animator::isTriggerSet(std::string_view name) const {
    auto* p = findParam(triggers_, name);
    return p && p->value;
}

// Records every call, even when the value is unchanged, so a caller sending each frame would push
// older entries out.
void Animator::setBool(std::string_view name, bool v) {
    checkOffered(name);
    if (auto* p = findParam(bools_, name)) p->value = v;
    else bools_.push_back({std::string(name), v});
    record(name, v ? "=true" : "=false");
}

bool Animator::getBool(std::string_view name) const {
    auto* p = findParam(bools_, name);
    return p && p->value;
}

void Animator::setFloat(std::string_view name, float v) {
    // A float already stored returns here, which skips the name check on repeated sends; floats
    // are not recorded at all.
    if (auto* p = findParam(floats_, name)) {
        p->value = v;
        return;
    }
    checkOffered(name);
    floats_.push_back({std::string(name), v});
}

float Animator::getFloat(std::string_view name) const {
    auto* p = findParam(floats_, name);
    return p ? p->value : 0.0f;
}

void Animator::setInteger(std::string_view name, int v) {
    checkOffered(name);
    if (auto* p = findParam(ints_, name)) p->value = v;
    else ints_.push_back({std::string(name), v});
    record(name, "=" + std::to_string(v));
}

int Animator::getInteger(std::string_view name) const {
    auto* p = findParam(ints_, name);
    return p ? p->value : 0;
}

// Needs the whole entry, such as "leftOpen=true", and finds it only while it is still in the
// record.
bool Animator::wasSent(std::string_view entry) const {
    return std::find(sent.begin(), sent.end(), entry) != sent.end();
}

void Animator::setIKPosition(AvatarIKGoal g, const Vec3& p) { slot(ikPositions, int(g)) = p; }
void Animator::setIKPositionWeight(AvatarIKGoal g, float w) { slot(ikPositionWeights, int(g)) = clamp01(w); }
// Stored twice: getIKRotation reads the quaternion, while the Euler copy is the one reflect
// registers. Writing the Euler list directly doesn't change the pose.
void Animator::setIKRotation(AvatarIKGoal g, const Quat& q) {
    slot(ikRotationQ_, int(g)) = q;
    slot(ikRotations, int(g)) = toEuler(q);
}
void Animator::setIKRotationWeight(AvatarIKGoal g, float w) { slot(ikRotationWeights, int(g)) = clamp01(w); }
void Animator::setIKHintPosition(AvatarIKHint h, const Vec3& p) { slot(ikHintPositions, int(h)) = p; }
void Animator::setIKHintPositionWeight(AvatarIKHint h, float w) { slot(ikHintWeights, int(h)) = clamp01(w); }
Vec3 Animator::getIKPosition(AvatarIKGoal g) const { return readSlot(ikPositions, int(g)); }
Quat Animator::getIKRotation(AvatarIKGoal g) const { return readSlot(ikRotationQ_, int(g)); }
float Animator::getIKPositionWeight(AvatarIKGoal g) const { return readSlot(ikPositionWeights, int(g)); }
float Animator::getIKRotationWeight(AvatarIKGoal g) const { return readSlot(ikRotationWeights, int(g)); }
Vec3 Animator::getIKHintPosition(AvatarIKHint h) const { return readSlot(ikHintPositions, int(h)); }
float Animator::getIKHintPositionWeight(AvatarIKHint h) const { return readSlot(ikHintWeights, int(h)); }

// The handlers must run before the arms are posed, or the arms would use the previous goals.
// Without ikPass neither happens.
void Animator::LateUpdate() {
    if (!ikPass) return;
    GameObject* go = gameObject();
    // Index loop: a handler may add components.
    for (size_t i = 0; i < go->components().size(); ++i) {
        Component* c = go->components()[i].get();
        if (c && c != this && c->isActiveAndEnabled()) c->OnAnimatorIK(0);
    }
    poseArm(leftArm, AvatarIKGoal::LeftHand, AvatarIKHint::LeftElbow, leftLimb_);
    poseArm(rightArm, AvatarIKGoal::RightHand, AvatarIKHint::RightElbow, rightLimb_);
}

// Expects the upper arm, forearm and hand in that order, and leaves the arm alone if one is
// missing.
void Animator::poseArm(const std::vector<Ref<GameObject>>& bones, AvatarIKGoal goal, AvatarIKHint hint, Limb& limb) {
    if (bones.size() < 3) return;
    GameObject* upper = bones[0].get();
    GameObject* fore = bones[1].get();
    GameObject* hand = bones[2].get();
    if (!upper || !fore || !hand) return;
    Transform& s = upper->transform();
    Transform& e = fore->transform();
    Transform& h = hand->transform();
    // Measured once, because lengths taken again from posed bones could drift; the minimum keeps
    // them above zero.
    if (!limb.measured) {
        // The lengths the scene gave the bones, before any pose moves them.
        limb.upper = std::max(1e-3f, length(e.position() - s.position()));
        limb.lower = std::max(1e-3f, length(h.position() - e.position()));
        limb.measured = true;
    }
    const float w = getIKPositionWeight(goal);
    if (w <= 0) return;
    const Vec3 root = s.position();
    // The weight mixes from the hand's present place: at 0.5 the target lies halfway to the goal.
    const Vec3 target = lerp(h.position(), getIKPosition(goal), w);
    // Without a hint the elbow keeps to the side it is bent to now.
    const Vec3 bend = lerp(e.position(), getIKHintPosition(hint), getIKHintPositionWeight(hint));
    const TwoBonePose pose = solveTwoBone(root, target, bend, limb.upper, limb.lower);
    const Vec3 side = bend - root;
    // Written from shoulder to hand, since moving a parent bone later would carry its children off
    // their poses. The side vector settles the roll about each bone.
    s.setRotation(lookRotation(pose.middle - root, side));
    e.setPositionAndRotation(pose.middle, lookRotation(pose.end - pose.middle, side));
    const Quat along = lookRotation(pose.end - pose.middle, side);
    // At rotation weight 0 the hand points along the forearm, at 1 it takes the goal's rotation.
    h.setPositionAndRotation(pose.end, slerp(along, getIKRotation(goal), getIKRotationWeight(goal)));
}

// The parameter values are not registered as fields; the Get operations give access to them.
void Animator::reflect(ClassBuilder<Animator>& c) {
    c.field("parameters", &Animator::parameters)
        .field("sent", &Animator::sent)
        .field("lastTrigger", &Animator::lastTrigger)
        .field("ikPass", &Animator::ikPass)
        .field("ikPositions", &Animator::ikPositions)
        .field("ikRotations", &Animator::ikRotations)
        .field("ikPositionWeights", &Animator::ikPositionWeights)
        .field("ikRotationWeights", &Animator::ikRotationWeights)
        .field("ikHintPositions", &Animator::ikHintPositions)
        .field("ikHintWeights", &Animator::ikHintWeights)
        .field("leftArm", &Animator::leftArm)
        .field("rightArm", &Animator::rightArm)
        .op("SetTrigger", &Animator::setTriggerOp)
        .op("ResetTrigger", &Animator::resetTriggerOp)
        .op("GetBool", &Animator::getBoolOp)
        .op("GetFloat", &Animator::getFloatOp)
        .op("GetInteger", &Animator::getIntegerOp)
        .op("wasSent", &Animator::wasSentOp);
}

}  // namespace kb

KB_COMPONENT_NAMED(kb::Animator, Animator);
