// Ray casts: the scene query and the wheels' suspension rays.
#include "engine/core/GameObject.h"
#include "engine/physics/NearestRay.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/RayBox.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"

namespace kb {

bool rayBox(const btVector3& o, const btVector3& d, const Vec3& h, btScalar& t, btVector3& n) {
    const btScalar half[3] = {h.x, h.y, h.z};
    btScalar tmin = 0, tmax = BT_LARGE_FLOAT;
    int axis = -1;
    btScalar sign = 0;
    for (int i = 0; i < 3; ++i) {
        if (btFabs(d[i]) < btScalar(1e-12)) {
            if (btFabs(o[i]) > half[i]) return false;
            continue;
        }
        btScalar inv = 1 / d[i];
        btScalar t1 = (-half[i] - o[i]) * inv, t2 = (half[i] - o[i]) * inv;
        btScalar s = -1;
        if (t1 > t2) {
            std::swap(t1, t2);
            s = 1;
        }
        if (t1 > tmin) {
            tmin = t1;
            axis = i;
            sign = s;
        }
        tmax = btMin(tmax, t2);
        if (tmin > tmax) return false;
    }
    if (axis < 0) return false;  // starts inside
    t = tmin;
    n = btVector3(0, 0, 0);
    n[axis] = sign;
    return true;
}

namespace {

// Exact ray tests against the other primitive shapes, as rayBox (engine/physics/RayBox.h), in
// the shape's own frame (o origin, d unit direction). Each gives the entry distance and the
// outward normal, or false; a ray starting inside a shape does not hit it. Bullet's broadphase
// picks the candidates; the narrow phase is our own.
bool raySphere(const btVector3& o, const btVector3& d, btScalar r, btScalar& t, btVector3& n) {
    const btScalar b = o.dot(d), c = o.length2() - r * r;
    if (c <= 0) return false;  // starts inside
    if (b > 0) return false;
    const btScalar disc = b * b - c;
    if (disc < 0) return false;
    t = -b - btSqrt(disc);
    if (t < 0) t = 0;
    n = (o + d * t) / r;
    return true;
}

bool rayCapsule(const btVector3& o, const btVector3& d, const ColliderState& cs, btScalar& t, btVector3& n) {
    const int ax = cs.axis;
    const btScalar r = cs.radius, hs = cs.halfSegment;
    btVector3 end(0, 0, 0);
    end[ax] = hs;
    bool got = false;
    btScalar bt;
    btVector3 bn;
    for (btScalar side : {btScalar(1), btScalar(-1)}) {
        if (raySphere(o - end * side, d, r, bt, bn) && (!got || bt < t)) {
            const btScalar along = o[ax] + d[ax] * bt;
            if (side * along >= hs - btScalar(1e-6)) {
                t = bt;
                n = bn;
                got = true;
            }
        }
    }
    btVector3 op = o, dp = d;
    op[ax] = 0;
    dp[ax] = 0;
    const btScalar a = dp.length2();
    if (a > btScalar(1e-12)) {
        const btScalar b = op.dot(dp), c = op.length2() - r * r;
        const btScalar disc = b * b - a * c;
        if (c > 0 && b < 0 && disc >= 0) {
            const btScalar tc = (-b - btSqrt(disc)) / a;
            const btScalar along = o[ax] + d[ax] * tc;
            if (btFabs(along) <= hs && (!got || tc < t)) {
                t = tc;
                n = (op + dp * tc) / r;
                got = true;
            }
        }
    }
    return got;
}

// One ray query over the broadphase's candidates: nearest accepted hit.
struct RayQuery : btBroadphaseRayCallback {
    btVector3 from, dir;  // dir is a unit vector
    btScalar length = 0;
    uint32_t layerMask = ~0u;
    bool solidsOnly = false;  // wheels: no triggers
    const BodyState* skipBody = nullptr;
    int rayLayer = -1;        // wheels: layers that do not collide with it are skipped
    ColliderState* hit = nullptr;
    const btCollisionObject* hitObject = nullptr;
    btScalar hitT = 0;
    btVector3 hitNormal;

    void prepare(const btVector3& f, const btVector3& to) {
        const btVector3 span = to - f;
        const btScalar len = span.length();
        prepareUnit(f, len > 0 ? span / len : btVector3(0, 0, 1), len);
    }
    // The same from a unit direction and a length (no second normalisation).
    void prepareUnit(const btVector3& f, const btVector3& unitDir, btScalar len) {
        from = f;
        length = len;
        dir = unitDir;
        for (int i = 0; i < 3; ++i) {
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length;
    }
    bool accept(const ColliderState* cs) const {
        // What the record itself answers first: a wheel's ray meets its own car's trigger on
        // every cast, and the layer sits two objects further away.
        if (solidsOnly && cs->trigger) return false;
        if (skipBody && cs->body == skipBody) return false;
        int layer = cs->go->layer;
        if (layer == kIgnoreRaycastLayer || layer < 0 || layer > 31) return false;
        if (!(layerMask & (1u << layer))) return false;
        if (rayLayer >= 0 && !Physics::layersCollide(rayLayer, layer)) return false;
        return true;
    }
    void test(ColliderState* cs, const btTransform& world, const btCollisionObject* o) {
        if (!accept(cs)) return;
        const btVector3 lo = world.invXform(from);
        const btVector3 ld = world.getBasis().transpose() * dir;
        btScalar t;
        btVector3 n;
        bool got = false;
        switch (cs->kind) {
        case ColliderShape::Box: got = rayBox(lo, ld, cs->half, t, n); break;
        case ColliderShape::Sphere: got = raySphere(lo, ld, cs->radius, t, n); break;
        case ColliderShape::Capsule: got = rayCapsule(lo, ld, *cs, t, n); break;
        }
        if (!got || t > length || (hit && t >= hitT)) return;
        hit = cs;
        hitObject = o;
        hitT = t;
        hitNormal = world.getBasis() * n;
        m_lambda_max = t;
    }
    bool process(const btBroadphaseProxy* proxy) override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o->getUserIndex() == kOwnerBody) {
            auto* b = static_cast<const BodyState*>(o->getUserPointer());
            if (b == skipBody) return true;
            for (ColliderState* cs : b->solids) test(cs, o->getWorldTransform() * cs->local, o);
        } else {
            auto* cs = static_cast<ColliderState*>(o->getUserPointer());
            test(cs, o->getWorldTransform(), o);
        }
        return true;
    }
};

}  // namespace

