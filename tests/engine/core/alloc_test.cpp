// A steady-state frame allocates nothing: every malloc, calloc and realloc is counted (operator
// new goes through malloc; Bullet and the C libraries call malloc directly) while the flag is on,
// over 1,000 frames of a scene with frame callbacks, delayed calls and routines, over frames
// of the shipped level with fifty AI cars queueing at its lights, over a level driven with the
// rewind keeping its input, and over a whole level driven by the autopilot, its stops and its
// outcome included.
// (Under AddressSanitizer every malloc is counted through its hook instead.)
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "app/RunRewind.h"
#include "engine/core/Input.h"
#include "engine/log/Log.h"
#include "engine/physics/Physics.h"
#include "engine/prefs/PlayerPrefs.h"
#include "level/Autopilot.h"
#include "level/UIcontrol.h"
#include "tests/engine/core/core_test_support.h"
#include "traffic/CreateAIplayers.h"
#include "traffic/MovingAICar.h"
#include "traffic/Pedestrian.h"

namespace {
bool gCounting = false;
size_t gAllocations = 0;
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// Under AddressSanitizer the allocator stays its own (replacing operator new would blind its
// new/delete checks for every test in the binary); its allocation hook does the counting.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*)(const volatile void*, size_t),
                                                          void (*)(const volatile void*));
namespace {
void onMalloc(const volatile void*, size_t) {
    if (gCounting) ++gAllocations;
}
void onFree(const volatile void*) {}
const int kHooksInstalled = __sanitizer_install_malloc_and_free_hooks(onMalloc, onFree);
}  // namespace
#else
// The C library's own entry points: the counting ones below stand in for malloc and friends for
// the whole process (the executable's definitions win over the library's) and forward here.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);

