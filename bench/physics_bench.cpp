// Physics cost of AI traffic: our physics world against a bare Bullet program doing the same work.
//
// Each side drives N cars built like the AI vehicle templates (1200 kg, centre of mass raised
// 0.3 m, four raycast wheels under motor torque, the stop trigger at the front, drag; ours has the
// body on a child object below the car's root, as the template does, and the hull box on a child
// of that) in lanes on one long road, and after every step casts the six sensor rays an AI driver
// casts at most (three short ones ahead from the front corners and centre, the light and the
// queue rays ahead, the ground ray down). With contacts, every other row of cars brakes (through
// the wheels, as the engine shares a brake out) and the row behind runs into it and pushes it, so
// cars touch cars all along, as they do in queues. Both sides use the same ray tests (the
// broadphase's candidates, exact box tests), the same pair filter (layers, parts of one body,
// something dynamic on a solid pair), the same bounds settings (bounds of moved bodies refreshed
// before the first ray) and the same trigger bookkeeping (contacts keyed, sorted and compared with
// the last step). Ours goes through the engine: one frame of one fixed step, the rays from a
// component. The bare side walks the broadphase two ways: the engine's nearest-first walk
// (NearestRay.h), and Bullet's own btDbvtBroadphase::rayTest, which visits every box along the
// whole ray.
//
//   Traffic/N/C      the three sides interleaved step by step (C = 1: with car-to-car contacts);
//                    counters give each side's time per step and our time over each bare one.
//                    Before timing, all run the same steps from the same start and must end with
//                    the same ray hits (and, without contacts, the same car positions).
//   StartUp/N        building the N cars and their first step: ours (one creation batch, as the
//                    spawner makes them) against bare Bullet adding the same objects.
//   physics_bench --only ours|bare|bullet --cars N --steps K [--contacts]
//                    just K steps of one side (after a warm-up) for an instruction count:
//                    valgrind --tool=callgrind --toggle-collect='*runSteps*' build/bench/physics_bench ...
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/physics/RayBox.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/NearestRay.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/reflect/Reflect.h"

using namespace kb;

