/*
 * Converts rotations between quaternions, Euler angles in degrees and direction vectors, and
 * builds the matrices that place, view and project a scene. Matrices act on column vectors, with
 * the translation in column 3. fromEuler and toEuler must keep the same axis order, and lookAt is
 * built from lookRotation, trs and inverseRigid, so a change to one of these carries over to the
 * view.
 */
#include "engine/core/Math.h"

#include <algorithm>

namespace kb {

Quat normalize(const Quat& q) {
    float l = std::sqrt(dot(q, q));
    // A quaternion of almost no length has no direction to keep, and dividing by it would blow up.
    if (l < 1e-12f) return Quat::identity();
    return {q.x / l, q.y / l, q.z / l, q.w / l};
}

Quat angleAxis(float degrees, const Vec3& axis) {
    Vec3 a = normalize(axis);
    // A quaternion holds half the angle: 90 degrees about up gives (0, 0.7071, 0, 0.7071).
    float h = degrees * kDeg2Rad * 0.5f;
    float s = std::sin(h);
    return {a.x * s, a.y * s, a.z * s, std::cos(h)};
}

Quat fromEuler(const Vec3& d) {
    Quat qx = angleAxis(d.x, Vec3::right());
    Quat qy = angleAxis(d.y, Vec3::up());
    Quat qz = angleAxis(d.z, Vec3::forward());
    // The rightmost factor acts first: roll about z, then pitch about x, then yaw about y.
    return normalize(qy * qx * qz);
}

float wrapDegrees(float deg) {
    // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 on the next line.
    float r = std::fmod(deg, 360.0f);
    if (r < 0) r += 360.0f;
    // Adding 360 to a tiny negative value can round to exactly 360, which belongs at 0.
    if (r >= 360.0f) r -= 360.0f;
    // Values a hair below 360 print as 360 once rounded; snap them to 0.
    if (r > 359.9999f) r = 0.0f;
    return r;
}

float deltaAngle(float a, float b) {
    // The result is the shortest signed turn from a to b, in (-180, 180]. From 350 to 10 the
    // difference is -340, which becomes 20.
    float d = std::fmod(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    if (d <= -180.0f) d += 360.0f;
    return d;
}

Vec3 toEuler(const Quat& qIn) {
    Quat q = normalize(qIn);
    // Rotation matrix elements of R = Ry * Rx * Rz.
    float r00 = 1 - 2 * (q.y * q.y + q.z * q.z);
    float r02 = 2 * (q.x * q.z + q.w * q.y);
    float r10 = 2 * (q.x * q.y + q.w * q.z);
    float r11 = 1 - 2 * (q.x * q.x + q.z * q.z);
    float r12 = 2 * (q.y * q.z - q.w * q.x);
    float r20 = 2 * (q.x * q.z - q.w * q.y);
    float r22 = 1 - 2 * (q.x * q.x + q.y * q.y);
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    float sx = std::clamp(-r12, -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    // Past about 89.7 degrees of pitch, both arguments of each atan2 below are close to zero and
    // the angles would be mostly noise.
    if (std::fabs(sx) < 0.99999f) {
        y = std::atan2(r02, r22);
        z = std::atan2(r10, r11);
    } else {
        // Gimbal lock: fold all roll into yaw.
        y = std::atan2(-r20, r00);
        z = 0;
    }
    return {wrapDegrees(x * kRad2Deg), wrapDegrees(y * kRad2Deg), wrapDegrees(z * kRad2Deg)};
}

Quat lookRotation(const Vec3& forwardIn, const Vec3& upIn) {
    Vec3 f = normalize(forwardIn);
    if (length(f) < 1e-6f) return Quat::identity();
    Vec3 r = cross(upIn, f);
    // With up parallel to the view direction the cross product vanishes, so world forward stands
    // in for up; if that is parallel too, the right axis is used.
    if (length(r) < 1e-6f) r = cross(Vec3::forward(), f);
    if (length(r) < 1e-6f) r = Vec3::right();
    r = normalize(r);
    // f and r are perpendicular unit vectors, so u needs no normalizing. The given up is only a
    // hint.
    Vec3 u = cross(f, r);
    // Columns are r, u, f.
    float m00 = r.x, m01 = u.x, m02 = f.x;
    float m10 = r.y, m11 = u.y, m12 = f.y;
    float m20 = r.z, m21 = u.z, m22 = f.z;
    float tr = m00 + m11 + m22;
    Quat q;
    // The branches pick a component that is not near zero to divide by. Identity has trace 3, so s
    // is 4 and w is 1; a half turn about y has trace -1 and takes the m11 branch, where s is again
    // 4 and y is 1.
    if (tr > 0) {
        float s = std::sqrt(tr + 1.0f) * 2;
        q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
    } else if (m00 > m11 && m00 > m22) {
        float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
        q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
    } else if (m11 > m22) {
        float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
        q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
    } else {
        float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
        q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
    }
    return normalize(q);
}

Quat slerp(const Quat& a, const Quat& bIn, float t) {
    Quat b = bIn;
    float c = dot(a, b);
    // q and -q are the same rotation; flipping one makes the blend take the shorter way round.
    if (c < 0) {
        b = {-b.x, -b.y, -b.z, -b.w};
        c = -c;
    }
    // For nearly equal rotations sin(th) approaches zero, so a straight blend is used and
    // normalized. This also keeps a dot product rounded above 1 away from acos.
    if (c > 0.9995f) {
        return normalize({a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                          a.w + (b.w - a.w) * t});
    }
    float th = std::acos(c);
    float s = std::sin(th);
    float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
    return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float angleBetween(const Quat& a, const Quat& b) {
    // The absolute value treats q and -q as equal, so the result lies between 0 and 180 degrees.
    float c = std::fabs(dot(normalize(a), normalize(b)));
    return 2.0f * std::acos(std::min(c, 1.0f)) * kRad2Deg;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k) s += at(row, k) * o.at(k, col);
            r.at(row, col) = s;
        }
    return r;
}

Vec3 Mat4::transformPoint(const Vec3& p) const {
    float x = at(0, 0) * p.x + at(0, 1) * p.y + at(0, 2) * p.z + at(0, 3);
    float y = at(1, 0) * p.x + at(1, 1) * p.y + at(1, 2) * p.z + at(1, 3);
    float z = at(2, 0) * p.x + at(2, 1) * p.y + at(2, 2) * p.z + at(2, 3);
    float w = at(3, 0) * p.x + at(3, 1) * p.y + at(3, 2) * p.z + at(3, 3);
    // Affine matrices give w = 1 and skip the division; a w near zero leaves the point undivided.
    if (std::fabs(w) > 1e-12f && w != 1.0f) return {x / w, y / w, z / w};
    return {x, y, z};
}

Mat4 Mat4::trs(const Vec3& t, const Quat& r, const Vec3& s) {
    Mat4 m;
    // Each column is a scaled axis after rotation, so points are scaled first, then rotated, then
    // moved.
    Vec3 cx = r * Vec3{s.x, 0, 0}, cy = r * Vec3{0, s.y, 0}, cz = r * Vec3{0, 0, s.z};
    m.at(0, 0) = cx.x; m.at(1, 0) = cx.y; m.at(2, 0) = cx.z;
    m.at(0, 1) = cy.x; m.at(1, 1) = cy.y; m.at(2, 1) = cy.z;
    m.at(0, 2) = cz.x; m.at(1, 2) = cz.y; m.at(2, 2) = cz.z;
    m.at(0, 3) = t.x; m.at(1, 3) = t.y; m.at(2, 3) = t.z;
    return m;
}

Mat4 Mat4::perspective(float fovYDeg, float aspect, float n, float f) {
    Mat4 m;
    float t = 1.0f / std::tan(fovYDeg * kDeg2Rad * 0.5f);
    for (float& v : m.m) v = 0;
    m.at(0, 0) = t / aspect;
    m.at(1, 1) = t;
    m.at(2, 2) = (f + n) / (n - f);
    m.at(2, 3) = 2 * f * n / (n - f);
    // This makes w equal to -z. With n = 1 and f = 3, z = -1 maps to depth -1 and z = -3 to depth
    // 1.
    m.at(3, 2) = -1;
    return m;
}

Mat4 Mat4::ortho(float l, float r, float b, float t, float n, float f) {
    Mat4 m;
    // Maps l..r to -1..1: for 0..800, x = 800 gives 2 - 1 = 1. Opposite bounds must differ.
    m.at(0, 0) = 2 / (r - l);
    m.at(1, 1) = 2 / (t - b);
    m.at(2, 2) = -2 / (f - n);
    m.at(0, 3) = -(r + l) / (r - l);
    m.at(1, 3) = -(t + b) / (t - b);
    m.at(2, 3) = -(f + n) / (f - n);
    return m;
}

// The transpose undoes the rotation and the last column becomes the rotated-back, negated
// translation. This holds only for a matrix without scale, which is why lookAt passes Vec3::one().
Mat4 Mat4::inverseRigid() const {
    Mat4 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) r.at(i, j) = at(j, i);
    for (int i = 0; i < 3; ++i) {
        float s = 0;
        for (int k = 0; k < 3; ++k) s -= r.at(i, k) * at(k, 3);
        r.at(i, 3) = s;
    }
    return r;
}

Mat4 Mat4::lookAt(const Vec3& eye, const Vec3& target, const Vec3& up) {
    // The world is left-handed (+Z forward); GL's eye space looks down -Z, so flip Z.
    Quat q = lookRotation(target - eye, up);
    Mat4 view = trs(eye, q, Vec3::one()).inverseRigid();
    for (int c = 0; c < 4; ++c) view.at(2, c) = -view.at(2, c);
    return view;
}

bool nearBox(const Mat4& model, const Vec3& half, const Vec3& p, float margin) {
    const Vec3 rel{p.x - model.at(0, 3), p.y - model.at(1, 3), p.z - model.at(2, 3)};
    const float halves[3] = {half.x, half.y, half.z};
    for (int c = 0; c < 3; ++c) {
        const Vec3 axis{model.at(0, c), model.at(1, c), model.at(2, c)};
        const float len = length(axis);
        if (len < 1e-6f) return false;  // a flattened mesh has nothing to be inside
        // Distance along this axis from the centre, against the half extent on it.
        if (std::fabs(dot(rel, axis)) / len > halves[c] * len + margin) return false;
    }
    return true;
}

}  // namespace kb
