// Physics step benchmarks (Google Benchmark; build in Release):
//   OurStep/N    one engine frame with one fixed step: N rigid bodies, each casting 6 rays
//                (lengths 5, 5, 5, 50, 40, 2) from its FixedUpdate, then the physics step
//   BareStep/N   the same bodies and rays in a bare Bullet world built here
//   .../N/0      the same without the rays: the step alone
//   OurWorldStep/N   the physics world's fixed step alone, called directly (no engine frame)
// ours / bare is the cost of our own work per step (pose sync, drag, reports, dispatch); our
// ray casts use exact primitive tests over Bullet's broadphase, cheaper than Bullet's own.
#include <benchmark/benchmark.h>

#include <btBulletDynamicsCommon.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/reflect/Reflect.h"

using namespace kb;

namespace {

constexpr float kSpacing = 4;
constexpr float kLengths[6] = {5, 5, 5, 50, 40, 2};
const Vec3 kDirs[6] = {{0, 0, 1}, {-1, 0, 0}, {1, 0, 0}, {0, -1, 0}, {0, 0, -1}, {0, 1, 0}};

Vec3 slot(int k) {
    const int side = 10;
    return {static_cast<float>(k % side) * kSpacing, 2 + static_cast<float>((k / side) % side) * kSpacing,
            static_cast<float>(k / (side * side)) * kSpacing};
}
Vec3 drift(int k) { return {k % 2 ? 0.5f : -0.5f, 0, k % 3 ? 0.3f : -0.3f}; }

// Six sensor rays a step, as an AI vehicle casts them.
struct Sensor : Component {
    int hits = 0;
    static inline bool on = true;
    void FixedUpdate() override {
        if (!on) return;
        const Vec3 p = transform().position();
        RaycastHit hit;
        for (int r = 0; r < 6; ++r)
            if (Physics::raycast(p + kDirs[r] * 0.6f, kDirs[r], kLengths[r], hit)) ++hits;
    }
    static void reflect(ClassBuilder<Sensor>&) {}
};
KB_COMPONENT_NAMED(Sensor, BenchSensor)

void buildOurs(int n) {
    log::setMinimumLevel(log::Level::Warn);
    Engine& e = Engine::get();
    e.reset();
    Physics::gravity = {};
    GameObject* ground = GameObject::create("ground");
    ground->transform().setPosition({18, -1, 18});
    auto* gb = ground->addComponent<BoxCollider>();
    gb->size = {200, 1, 200};
    gb->setEnabled(false);
    gb->setEnabled(true);
    for (int k = 0; k < n; ++k) {
        GameObject* g = GameObject::create("body");
        g->transform().setPosition(slot(k));
        auto* rb = g->addComponent<Rigidbody>();
        g->addComponent<BoxCollider>();
        g->addComponent<Sensor>();
        rb->setVelocity(drift(k));
    }
    e.frame(Time::fixedDeltaTime());
}

void OurStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Sensor::on = state.range(1) != 0;
    buildOurs(n);
    Engine& e = Engine::get();
    for (auto _ : state) e.frame(Time::fixedDeltaTime());
    state.SetItemsProcessed(state.iterations() * n);
    e.reset();
    Physics::gravity = {0, -9.81f, 0};
}

void OurWorldStep(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    Sensor::on = false;
    buildOurs(n);
    PhysicsWorld& w = PhysicsWorld::get();
    for (auto _ : state) w.fixedStep(Time::fixedDeltaTime());
    state.SetItemsProcessed(state.iterations() * n);
    Engine::get().reset();
    Physics::gravity = {0, -9.81f, 0};
}

void BareStep(benchmark::State& state) {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher(&config);
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
    world.setGravity(btVector3(0, 0, 0));
    btBoxShape groundShape(btVector3(100, 0.5f, 100));
    btCollisionObject ground;
    ground.setCollisionShape(&groundShape);
    ground.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(18, -1, 18)));
    world.addCollisionObject(&ground);
    btBoxShape box(btVector3(0.5f, 0.5f, 0.5f));
    btVector3 inertia;
    box.calculateLocalInertia(1, inertia);
    const int n = static_cast<int>(state.range(0));
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    for (int k = 0; k < n; ++k) {
        btRigidBody::btRigidBodyConstructionInfo info(1, nullptr, &box, inertia);
        info.m_linearSleepingThreshold = 0.05f;
        info.m_angularSleepingThreshold = 0.05f;
        auto b = std::make_unique<btRigidBody>(info);
        Vec3 p = slot(k), v = drift(k);
        b->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(p.x, p.y, p.z)));
        b->setLinearVelocity(btVector3(v.x, v.y, v.z));
        world.addRigidBody(b.get());
        bodies.push_back(std::move(b));
    }
    int hits = 0;
    const bool rays = state.range(1) != 0;
    auto step = [&] {
        for (auto& b : bodies) {
            if (!rays) break;
            const btVector3 p = b->getWorldTransform().getOrigin();
            for (int r = 0; r < 6; ++r) {
                const btVector3 d(kDirs[r].x, kDirs[r].y, kDirs[r].z);
                const btVector3 from = p + d * 0.6f, to = from + d * kLengths[r];
                btCollisionWorld::ClosestRayResultCallback cb(from, to);
                world.rayTest(from, to, cb);
                if (cb.hasHit()) ++hits;
            }
        }
        world.stepSimulation(0.02f, 0, 0.02f);
    };
    step();
    for (auto _ : state) step();
    benchmark::DoNotOptimize(hits);
    state.SetItemsProcessed(state.iterations() * n);
    for (auto& b : bodies) world.removeRigidBody(b.get());
    world.removeCollisionObject(&ground);
}

}  // namespace

BENCHMARK(OurStep)->ArgsProduct({{100, 1000}, {1, 0}})->Unit(benchmark::kMicrosecond);
BENCHMARK(OurWorldStep)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BareStep)->ArgsProduct({{100, 1000}, {1, 0}})->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