namespace {

// ---- the car, as the AI vehicle templates build it ----
constexpr float kMass = 1200;
const Vec3 kCom{0, 0.3f, 0};
const Vec3 kHullSize{1.8f, 1.3f, 4.2f}, kHullCentre{0, 0.85f, 0};
const Vec3 kTriggerSize{1.8f, 0.8f, 0.4f}, kTriggerPos{0, 1.0f, 2.2f};
const Vec3 kWheelPos[4] = {{-0.8f, 0.6f, 1.3f}, {0.8f, 0.6f, 1.3f}, {-0.8f, 0.45f, -1.3f}, {0.8f, 0.45f, -1.3f}};
constexpr float kWheelRadius = 0.4f, kSuspension = 0.2f;
constexpr float kMotorTorque = 1500;  // Speedofvehicle 3 x 500
constexpr float kBrakeTorque = 4000;  // a braked row's wheels, each
constexpr float kDrag = 0.5f, kAngularDrag = 0.05f, kMaxAngular = 7;
// At z 2.5 the rays start 0.1 m ahead of the car's own trigger and 0.4 m ahead of its hull. Sensor
// rays on the bare side do not skip their own car, so origins further back could report it.
const Vec3 kRayOrigins[3] = {{0, 0.9f, 2.5f}, {-0.7f, 0.9f, 2.5f}, {0.7f, 0.9f, 2.5f}};  // centre, left, right
constexpr float kCloseRay = 5, kSignalRay = 50, kQueueRay = 40, kGroundRay = 2;
constexpr int kCarLayer = 8, kWheelLayer = 14, kRoadLayer = 15;
constexpr int kLanes = 10;
constexpr float kLaneGap = 4, kCarGap = 12;
// The bare side steps by this value and ours by Time::fixedDeltaTime(); the two must be equal or
// sameWork fails.
constexpr float kDt = 0.02f;

Vec3 carStart(int k) {
    return {static_cast<float>(k % kLanes) * kLaneGap, 0.1f, static_cast<float>(k / kLanes) * kCarGap};
}
// With contacts, every other row brakes and is pushed by the row behind it.
bool braked(int k, bool contacts) { return contacts && (k / kLanes) % 2 == 1; }
// Long enough for 3,000 cars in ten lanes and their run.
const Vec3 kRoadSize{kLanes * kLaneGap + 20, 1, 5000};
const Vec3 kRoadCentre{(kLanes - 1) * kLaneGap / 2, -0.5f, 2400};

// Both sides read this one layer table through Physics, so a rule changed here changes both. The
// car-wheel rule keeps wheel rays from standing on other cars' hulls.
void setLayers() {
    Physics::resetLayerCollisions();
    Physics::ignoreLayerCollision(kCarLayer, kWheelLayer, true);
    Physics::gravity = {0, -9.81f, 0};
}

// ---- ours ----

long gOurHits = 0;

struct SensorRays : Component {
    Transform* origins[3] = {};
    // The rays go in LateUpdate so they see the poses after the frame's physics step, as the bare
    // side casts after stepSimulation.
    void LateUpdate() override {
        RaycastHit hit;
        const Vec3 fwd = transform().forward();
        for (Transform* o : origins)
            if (Physics::raycast(o->position(), fwd, kCloseRay, hit)) ++gOurHits;
        const Vec3 p = origins[0]->position();
        // The two long rays share an origin and direction, so one obstacle can count twice. At the
        // start the next car's rear is 7.4 m ahead: beyond the 5 m ray, but within both 50 and 40.
        if (Physics::raycast(p, fwd, kSignalRay, hit)) ++gOurHits;
        if (Physics::raycast(p, fwd, kQueueRay, hit)) ++gOurHits;
        if (Physics::raycast(p, -transform().up(), kGroundRay, hit)) ++gOurHits;
    }
    static void reflect(ClassBuilder<SensorRays>&) {}
};
KB_COMPONENT_NAMED(SensorRays, BenchSensorRays);

GameObject* child(GameObject* parent, const char* name, const Vec3& local, int layer) {
    GameObject* g = GameObject::create(name);
    g->layer = layer;
    g->transform().setParent(&parent->transform(), false);
    g->transform().setLocalPosition(local);
    return g;
}

std::vector<Transform*> buildOurs(int n, bool contacts) {
    log::setMinimumLevel(log::Level::Warn);
    Engine& e = Engine::get();
    e.reset();
    setLayers();
    gOurHits = 0;
    std::vector<Transform*> cars;
    e.beginCreation();  // components are set up before they enter the world
    GameObject* road = GameObject::create("road");
    road->layer = kRoadLayer;
    road->transform().setPosition(kRoadCentre);
    road->addComponent<BoxCollider>()->size = kRoadSize;
    for (int k = 0; k < n; ++k) {
        // The template's shape: a root placed by the spawner, the body on its child.
        GameObject* root = GameObject::create("vehicle");
        root->transform().setPosition(carStart(k));
        GameObject* car = child(root, "car", {}, kCarLayer);
        auto* rb = car->addComponent<Rigidbody>();
        rb->mass = kMass;
        rb->centerOfMass = kCom;
        rb->drag = kDrag;
        rb->angularDrag = kAngularDrag;
        rb->maxAngularVelocity = kMaxAngular;
        auto* hull = child(car, "hull", {}, kCarLayer)->addComponent<BoxCollider>();
        hull->size = kHullSize;
        hull->center = kHullCentre;
        auto* trig = child(car, "stop", kTriggerPos, kCarLayer)->addComponent<BoxCollider>();
        trig->size = kTriggerSize;
        trig->isTrigger = true;
        for (const Vec3& w : kWheelPos) {
            auto* wc = child(car, "wheel", w, kWheelLayer)->addComponent<WheelCollider>();
            wc->radius = kWheelRadius;
            wc->suspensionDistance = kSuspension;
            wc->motorTorque = braked(k, contacts) ? 0 : kMotorTorque;
            wc->brakeTorque = braked(k, contacts) ? kBrakeTorque : 0;
        }
        auto* s = car->addComponent<SensorRays>();
        for (int r = 0; r < 3; ++r) s->origins[r] = &child(car, "ray", kRayOrigins[r], kCarLayer)->transform();
        cars.push_back(&car->transform());
    }
    e.endCreation();
    return cars;
}

// ---- bare Bullet ----

struct BareTag {
    int layer = 0;
    int body = -1;  // the car it moves with, -1: static
    bool trigger = false;
    bool dynamic = false;
    // Unique for each tag in a BareWorld, counted from 1; contact keys are built from pairs of
    // these.
    uint32_t serial = 0;
    // Half the box's size, for rayBox. It stays zero in a car's bodyTag, because rays test the
    // hull's tag instead.
    Vec3 half;
};

// Used by both the broadphase filter and the dispatcher, so the two agree. Car 3's trigger against
// car 4's body passes, against its own body it does not, and two solid things need at least one
// dynamic.
bool bareAllowed(const btCollisionObject* a, const btCollisionObject* b) {
    auto* ta = static_cast<const BareTag*>(a->getUserPointer());
    auto* tb = static_cast<const BareTag*>(b->getUserPointer());
    if (ta->body < 0 && tb->body < 0) return false;
    if (ta->body == tb->body) return false;
    if (!Physics::layersCollide(ta->layer, tb->layer)) return false;
    if (!ta->trigger && !tb->trigger) return ta->dynamic || tb->dynamic;
    return true;
}

struct BareFilter : btOverlapFilterCallback {
    // Takes the place of Bullet's group and mask test: a refused pair does not enter the pair
    // cache, so later stages do not pay for it.
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        return bareAllowed(static_cast<const btCollisionObject*>(p0->m_clientObject),
                           static_cast<const btCollisionObject*>(p1->m_clientObject));
    }
};

