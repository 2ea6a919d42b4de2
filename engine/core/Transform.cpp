/*
 * Stores position, rotation and scale relative to the parent and derives world values on demand.
 * Matrix reads climb the parent chain and rebuild a cached result only where something changed;
 * writes in world space are converted to the parent's space and end in the local setters.
 * Staleness is found by comparing version and stamp numbers at read time, so this code pushes
 * nothing down to the children.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace kb {

namespace {

// Inverse of the linear part of an affine matrix applied to a vector.
Vec3 solveLinear(const Mat4& m, const Vec3& v) {
    float a = m.at(0, 0), b = m.at(0, 1), c = m.at(0, 2);
    float d = m.at(1, 0), e = m.at(1, 1), f = m.at(1, 2);
    float g = m.at(2, 0), h = m.at(2, 1), i = m.at(2, 2);
    // Capitals are cofactors; the result reads them transposed (A, D, G for x), which gives the
    // inverse.
    float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
    float det = a * A + b * B + c * C;
    // A flattened matrix has no inverse and yields zero. Uniform scale 1e-7 has determinant 1e-21
    // and lands here; 1e-6 gives 1e-18 and is still solved.
    if (std::fabs(det) < 1e-20f) return Vec3{};
    float inv = 1.0f / det;
    float D = -(b * i - c * h), E = a * i - c * g, F = -(a * h - b * g);
    float G = b * f - c * e, H = -(a * f - c * d), I = a * e - b * d;
    return {(A * v.x + D * v.y + G * v.z) * inv, (B * v.x + E * v.y + H * v.z) * inv,
            (C * v.x + F * v.y + I * v.z) * inv};
}

}  // namespace

const Mat4& Transform::worldMatrix() const {
    static uint64_t nextStamp = 0;
    const Mat4* above = parent_ ? &parent_->worldMatrix() : nullptr;
    // Read after the parent's worldMatrix() call, which may have just renewed the stamp. Stamps
    // start at 1, so 0 stands for no parent.
    const uint64_t aboveStamp = parent_ ? parent_->worldStamp_ : 0;
    if (!cached_ || cachedVersion_ != version_ || cachedParent_ != parent_ || cachedParentStamp_ != aboveStamp) {
        Mat4 local = Mat4::trs(localPosition_, localRotation_, localScale_);
        world_ = above ? *above * local : local;
        worldRot_ = parent_ ? normalize(parent_->worldRot_ * localRotation_) : localRotation_;
        cached_ = true;
        cachedVersion_ = version_;
        cachedParent_ = parent_;
        cachedParentStamp_ = aboveStamp;
        // The counter is shared by all transforms, so a rebuild here makes each child's stored
        // stamp differ and the change reaches descendants when they are next read.
        worldStamp_ = ++nextStamp;
    }
    return world_;
}

const Quat& Transform::worldRotation() const {
    // Called for its side effect: it refreshes worldRot_ together with the matrix.
    worldMatrix();
    return worldRot_;
}

Mat4 Transform::localToWorldMatrix() const { return worldMatrix(); }

Vec3 Transform::position() const {
    return parent_ ? parent_->worldMatrix().transformPoint(localPosition_) : localPosition_;
}

Quat Transform::rotation() const { return parent_ ? worldRotation() : localRotation_; }

Vec3 Transform::lossyScale() const {
    Vec3 s = localScale_;
    // Multiplies per axis and ignores rotations between the levels.
    for (const Transform* p = parent_; p; p = p->parent_) s = kb::scale(s, p->localScale_);
    return s;
}

void Transform::setPosition(const Vec3& p) {
    if (!parent_) {
        setLocalPosition(p);
        return;
    }
    Mat4 m = parent_->localToWorldMatrix();
    Vec3 t{m.at(0, 3), m.at(1, 3), m.at(2, 3)};
    setLocalPosition(solveLinear(m, p - t));
}

void Transform::setRotation(const Quat& q) {
    // Solves parent * local = q for local; the conjugate is the inverse because the parent's
    // rotation has unit length.
    setLocalRotation(parent_ ? conjugate(parent_->rotation()) * q : q);
}

Vec3 Transform::transformPoint(const Vec3& local) const { return localToWorldMatrix().transformPoint(local); }

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
    Mat4 m = localToWorldMatrix();
    Vec3 t{m.at(0, 3), m.at(1, 3), m.at(2, 3)};
    return solveLinear(m, world - t);
}

void Transform::rotate(const Vec3& eulerDegrees) { setLocalRotation(localRotation_ * fromEuler(eulerDegrees)); }

void Transform::lookAt(const Vec3& worldTarget, const Vec3& up) {
    Vec3 d = worldTarget - position();
    if (length(d) < 1e-6f) return;
    setRotation(lookRotation(d, up));
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

void Transform::detachFromParent() {
    if (!parent_) return;
    auto& sib = parent_->children_;
    sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    parent_ = nullptr;
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    // isChildOf also climbs from the new parent, so attaching to a descendant, which would close a
    // loop and make the upward walks endless, is refused.
    if (parent == parent_ || parent == this || (parent && parent->isChildOf(this))) return;
    // World values depend on the old parent, so they are taken before detaching.
    Vec3 wp = position();
    Quat wr = rotation();
    Vec3 ws = lossyScale();
    detachFromParent();
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (worldPositionStays) {
        setPosition(wp);
        setRotation(wr);
        Vec3 ps = parent_ ? parent_->lossyScale() : Vec3::one();
        // World scale 6 under a parent scale of 2 becomes local 3; a parent axis near zero keeps
        // the world value instead of dividing.
        auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
        setLocalScale({div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)});
    }
    touch();
    owner_->onHierarchyChanged();
}

int Transform::siblingIndex() const {
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

Transform* Transform::find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        // The first child with a matching name wins, with no return to a later namesake if the
        // rest of the path fails.
        for (Transform* c : cur->children_)
            if (c->owner_->name == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        // "a/b" leaves "b" for the next round. An empty path returns this transform, and "a/"
        // returns a.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

bool Transform::isChildOf(const Transform* other) const {
    for (const Transform* p = this; p; p = p->parent_)
        if (p == other) return true;
    return false;
}

}  // namespace kb