const WheelRayGate::Layer& WheelRayGate::forLayer(btDbvtBroadphase& broadphase, int layer, uint64_t step) {
    Layer& l = layers[layer];
    if (l.builtFor == step) return l;
    l.builtFor = step;
    l.overflow = false;
    l.proxies.clear();
    // A wheel's ray takes solids whose layer collides with the wheel's (never layer 2).
    auto meets = [layer](const ColliderState* cs) {
        const int other = cs->go->layer;
        return !cs->trigger && other != kIgnoreRaycastLayer && (other < 0 || other > 31 || Physics::layersCollide(layer, other));
    };
    for (int stage = 0; stage < btDbvtBroadphase::STAGECOUNT && !l.overflow; ++stage) {
        for (const btDbvtProxy* p = broadphase.m_stageRoots[stage]; p; p = p->links[1]) {
            auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
            bool wanted = false;
            if (o->getUserIndex() == kOwnerBody) {
                for (const ColliderState* cs : static_cast<const BodyState*>(o->getUserPointer())->solids)
                    wanted = wanted || meets(cs);
            } else {
                wanted = meets(static_cast<const ColliderState*>(o->getUserPointer()));
            }
            if (!wanted) continue;
            if (l.proxies.size() == kMost) {
                l.overflow = true;
                break;
            }
            l.proxies.push_back(p);
        }
    }
    return l;
}

namespace {

// Whether the ray enters the bounds of an object of the list (its own body's aside) within its
// length: only those could give it a hit in the moving objects' tree, whose walk visits exactly
// the objects whose bounds the ray enters.
bool mayMeetAny(const WheelRayGate::Layer& l, const RayQuery& q) {
    if (l.overflow) return true;
    for (const btDbvtProxy* p : l.proxies) {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (o->getUserIndex() == kOwnerBody && static_cast<const BodyState*>(o->getUserPointer()) == q.skipBody) continue;
        btScalar enter = 0;
        if (rayEntersBox(q.from, q.m_rayDirectionInverse, p->leaf->volume.Mins(), p->leaf->volume.Maxs(), q.length, enter))
            return true;
    }
    return false;
}

}  // namespace

// Bullet casts the wheels' rays in wheel order once per step; each ray takes its wheel's layer.
void* PerVehicleRaycaster::castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) {
    RayQuery q;
    q.prepare(from, to);
    q.solidsOnly = true;
    q.skipBody = body;
    const size_t n = body->wheels.size();
    WheelState* wheel = n ? body->wheels[next++ % n] : nullptr;
    q.rayLayer = wheel ? wheel->layer : body->rb->gameObject()->layer;
    auto& broadphase = *static_cast<btDbvtBroadphase*>(world->getBroadphase());
    unsigned sets = 3u;
    if (gate && step && q.rayLayer >= 0 && q.rayLayer <= 31 && !mayMeetAny(gate->forLayer(broadphase, q.rayLayer, *step), q))
        sets = 2u;
    nearestRayTest(broadphase, from, q, sets);
    if (wheel) wheel->ground = q.hit && q.length > 0 ? q.hit->c : nullptr;
    if (!q.hit || q.length <= 0) return nullptr;
    result.m_hitPointInWorld = from + q.dir * q.hitT;
    result.m_hitNormalInWorld = q.hitNormal.normalized();
    result.m_distFraction = q.hitT / q.length;
    return const_cast<btCollisionObject*>(q.hitObject);
}

bool PhysicsWorld::raycast(const Vec3& origin, const Vec3& dir, float maxDistance, RaycastHit& out,
                           uint32_t layerMask) {
    Impl& m = *impl_;
    // Sensor rays mostly pass a transform's axis, unit already to the last bits or nearly.
    const float len2 = dot(dir, dir);
    const Vec3 d = len2 > 0.99999f && len2 < 1.00001f ? dir : normalize(dir);
    if (!(maxDistance > 0) || (d.x == 0 && d.y == 0 && d.z == 0)) return false;
    if (m.boundsStale) m.refreshStaleBounds();
    RayQuery q;
    const btVector3 from = toBt(origin);
    q.prepareUnit(from, toBt(d), maxDistance);
    q.layerMask = layerMask;
    nearestRayTest(m.broadphase, from, q);
    if (!q.hit) return false;
    out.point = fromBt(from + q.dir * q.hitT);
    out.distance = static_cast<float>(q.hitT);
    out.normal = normalize(fromBt(q.hitNormal));
    out.collider = q.hit->c;
    out.gameObject = q.hit->owner();
    return true;
}

}  // namespace kb