struct BareDispatcher : btCollisionDispatcher {
    using btCollisionDispatcher::btCollisionDispatcher;
    bool needsCollision(const btCollisionObject* a, const btCollisionObject* b) override {
        // Two inactive objects need no contact test. The road is put to sleep on purpose, so its
        // pairs are kept by the car being awake.
        if (!a->isActive() && !b->isActive()) return false;
        return bareAllowed(a, b);
    }
};

// Declared early because BareRay needs the car list while BareCar holds a BareCaster, which uses
// BareRay; process() is therefore defined after BareCar.
struct BareCar;

struct BareRay : btBroadphaseRayCallback {
    btVector3 from, dir;
    btScalar length = 0;
    bool solidsOnly = false;
    // For this and rayLayer, -1 switches the test off, which is how the sensor rays run.
    int skipBody = -1;
    int rayLayer = -1;
    const btCollisionObject* hit = nullptr;
    btScalar hitT = 0;
    btVector3 hitNormal;
    const std::vector<std::unique_ptr<BareCar>>* cars = nullptr;

    void prepare(const btVector3& f, const btVector3& to) {
        const btVector3 span = to - f;
        const btScalar len = span.length();
        // A ray of no length gets an arbitrary unit direction to avoid dividing by zero; castRay
        // later refuses it by its length.
        prepareUnit(f, len > 0 ? span / len : btVector3(0, 0, 1), len);
    }
    // The direction must be of unit length: distances along it are then metres and can be compared
    // with `len` directly.
    void prepareUnit(const btVector3& f, const btVector3& unitDir, btScalar len) {
        from = f;
        length = len;
        dir = unitDir;
        for (int i = 0; i < 3; ++i) {
            // Bullet's box walk multiplies by these inverses, so a zero component becomes a huge
            // number rather than infinity, which could turn into NaN when multiplied by zero.
            m_rayDirectionInverse[i] = dir[i] == btScalar(0) ? btScalar(BT_LARGE_FLOAT) : 1 / dir[i];
            m_signs[i] = m_rayDirectionInverse[i] < 0;
        }
        m_lambda_max = length;
    }
    void test(const BareTag& tag, const btTransform& world, const btCollisionObject* o) {
        if (tag.layer == kIgnoreRaycastLayer || tag.layer < 0 || tag.layer > 31) return;
        if (solidsOnly && tag.trigger) return;
        if (skipBody >= 0 && tag.body == skipBody) return;
        if (rayLayer >= 0 && !Physics::layersCollide(rayLayer, tag.layer)) return;
        // Moves the ray into the box's own frame. The basis is a pure rotation, so its transpose
        // is its inverse and the distance t means the same in both frames.
        const btVector3 lo = world.invXform(from);
        const btVector3 ld = world.getBasis().transpose() * dir;
        btScalar t;
        btVector3 n;
        // Keeps the nearest hit so far; at equal distance the first one found stays.
        if (!rayBox(lo, ld, tag.half, t, n) || t > length || (hit && t >= hitT)) return;
        hit = o;
        hitT = t;
        hitNormal = world.getBasis() * n;
        // Shortens the ray for the rest of the walk: after a hit at 12 m on a 50 m ray, boxes
        // beyond 12 m can be passed over.
        m_lambda_max = t;
    }
    bool process(const btBroadphaseProxy* proxy) override;
};