void* malloc(size_t n) {
    if (gCounting) ++gAllocations;
    return __libc_malloc(n);
}
void* calloc(size_t n, size_t size) {
    if (gCounting) ++gAllocations;
    return __libc_calloc(n, size);
}
void* realloc(void* p, size_t n) {
    if (gCounting) ++gAllocations;
    return __libc_realloc(p, n);
}
void free(void* p) { __libc_free(p); }
void* memalign(size_t align, size_t n) {
    if (gCounting) ++gAllocations;
    return __libc_memalign(align, n);
}
void* aligned_alloc(size_t align, size_t n) { return memalign(align, n); }
int posix_memalign(void** out, size_t align, size_t n) {
    void* p = memalign(align, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}
#endif

using namespace kb;

namespace {

// Every per-frame path at once: the three frame callbacks, a repeating call, a once-call that
// re-arms itself, a cancel-and-restart of a repeating call, a seconds routine and a frame routine.
struct Busy : Component {
    int n = 0;
    float acc = 0;
    Ref<GameObject> blinker;
    void Start() override {
        InvokeRepeating("Tick", 0.05f, 0.1f);
        Invoke("Rearm", 0.07f);
        InvokeRepeating("Countdown", 1, 1);
        StartCoroutine(Seconds());
        StartCoroutine(Frames());
    }
    void Update() override { acc += Time::deltaTime(); }
    void LateUpdate() override { transform().setLocalPosition({acc, 0, 0}); }
    void FixedUpdate() override { ++n; }
    void Tick() { ++n; }
    void Rearm() { Invoke("Rearm", 0.07f); }
    void Countdown() {
        // The level timer's pause/resume: cancel by name, then start again.
        CancelInvoke("Countdown");
        InvokeRepeating("Countdown", 1, 1);
        if (GameObject* b = blinker.get()) b->setActive(!b->activeSelf());
    }
    Routine Seconds() {
        for (;;) {
            co_await WaitForSeconds{0.25f};
            ++n;
        }
    }
    Routine Frames() {
        for (;;) {
            co_await NextFrame{};
            ++n;
        }
    }
    static void reflect(ClassBuilder<Busy>& c) {
        c.op("Tick", &Busy::Tick).op("Rearm", &Busy::Rearm).op("Countdown", &Busy::Countdown);
    }
};
KB_COMPONENT_NAMED(Busy, CoreAllocBusy);

struct Blink : Component {
    int flips = 0;
    void OnEnable() override { ++flips; }
    void OnDisable() override { ++flips; }
    void Update() override {}
};

class SteadyFrame : public kbtest::EngineTest {};

TEST_F(SteadyFrame, AllocatesNothingOver1000Frames) {
    engine().beginCreation();
    std::vector<Busy*> busy;
    for (int k = 0; k < 300; ++k) {
        GameObject* g = GameObject::create("busy" + std::to_string(k));
        GameObject* child = GameObject::create("blink" + std::to_string(k));
        child->transform().setParent(&g->transform());
        child->addComponent<Blink>();
        Busy* b = g->addComponent<Busy>();
        b->blinker = child;
        busy.push_back(b);
    }
    engine().endCreation();
    for (int k = 0; k < 120; ++k) engine().frame(1 / 60.0f);  // warm-up: buffers reach their size
    const size_t calls = engine().scheduler().pendingCalls();
    const size_t routines = engine().scheduler().runningRoutines();
    ASSERT_EQ(calls, 900u);
    ASSERT_EQ(routines, 600u);

    gAllocations = 0;
    gCounting = true;
    for (int k = 0; k < 1000; ++k) engine().frame(1 / 60.0f);
    gCounting = false;

    EXPECT_EQ(gAllocations, 0u);
    EXPECT_EQ(engine().scheduler().pendingCalls(), calls);
    EXPECT_EQ(engine().scheduler().runningRoutines(), routines);
    EXPECT_GT(busy[0]->n, 1000) << "the frame did run its work";
    EXPECT_NE(busy[0]->blinker->getComponent<Blink>()->flips, 0);
}

// The counter itself works, for C++ and C allocations alike.
TEST(CountingAllocator, Counts) {
    static int* volatile sink;  // keeps the compiler from eliding the pair
    static void* (*volatile cMalloc)(size_t) = std::malloc;
    static void* (*volatile cCalloc)(size_t, size_t) = std::calloc;
    static void* (*volatile cRealloc)(void*, size_t) = std::realloc;
    gAllocations = 0;
    gCounting = true;
    sink = new int(3);
    std::vector<int> v(5);
    void* a = cMalloc(16);
    void* b = cCalloc(4, 4);
    a = cRealloc(a, 4096);
    gCounting = false;
    delete sink;
    std::free(a);
    std::free(b);
    EXPECT_EQ(gAllocations, 5u);
}

// A shipped level, its bus standing at the start, fifty AI cars (the stress switch) driving the
// level's loop and queueing at its three lights, the HUD counting down, engine sounds mixing.
class LevelSteadyFrame : public ::testing::Test {
protected:
    void SetUp() override {
        log::setSink(log::Sink::None);
        previous_ = Engine::get().contentDir();
        Engine::get().reset();
        Engine::get().setContentDir(KB_CONTENT_DIR);
        Physics::resetLayerCollisions();
        store_ = std::filesystem::temp_directory_path() / ("alloc_level_" + std::to_string(::getpid()) + ".sqlite3");
        std::filesystem::remove(store_);
        PlayerPrefs::close();
        ASSERT_TRUE(PlayerPrefs::open(store_));
        // The downtown level whose loop runs through three of its lights.
        UIcontrol::Selectedlevelnumber = 4;
        UIcontrol::Selectedbus = 1;
        Autopilot::Engaged = false;
        CreateAIplayers::TrafficOverride = kCars;
    }
    void TearDown() override {
        CreateAIplayers::TrafficOverride = -1;
        Engine::get().reset();
        PlayerPrefs::close();
        std::filesystem::remove(store_);
        if (!previous_.empty()) Engine::get().setContentDir(previous_);
        log::setSink(log::Sink::Stderr);
    }
    std::filesystem::path previous_, store_;
    static constexpr int kCars = 50;
};

TEST_F(LevelSteadyFrame, FiftyCarsQueueingAtTheLightsAllocateNothing) {
    Engine& e = Engine::get();
    ASSERT_TRUE(e.loadScene("LEVEL1_R"));
    for (int k = 0; k < 60 * 20; ++k) e.frame(1 / 60.0f);  // cars released, queues formed, buffers grown
    CreateAIplayers* spawner = CreateAIplayers::Obj.get();
    ASSERT_TRUE(spawner);
    ASSERT_EQ(spawner->Allmovingvehilces.size(), static_cast<size_t>(kCars));

    // Longer than a light's whole cycle (green 40 s, red 20 s), so every queue forms and clears.
    constexpr int kFrames = 60 * 65;
    int framesWithQueue = 0, framesWithTraffic = 0, mostHeld = 0;
    gAllocations = 0;
    gCounting = true;
    for (int k = 0; k < kFrames; ++k) {
        e.frame(1 / 60.0f);
        int held = 0;
        bool driving = false;
        for (auto& d : spawner->Allmovingvehilces) {
            if (MovingAICar* car = d.get()) {
                held += car->IsRedSignal;
                driving = driving || (car->Ismoving && !car->IsRedSignal);
            }
        }
        mostHeld = std::max(mostHeld, held);
        framesWithQueue += held > 0;
        framesWithTraffic += driving;
    }
    gCounting = false;

    EXPECT_GT(framesWithQueue, 0) << "cars queue at the light";
    EXPECT_GE(mostHeld, 10) << "queues of cars at the lights, not a car or two";
    EXPECT_GT(framesWithTraffic, 0) << "cars drive";
    EXPECT_EQ(gAllocations, 0u) << static_cast<double>(gAllocations) / kFrames << " a frame";
}

// A level run keeps its own input for the rewind key: a player at the start working the wheel
// and the handbrake (a change of input every few frames) costs its bookkeeping no allocation a
// frame.
TEST_F(LevelSteadyFrame, RewindBookkeepingAllocatesNothing) {
    CreateAIplayers::TrafficOverride = -1;
    Engine& e = Engine::get();
    kb::app::RunRewind rewind(nullptr);
    ASSERT_TRUE(e.loadScene("LEVEL1_R"));
    auto frame = [&](int k) {
        Input::drive().steer = (k / 7) % 2 ? 0.3f : -0.3f;
        Input::drive().handbrake = (k / 11) % 2 == 1;
        rewind.beforeFrame();
        e.frame(1 / 60.0f);
        Input::endFrame();
        rewind.afterFrame();
    };
    for (int k = 0; k < 60 * 5; ++k) frame(k);
    constexpr int kFrames = 60 * 30;
    gAllocations = 0;
    gCounting = true;
    for (int k = 0; k < kFrames; ++k) frame(k);
    gCounting = false;
    EXPECT_EQ(rewind.frame(), 60 * 35);
    EXPECT_EQ(gAllocations, 0u) << static_cast<double>(gAllocations) / kFrames << " a frame";
    // And it takes the run back.
    ASSERT_TRUE(rewind.rewind());
    EXPECT_EQ(rewind.frame(), 60 * 25);
    Input::reset();
}

// The third level with its own traffic, the bus standing at its start, four pedestrians crossing
// at its second light (red for its first 20 s, then green 40 s, red again from 60 s): pedestrians
// looking out for cars and walking, cars braking for them.
class CrossingSteadyFrame : public LevelSteadyFrame {
protected:
    void SetUp() override {
        LevelSteadyFrame::SetUp();
        UIcontrol::Selectedlevelnumber = 3;
        CreateAIplayers::TrafficOverride = -1;
    }
};

TEST_F(CrossingSteadyFrame, PedestriansCrossingAllocateNothing) {
    Engine& e = Engine::get();
    ASSERT_TRUE(e.loadScene("LEVEL1_R"));
    for (int k = 0; k < 60 * 55; ++k) e.frame(1 / 60.0f);  // one crossing done, buffers grown
    ASSERT_EQ(Pedestrian::all().size(), 4u);
    int walking = 0;
    gAllocations = 0;
    gCounting = true;
    for (int k = 0; k < 60 * 25; ++k) {  // the second red, 60-80 s
        e.frame(1 / 60.0f);
        for (const Pedestrian* p : Pedestrian::all()) walking += p->IsCrossing;
    }
    gCounting = false;
    EXPECT_GT(walking, 0) << "pedestrians cross";
    EXPECT_EQ(gAllocations, 0u);
}

// The first level driven by the autopilot from its start to ten seconds past its outcome, with
// the level's own traffic: a frame allocates only where something happens once (a sound played
// for the first time, a stop served, passengers boarding, the outcome stored), never frame after
// frame, and the profile is read in a few frames only (the level taking the player's settings on
// its HUD's first frame, the first stop, the outcome). Once the complete screen has been up a
// second, its frames allocate and read nothing.
class AutopilotLevelFrames : public LevelSteadyFrame {
protected:
    void SetUp() override {
        LevelSteadyFrame::SetUp();
        UIcontrol::Selectedlevelnumber = 1;
        CreateAIplayers::TrafficOverride = -1;
        Autopilot::Engaged = true;
    }
    void TearDown() override {
        Autopilot::Engaged = false;
        LevelSteadyFrame::TearDown();
    }
};

TEST_F(AutopilotLevelFrames, AWholeRunAllocatesAndReadsTheProfileOnlyAtItsEvents) {
    Engine& e = Engine::get();
    ASSERT_TRUE(e.loadScene("LEVEL1_R"));
    for (int k = 0; k < 60; ++k) e.frame(1 / 60.0f);  // the scene's first second: traffic spawned
    constexpr int kMostFrames = 60 * 600;
    constexpr int kAfterOutcome = 60 * 10;
    // Events: the first play of each sound, two stops served with their boarding, the outcome.
    constexpr int kMostAllocatingFrames = 40;
    std::string allocating, reading;
    int allocatingFrames = 0, readingFrames = 0, outcomeAt = -1, frames = 0;
    size_t afterOutcome = 0;
    long readsAfterOutcome = 0;
    int stops = 0;
    for (int k = 0; k < kMostFrames; ++k) {
        const long reads = PlayerPrefs::readCount();
        gAllocations = 0;
        gCounting = true;
        e.frame(1 / 60.0f);
        gCounting = false;
        ++frames;
        const long read = PlayerPrefs::readCount() - reads;
        UIcontrol* ui = UIcontrol::Obj.get();
        ASSERT_TRUE(ui);
        stops = ui->Noofstopsreached;
        const kb::GameObject* screen = ui->Levelcompletobj.get();
        if (outcomeAt < 0 && screen && screen->activeSelf()) outcomeAt = k;
        if (gAllocations) {
            ++allocatingFrames;
            allocating += " " + std::to_string(k) + ":" + std::to_string(gAllocations);
        }
        if (read) {
            ++readingFrames;
            reading += " " + std::to_string(k) + ":" + std::to_string(read);
        }
        if (outcomeAt >= 0 && k - outcomeAt > 60) {
            afterOutcome += gAllocations;
            readsAfterOutcome += read;
            if (gAllocations) allocating += "(after the screen)";
        }
        if (outcomeAt >= 0 && k - outcomeAt >= kAfterOutcome) break;
    }
    ASSERT_GE(outcomeAt, 0) << "the autopilot completes the level";
    EXPECT_EQ(stops, 2);
    EXPECT_LE(allocatingFrames, kMostAllocatingFrames)
        << "of " << frames << " frames (frame:allocations)" << allocating.substr(0, 600);
    EXPECT_LE(readingFrames, 4) << "(frame:reads)" << reading.substr(0, 400);
    EXPECT_EQ(afterOutcome, 0u) << "the complete screen's frames:" << allocating.substr(0, 600);
    EXPECT_EQ(readsAfterOutcome, 0);
}

}  // namespace
