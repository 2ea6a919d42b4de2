// Position, rotation and scale of a GameObject relative to its parent, and the hierarchy itself.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace kb {

class GameObject;

class Transform {
public:
    explicit Transform(GameObject* owner) : owner_(owner) {}

    GameObject* gameObject() const { return owner_; }

    // Local space (relative to the parent).
    const Vec3& localPosition() const { return localPosition_; }
    const Quat& localRotation() const { return localRotation_; }
    const Vec3& localScale() const { return localScale_; }
    Vec3 localEulerAngles() const { return toEuler(localRotation_); }
    void setLocalPosition(const Vec3& p) { localPosition_ = p; touch(); }
    void setLocalRotation(const Quat& q) { localRotation_ = normalize(q); touch(); }
    void setLocalScale(const Vec3& s) { localScale_ = s; touch(); }
    void setLocalEulerAngles(const Vec3& e) { setLocalRotation(fromEuler(e)); }

    // World space.
    Vec3 position() const;
    Quat rotation() const;
    Vec3 eulerAngles() const { return toEuler(rotation()); }
    Vec3 lossyScale() const;
    void setPosition(const Vec3& p);
    void setRotation(const Quat& q);
    void setEulerAngles(const Vec3& e) { setRotation(fromEuler(e)); }
    void setPositionAndRotation(const Vec3& p, const Quat& q) { setPosition(p); setRotation(q); }

    Vec3 forward() const { return rotation() * Vec3::forward(); }
    Vec3 right() const { return rotation() * Vec3::right(); }
    Vec3 up() const { return rotation() * Vec3::up(); }

    Mat4 localToWorldMatrix() const;
    Vec3 transformPoint(const Vec3& local) const;
    Vec3 inverseTransformPoint(const Vec3& world) const;
    Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }
    Vec3 inverseTransformDirection(const Vec3& world) const { return conjugate(rotation()) * world; }

    void translate(const Vec3& worldDelta) { setPosition(position() + worldDelta); }
    void rotate(const Vec3& eulerDegrees);  // about the local axes
    void lookAt(const Vec3& worldTarget, const Vec3& up = Vec3::up());

    // Hierarchy.
    Transform* parent() const { return parent_; }
    Transform* root();
    // Keeps the world pose when worldPositionStays is true, else the local values.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int i) const { return children_[static_cast<size_t>(i)]; }
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    // A direct child by name, or a path "a/b/c" below this transform; null when absent.
    Transform* find(std::string_view path) const;
    bool isChildOf(const Transform* other) const;

    // Bumped on every change of this transform (not of its parents).
    uint32_t version() const { return version_; }

private:
    friend class GameObject;
    friend class Engine;
    void touch() { ++version_; }
    const Mat4& worldMatrix() const;
    const Quat& worldRotation() const;
    void detachFromParent();

    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vec3 localPosition_{};
    Quat localRotation_{};
    Vec3 localScale_{1, 1, 1};
    uint32_t version_ = 0;
    // The world pose, kept until this transform or one above it changes: parents are read far
    // more often than they move (every sensor ray starts at a child of a car). A read checks the
    // chain above (short) instead of a write marking everything below (wide).
    mutable Mat4 world_;
    mutable Quat worldRot_;
    mutable uint64_t worldStamp_ = 0;         // unique per computed pose
    mutable uint64_t cachedParentStamp_ = 0;  // the parent's pose this one was built on
    mutable const Transform* cachedParent_ = nullptr;
    mutable uint32_t cachedVersion_ = 0;
    mutable bool cached_ = false;
};

}  // namespace kb