// The broadphase walk: the engine's nearest-first one, or Bullet's own.
void walk(btDbvtBroadphase& broadphase, const btVector3& from, BareRay& q, bool bulletWalk) {
    if (!bulletWalk) return nearestRayTest(broadphase, from, q);
    broadphase.rayTest(from, from + q.dir * q.length, q);
}

struct BareCaster : btVehicleRaycaster {
    btDiscreteDynamicsWorld* world = nullptr;
    const std::vector<std::unique_ptr<BareCar>>* cars = nullptr;
    int body = -1;
    bool bulletWalk = false;
    void* castRay(const btVector3& from, const btVector3& to, btVehicleRaycasterResult& result) override {
        BareRay q;
        q.cars = cars;
        q.prepare(from, to);
        q.solidsOnly = true;
        q.skipBody = body;
        q.rayLayer = kWheelLayer;
        walk(*static_cast<btDbvtBroadphase*>(world->getBroadphase()), from, q, bulletWalk);
        if (!q.hit || q.length <= 0) return nullptr;
        result.m_hitPointInWorld = from + q.dir * q.hitT;
        result.m_hitNormalInWorld = q.hitNormal.normalized();
        result.m_distFraction = q.hitT / q.length;
        return const_cast<btCollisionObject*>(q.hit);
    }
};

// Leads from the car object's frame to the body frame at the centre of mass; its inverse leads
// back.
btTransform comOffset() { return btTransform(btQuaternion::getIdentity(), btVector3(kCom.x, kCom.y, kCom.z)); }
btVector3 bt(const Vec3& v) { return {v.x, v.y, v.z}; }

struct BareCar {
    BareTag bodyTag, hullTag, triggerTag;
    btCompoundShape compound{true, 0};
    btBoxShape hull{bt(kHullSize * 0.5f)};
    btBoxShape trigShape{bt(kTriggerSize * 0.5f)};
    btTransform hullLocal, triggerLocal;
    std::unique_ptr<btRigidBody> body;
    btCollisionObject trigger;
    BareCaster caster;
    std::unique_ptr<btRaycastVehicle> vehicle;
    bool braked = false;
};

bool BareRay::process(const btBroadphaseProxy* proxy) {
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    auto* tag = static_cast<const BareTag*>(o->getUserPointer());
    // A car's body is a compound whose own tag has no box, so the hull's tag is tested at the
    // hull's place in the world. A trigger or the road is a single centred box and is tested as it
    // stands.
    if (tag->body >= 0 && !tag->trigger) {
        if (tag->body == skipBody) return true;
        // The tag's body number is the car's index in this list, which holds because the
        // constructor appends cars in order of k.
        const BareCar& c = *(*cars)[static_cast<size_t>(tag->body)];
        test(c.hullTag, o->getWorldTransform() * c.hullLocal, o);
    } else {
        test(*tag, o->getWorldTransform(), o);
    }
    return true;
}

struct BareWorld {
    btDefaultCollisionConfiguration config;
    BareDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    BareFilter filter;
    btRaycastVehicle::btVehicleTuning tuning;
    BareTag roadTag;
    btBoxShape roadShape{bt(kRoadSize * 0.5f)};
    btCollisionObject road;
    std::vector<std::unique_ptr<BareCar>> cars;
    struct Key {
        uint64_t key;
        bool operator<(const Key& o) const { return key < o.key; }
    };
    std::vector<Key> prev, cur;
    long hits = 0, enters = 0;
    bool bulletWalk = false;

    BareWorld(int n, bool contacts, bool bulletWalk_) : bulletWalk(bulletWalk_) {
        setLayers();
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setForceUpdateAllAabbs(false);
        world.getSolverInfo().m_splitImpulse = 1;
        world.setGravity(btVector3(0, -9.81f, 0));
        uint32_t serial = 1;
        roadTag.layer = kRoadLayer;
        roadTag.serial = serial++;
        roadTag.half = kRoadSize * 0.5f;
        road.setCollisionShape(&roadShape);
        road.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        road.setUserPointer(&roadTag);
        road.setFriction(0.6f);
        road.setWorldTransform(btTransform(btQuaternion::getIdentity(), bt(kRoadCentre)));
        road.setActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(&road);
        cars.reserve(static_cast<size_t>(n));
        for (int k = 0; k < n; ++k) {
            auto c = std::make_unique<BareCar>();
            const btTransform at = btTransform(btQuaternion::getIdentity(), bt(carStart(k))) * comOffset();
            c->bodyTag = {kCarLayer, k, false, true, serial++, {}};
            c->hullTag = {kCarLayer, k, false, true, serial++, kHullSize * 0.5f};
            c->triggerTag = {kCarLayer, k, true, false, serial++, kTriggerSize * 0.5f};
            c->hullLocal = btTransform(btQuaternion::getIdentity(), bt(kHullCentre - kCom));
            c->triggerLocal = btTransform(btQuaternion::getIdentity(), bt(kTriggerPos - kCom));
            c->compound.addChildShape(c->hullLocal, &c->hull);
            c->compound.recalculateLocalAabb();
            btVector3 inertia;
            c->compound.calculateLocalInertia(kMass, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(kMass, nullptr, &c->compound, inertia);
            info.m_friction = 0.6f;
            info.m_linearSleepingThreshold = 0.05f;
            info.m_angularSleepingThreshold = 0.05f;
            c->body = std::make_unique<btRigidBody>(info);
            c->body->setUserPointer(&c->bodyTag);
            c->body->setWorldTransform(at);
            c->body->setInterpolationWorldTransform(at);
            c->body->setDamping(0, 0);
            world.addRigidBody(c->body.get());
            c->trigger.setCollisionShape(&c->trigShape);
            c->trigger.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
            c->trigger.setActivationState(DISABLE_DEACTIVATION);
            c->trigger.setUserPointer(&c->triggerTag);
            c->trigger.setWorldTransform(at * c->triggerLocal);
            world.addCollisionObject(&c->trigger);
            c->caster.world = &world;
            c->caster.cars = &cars;
            c->caster.body = k;
            c->caster.bulletWalk = bulletWalk;
            c->braked = braked(k, contacts);
            c->vehicle = std::make_unique<btRaycastVehicle>(tuning, c->body.get(), &c->caster);
            c->vehicle->setCoordinateSystem(0, 1, 2);
            for (const Vec3& w : kWheelPos) {
                const Vec3 hard = w - kCom;
                btWheelInfo& wi = c->vehicle->addWheel(bt(hard), btVector3(0, -1, 0), btVector3(-1, 0, 0), kSuspension,
                                                       kWheelRadius, tuning, hard.z > 0);
                wi.m_suspensionStiffness = 30;
                wi.m_wheelsDampingCompression = 4.4f;
                wi.m_wheelsDampingRelaxation = 4.4f * 1.2f;
                wi.m_frictionSlip = 1.6f;
                wi.m_rollInfluence = 0.1f;
                wi.m_maxSuspensionTravelCm = kSuspension * 100;
                wi.m_maxSuspensionForce = 1e9f;
            }
            c->vehicle->resetSuspension();
            world.addAction(c->vehicle.get());
            c->body->setActivationState(DISABLE_DEACTIVATION);
            cars.push_back(std::move(c));
        }
        prev.reserve(4096);
        cur.reserve(4096);
    }
    ~BareWorld() {
        for (auto& c : cars) {
            world.removeAction(c->vehicle.get());
            world.removeCollisionObject(&c->trigger);
            world.removeRigidBody(c->body.get());
        }
        world.removeCollisionObject(&road);
    }

    void cast(const btVector3& from, const btVector3& d, float len) {
        BareRay q;
        q.cars = &cars;
        q.prepareUnit(from, d, len);
        walk(broadphase, from, q, bulletWalk);
        if (q.hit) ++hits;
    }

    void step() {
        for (auto& cp : cars) {
            BareCar& c = *cp;
            btRigidBody& b = *c.body;
            c.trigger.setWorldTransform(b.getWorldTransform() * c.triggerLocal);
            if (!b.isActive()) continue;
            b.setLinearVelocity(b.getLinearVelocity() * (1 / (1 + btScalar(kDt) * kDrag)));
            b.setAngularVelocity(b.getAngularVelocity() * (1 / (1 + btScalar(kDt) * kAngularDrag)));
            // A braked car's wheels share the stopping impulse out, as the engine's do.
            const btScalar mass = 1 / b.getInvMass();
            const btScalar along = btFabs(b.getLinearVelocity().dot(b.getWorldTransform().getBasis().getColumn(2)));
            for (int w = 0; w < 4; ++w) {
                c.vehicle->setSteeringValue(0, w);
                c.vehicle->getWheelInfo(w).m_frictionSlip = 1.6f;
                if (c.braked) {
                    const btScalar want = btScalar(kBrakeTorque) / kWheelRadius * kDt;
                    const btScalar share = mass * btMax(along, btScalar(0.2f * 9.81f * kDt)) / btScalar(4);
                    c.vehicle->applyEngineForce(0, w);
                    c.vehicle->setBrake(btMin(want, share), w);
                } else {
                    c.vehicle->applyEngineForce(kMotorTorque / kWheelRadius, w);
                    c.vehicle->setBrake(0, w);
                }
            }
        }
        world.stepSimulation(kDt, 0, kDt);
        for (auto& cp : cars) {
            BareCar& c = *cp;
            btRigidBody& b = *c.body;
            btVector3 w = b.getAngularVelocity();
            if (w.length2() > kMaxAngular * kMaxAngular) b.setAngularVelocity(w * (kMaxAngular / w.length()));
            c.trigger.setWorldTransform(b.getWorldTransform() * c.triggerLocal);
        }
        // Contacts and trigger overlaps, keyed and compared with the last step.
        cur.clear();
        const int n = dispatcher.getNumManifolds();
        for (int i = 0; i < n; ++i) {
            btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
            if (!bareAllowed(m->getBody0(), m->getBody1())) continue;
            for (int k = 0; k < m->getNumContacts(); ++k) {
                if (m->getContactPoint(k).getDistance() > 0.001f) continue;
                uint32_t a = static_cast<const BareTag*>(m->getBody0()->getUserPointer())->serial;
                uint32_t b = static_cast<const BareTag*>(m->getBody1()->getUserPointer())->serial;
                if (a > b) std::swap(a, b);
                cur.push_back({(uint64_t(a) << 32) | b});
            }
        }
        std::sort(cur.begin(), cur.end());
        cur.erase(std::unique(cur.begin(), cur.end(), [](const Key& x, const Key& y) { return x.key == y.key; }),
                  cur.end());
        for (const Key& k : cur)
            if (!std::binary_search(prev.begin(), prev.end(), k)) ++enters;
        std::swap(prev, cur);
        // Bounds of the moved bodies, then the sensor rays.
        for (auto& cp : cars) {
            if (!cp->body->isActive()) continue;
            world.updateSingleAabb(cp->body.get());
            world.updateSingleAabb(&cp->trigger);
        }
        for (auto& cp : cars) {
            const btTransform obj = cp->body->getWorldTransform() * comOffset().inverse();
            const btVector3 fwd = obj.getBasis().getColumn(2), down = -obj.getBasis().getColumn(1);
            for (const Vec3& o : kRayOrigins) cast(obj(bt(o)), fwd, kCloseRay);
            const btVector3 p = obj(bt(kRayOrigins[0]));
            cast(p, fwd, kSignalRay);
            cast(p, fwd, kQueueRay);
            cast(p, down, kGroundRay);
        }
    }
    Vec3 position(size_t k) const {
        const btVector3 o = cars[k]->body->getWorldTransform()(-bt(kCom));
        return {o.x(), o.y(), o.z()};
    }
};

// Kept out of line so that the function keeps its own symbol, by which callgrind switches counting
// on and off.
[[gnu::noinline]] void runStepsOurs(int k) {
    // A frame exactly one fixed step long, so that each runs one physics step, like one step() of
    // the bare side.
    for (int i = 0; i < k; ++i) Engine::get().frame(Time::fixedDeltaTime());
}
[[gnu::noinline]] void runStepsBare(BareWorld& w, int k) {
    for (int i = 0; i < k; ++i) w.step();
}

// Equal work: from the same start, the same steps give the same hits (and, without contacts,
// positions: pushed cars part the ways a solver's order of contacts leads them).
bool sameWork(int n, bool contacts, int steps, std::string& why) {
    std::vector<Transform*> ours = buildOurs(n, contacts);
    BareWorld bare(n, contacts, false), bullet(n, contacts, true);
    runStepsOurs(steps);
    runStepsBare(bare, steps);
    runStepsBare(bullet, steps);
    float worst = 0, worstBullet = 0;
    for (size_t k = 0; k < ours.size(); ++k) {
        worst = std::max(worst, distance(ours[k]->position(), bare.position(k)));
        worstBullet = std::max(worstBullet, distance(bullet.position(k), bare.position(k)));
    }
    const float moved = distance(ours[0]->position(), carStart(0));
    char buf[240];
    std::snprintf(buf, sizeof buf,
                  "hits ours %ld bare %ld bullet-walk %ld; positions differ by %.6f m (%.6f) at most; car 0 moved %.1f m; "
                  "%ld contacts began",
                  gOurHits, bare.hits, bullet.hits, worst, worstBullet, moved, bare.enters);
    why = buf;
    Engine::get().reset();
    const bool samePlaces = contacts || (worst < 1e-3f && worstBullet < 1e-3f);
    // (Ten cars make one row, which has no row ahead to run into.)
    const bool touched = !contacts || n <= kLanes || bare.enters > 0;
    return gOurHits == bare.hits && bullet.hits == bare.hits && samePlaces && moved > 1 && touched;
}

void Traffic(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const bool contacts = state.range(1) != 0;
    std::string why;
    if (!sameWork(n, contacts, 100, why)) {
        state.SkipWithError(("not the same work: " + why).c_str());
        return;
    }
    buildOurs(n, contacts);
    BareWorld bare(n, contacts, false), bullet(n, contacts, true);
    for (int i = 0; i < 20; ++i) {  // settle on the suspension; buffers grow
        Engine::get().frame(Time::fixedDeltaTime());
        bare.step();
        bullet.step();
    }
    using Clock = std::chrono::steady_clock;
    double took[3] = {0, 0, 0};  // ours, bare, bare with Bullet's walk
    int first = 0;
    for (auto _ : state) {
        // Rotate which side goes first, so none always finds the caches warm.
        for (int k = 0; k < 3; ++k) {
            const int side = (first + k) % 3;
            const auto t0 = Clock::now();
            if (side == 0) Engine::get().frame(Time::fixedDeltaTime());
            else (side == 1 ? bare : bullet).step();
            took[side] += std::chrono::duration<double, std::micro>(Clock::now() - t0).count();
        }
        first = (first + 1) % 3;
    }
    const double steps = static_cast<double>(state.iterations());
    state.counters["ours_us"] = took[0] / steps;
    state.counters["bare_us"] = took[1] / steps;
    state.counters["bullet_walk_us"] = took[2] / steps;
    state.counters["ratio"] = took[1] > 0 ? took[0] / took[1] : 0;
    state.counters["ratio_bullet_walk"] = took[2] > 0 ? took[0] / took[2] : 0;
    state.counters["per_car_us"] = took[0] / steps / std::max(n, 1);
    state.SetLabel(why);
    Engine::get().reset();
}

// Building the cars and the first step with them, each side from nothing.
void StartUp(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    using Clock = std::chrono::steady_clock;
    double ours = 0, bare = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        buildOurs(n, true);
        Engine::get().frame(Time::fixedDeltaTime());
        ours += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        state.PauseTiming();
        Engine::get().reset();
        state.ResumeTiming();
        t0 = Clock::now();
        {
            BareWorld w(n, true, false);
            w.step();
            bare += std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
    const double runs = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours / runs;
    state.counters["bare_ms"] = bare / runs;
    state.counters["ratio"] = bare > 0 ? ours / bare : 0;
}

}  // namespace

BENCHMARK(Traffic)
    ->ArgsProduct({{10, 100, 300, 1000, 3000}, {0, 1}})
    ->ArgNames({"cars", "contacts"})
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2);
BENCHMARK(StartUp)->Arg(100)->Arg(1000)->Arg(3000)->ArgName("cars")->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    // --only ours|bare|bullet --cars N --steps K [--contacts]: one side alone, for an instruction count.
    std::string only;
    int cars = 100, steps = 50;
    bool contacts = false;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--contacts")) contacts = true;
        if (i + 1 >= argc) continue;
        if (!std::strcmp(argv[i], "--only")) only = argv[i + 1];
        else if (!std::strcmp(argv[i], "--cars")) cars = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--steps")) steps = std::atoi(argv[i + 1]);
    }
    if (only == "ours") {
        buildOurs(cars, contacts);
        runStepsOurs(20);
        gOurHits = 0;
        runStepsOurs(steps);
        std::printf("ours: %d cars, %d steps, %ld hits\n", cars, steps, gOurHits);
        Engine::get().reset();
        return 0;
    }
    if (only == "bare" || only == "bullet") {
        BareWorld w(cars, contacts, only == "bullet");
        runStepsBare(w, 20);
        w.hits = 0;
        runStepsBare(w, steps);
        std::printf("%s: %d cars, %d steps, %ld hits\n", only.c_str(), cars, steps, w.hits);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
