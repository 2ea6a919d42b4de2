// Game time: fixed steps from accumulated frame time and time scale, delayed calls, routines.
#include <memory>

#include "tests/engine/core/core_test_support.h"

using namespace kb;
using kbtest::CoreProbe;

namespace {

// Callbacks, delayed calls and routine resumes each raise a counter, which a test compares after a
// known number of frames.
struct Counter : Component {
    int fixed = 0, updates = 0, ticks = 0, resumes = 0;
    void FixedUpdate() override { ++fixed; }
    void Update() override { ++updates; }
    void Tick() { ++ticks; }
    void StopTicks() { CancelInvoke("Tick"); }
    // What IsInvoking says from inside the call itself.
    bool invokingInside = false;
    // The answer is taken during the call; ticks shows that the call ran at all, since
    // invokingInside starts out false.
    void Probe() { invokingInside = IsInvoking("Probe"); ++ticks; }
    // Deactivates its own object before reaching a wait. The flag is shared with the test, so it
    // can still be read after the routine's frame is gone.
    Routine HideFirst(std::shared_ptr<bool> alive) {
        struct Guard {
            std::shared_ptr<bool> a;
            ~Guard() { *a = false; }
        } g{alive};
        *alive = true;
        gameObject()->setActive(false);
        co_await NextFrame{};
        ++resumes;
    }
    // Counts its resumes; `alive` goes false when the routine's frame is destroyed.
    Routine Loop(float wait, std::shared_ptr<bool> alive) {
        // A local of a coroutine lives in its frame. The loop below has no exit, so it is the
        // destruction of the suspended frame that runs this destructor.
        struct Guard {
            std::shared_ptr<bool> a;
            ~Guard() { *a = false; }
        } g{alive};
        *alive = true;
        for (;;) {
            co_await WaitForSeconds{wait};
            ++resumes;
        }
    }
    Routine Frames() {
        for (;;) {
            co_await NextFrame{};
            ++resumes;
        }
    }
    // Unlisted is left out here, and Takes is in although it needs an argument: two different ways
    // for a delayed call to be refused.
    static void reflect(ClassBuilder<Counter>& c) { c.op("Tick", &Counter::Tick).op("StopTicks", &Counter::StopTicks).op("Probe", &Counter::Probe).op("Takes", &Counter::Takes); }
    void Takes(int) {}
    void Unlisted() {}
};
KB_COMPONENT_NAMED(Counter, CoreCounter);

// Registers nothing of its own: its delayed calls are its base class's operations.
struct SubCounter : Counter {
    static void reflect(ClassBuilder<SubCounter>& c) { c.base<Counter>(); }
};
KB_COMPONENT_NAMED(SubCounter, CoreSubCounter);

class GameTime : public kbtest::EngineTest {
protected:
    Counter* counter(const char* name = "c") { return GameObject::create(name)->addComponent<Counter>(); }
    // dt is real time: the engine applies the time scale itself, so at scale 0.5 ten frames of
    // 0.02 s make 0.1 s of game time.
    void frames(int n, float dt) {
        for (int k = 0; k < n; ++k) engine().frame(dt);
    }
};

struct StepCase {
    float frameTime;
    float timeScale;
    int frames;
    int wantSteps;
};

TEST_F(GameTime, FixedStepsFollowAccumulatedGameTime) {
    // Time short of a full 0.02 s step carries over: two frames of 0.05 s give 2 and then 3 steps,
    // 5 in all. A remainder at the end gives no step: 30 frames of 1/30 s at scale 0.25 are 0.25
    // s, or 12.5 steps, so 12.
    const StepCase cases[] = {
        {0.02f, 1, 10, 10},   {1 / 60.0f, 1, 60, 50}, {0.05f, 1, 2, 5},    {0.01f, 1, 3, 1},
        {0.015f, 1, 4, 3},    {0.02f, 0.5f, 10, 5},   {0.1f, 2, 1, 10},    {0.02f, 0, 10, 0},
        {1 / 30.0f, 0.25f, 30, 12},
    };
    for (const StepCase& tc : cases) {
        // Starts each row from a fresh engine, or the clock and the unspent part of a step would
        // leak in from the row before.
        SetUp();
        Counter* c = counter();
        Time::setTimeScale(tc.timeScale);
        frames(tc.frames, tc.frameTime);
        EXPECT_EQ(c->fixed, tc.wantSteps) << tc.frameTime << " s x " << tc.frames << " at scale " << tc.timeScale;
        EXPECT_EQ(c->updates, tc.frames);
        EXPECT_NEAR(Time::time(), tc.frameTime * tc.timeScale * static_cast<float>(tc.frames), 1e-4);
        EXPECT_NEAR(Time::unscaledTime(), tc.frameTime * static_cast<float>(tc.frames), 1e-4);
    }
}

TEST_F(GameTime, FixedUpdateSeesTheFixedStepAsDeltaTime) {
    struct Dt : Component {
        float inFixed = -1, inUpdate = -1;
        void FixedUpdate() override { inFixed = Time::deltaTime(); }
        void Update() override { inUpdate = Time::deltaTime(); }
    };
    Dt* d = GameObject::create("d")->addComponent<Dt>();
    Time::setTimeScale(0.5f);
    // 0.1 s at half scale is 0.05 s of game time, enough for two fixed steps. deltaTime gives 0.02
    // inside FixedUpdate and the whole scaled frame in Update.
    engine().frame(0.1f);
    EXPECT_FLOAT_EQ(d->inFixed, 0.02f);
    EXPECT_FLOAT_EQ(d->inUpdate, 0.05f);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), 0.1f);
}

TEST_F(GameTime, TimeScaleZeroFreezesCallsRoutinesAndFixedSteps) {
    Counter* c = counter();
    auto alive = std::make_shared<bool>(false);
    c->Invoke("Tick", 0.05f);
    c->InvokeRepeating("Tick", 0.1f, 0.1f);
    c->StartCoroutine(c->Loop(0.04f, alive));
    Time::setTimeScale(0);
    frames(100, 0.02f);
    EXPECT_EQ(c->ticks, 0);
    EXPECT_EQ(c->resumes, 0);
    EXPECT_EQ(c->fixed, 0);
    EXPECT_EQ(c->updates, 100) << "Update still runs";
    EXPECT_EQ(Time::time(), 0.0);
    Time::setTimeScale(1);
    // The waits still have their full length: the single call is due at 0.05 and runs in the frame
    // that reaches 0.06, the first repeat in the one that reaches 0.1.
    frames(5, 0.02f);  // 0.1 s of game time
    EXPECT_EQ(c->ticks, 2) << "the single call and the first repeat";
    EXPECT_EQ(c->resumes, 2) << "at 0.04 and 0.08";
    EXPECT_EQ(c->fixed, 5);
}

TEST_F(GameTime, DelayedCallOnceAndRepeating) {
    Counter* c = counter();
    // Four frames reach 0.08 s; the fifth must count as 0.1 s although neither 0.02f nor 0.1f is
    // exact.
    c->Invoke("Tick", 0.1f);
    EXPECT_TRUE(c->IsInvoking("Tick"));
    frames(4, 0.02f);
    EXPECT_EQ(c->ticks, 0) << "not before its time";
    frames(1, 0.02f);
    EXPECT_EQ(c->ticks, 1);
    EXPECT_FALSE(c->IsInvoking("Tick"));
    frames(20, 0.02f);
    EXPECT_EQ(c->ticks, 1) << "once";

    c->InvokeRepeating("Tick", 1.0f, 0.5f);
    frames(50, 0.02f);  // 1 s
    EXPECT_EQ(c->ticks, 2);
    frames(100, 0.02f);  // 2 s more: 1.5, 2.0, 2.5, 3.0
    EXPECT_EQ(c->ticks, 6);
    EXPECT_TRUE(c->IsInvoking("Tick"));
}

TEST_F(GameTime, CancelByNameLeavesOtherNamesAndOtherComponents) {
    CoreProbe* a = probe("a");
    CoreProbe* b = probe("b");
    // Both components use the same operation name, so a cancel has to match the owner too. Each
    // has pinged twice when a cancels; b goes on for five more frames and reaches 7.
    a->InvokeRepeating("Ping", 0.02f, 0.02f);
    a->Invoke("Pong", 0.1f);
    b->InvokeRepeating("Ping", 0.02f, 0.02f);
    frames(2, 0.02f);
    a->CancelInvoke("Ping");
    EXPECT_FALSE(a->IsInvoking("Ping"));
    EXPECT_TRUE(a->IsInvoking("Pong"));
    EXPECT_TRUE(a->IsInvoking());
    EXPECT_TRUE(b->IsInvoking("Ping"));
    frames(5, 0.02f);
    EXPECT_EQ(a->pings, 2);
    EXPECT_EQ(a->pongs, 1);
    EXPECT_EQ(b->pings, 7);
    b->CancelInvoke();
    EXPECT_FALSE(b->IsInvoking());
    frames(5, 0.02f);
    EXPECT_EQ(b->pings, 7);
}

TEST_F(GameTime, CancelFromInsideADueCallStopsAPeerDueTheSameFrame) {
    Counter* c = counter();
    c->Invoke("StopTicks", 0.02f);  // due at the same time, scheduled first: runs first
    c->Invoke("Tick", 0.02f);
    // Both Ticks are due in the first frame too, yet StopTicks cancels them before their turn. The
    // further frames show that the repeating call does not come back.
    c->InvokeRepeating("Tick", 0.02f, 0.02f);
    frames(3, 0.02f);
    EXPECT_EQ(c->ticks, 0);
    EXPECT_FALSE(c->IsInvoking());
}

TEST_F(GameTime, UnknownNameIsLoggedOnceAndSkipped) {
    Counter* c = counter("holder");
    c->Invoke("NoSuchOperation", 0.1f);
    c->Invoke("NoSuchOperation", 0.1f);
    c->InvokeRepeating("NoSuchOperation", 0.1f, 0.1f);
    counter("second")->Invoke("NoSuchOperation", 0);
    EXPECT_FALSE(c->IsInvoking("NoSuchOperation"));
    EXPECT_EQ(engine().scheduler().pendingCalls(), 0u);
    EXPECT_EQ(logLinesContaining("NoSuchOperation"), 1);
    EXPECT_EQ(logLinesContaining("content fault"), 1);
    c->Invoke("Takes", 0.1f);  // an operation that needs an argument cannot be a delayed call
    EXPECT_EQ(logLinesContaining("\"Takes\""), 1);
    frames(10, 0.02f);
    c->Invoke("Tick", 0);
    frames(1, 0.02f);
    EXPECT_EQ(c->ticks, 1) << "the known name still works";
}

// By member pointer a call goes out under the registered name, on the class or a base class; a
// function that is no operation is logged once and neither schedules nor cancels anything.
TEST_F(GameTime, MemberPointerCallsUseTheRegisteredName) {
    // SubCounter lists no operation of its own, so finding the name of a Counter member goes
    // through the base class.
    auto* c = GameObject::create("sub")->addComponent<SubCounter>();
    c->InvokeRepeating(&Counter::Tick, 0.02f, 0.02f);
    EXPECT_TRUE(c->IsInvoking("Tick"));
    EXPECT_TRUE(c->IsInvoking(&Counter::Tick));
    EXPECT_FALSE(c->IsInvoking(&Counter::Probe));
    frames(2, 0.02f);
    EXPECT_EQ(c->ticks, 2);

    c->Invoke(&Counter::Unlisted, 0);
    c->CancelInvoke(&Counter::Unlisted);
    c->InvokeRepeating(&Counter::Unlisted, 0, 1);
    EXPECT_FALSE(c->IsInvoking(&Counter::Unlisted));
    EXPECT_EQ(logLinesContaining("does not register"), 1);
    EXPECT_TRUE(c->IsInvoking("Tick")) << "an unknown function cancels nothing";

    c->CancelInvoke(&Counter::Tick);
    EXPECT_FALSE(c->IsInvoking());
}

TEST_F(GameTime, CallOfADestroyedComponentNeverRuns) {
    CoreProbe* now = probe("now");
    CoreProbe* later = probe("later");
    CoreProbe* keeper = probe("keeper");
    for (CoreProbe* p : {now, later, keeper}) p->InvokeRepeating("Ping", 0.05f, 0.05f);
    GameObject::destroyImmediate(now->gameObject());
    GameObject::destroy(later->gameObject());  // gone at the end of this frame
    // Lets the end of this frame remove the object of later. Only 0.02 s pass, so no Ping is due
    // yet.
    frames(1, 0.02f);
    take();
    frames(10, 0.02f);
    std::vector<std::string> e = take();
    // The clock goes from 0.02 to 0.22 s, which covers the runs due at 0.05, 0.1, 0.15 and 0.2.
    EXPECT_EQ(std::count(e.begin(), e.end(), "keeper:Ping"), 4);
    EXPECT_EQ(std::count(e.begin(), e.end(), "now:Ping"), 0);
    EXPECT_EQ(std::count(e.begin(), e.end(), "later:Ping"), 0);
    // The one left is keeper's: the calls of destroyed owners are gone from the queue, not just
    // skipped when due.
    EXPECT_EQ(engine().scheduler().pendingCalls(), 1u);
}

TEST_F(GameTime, CallsRunOnDisabledComponentsAndInactiveObjects) {
    // Delayed calls are not frame callbacks: they keep their time while their owner is off.
    CoreProbe* a = probe("a");
    a->Invoke("Ping", 0.05f);
    a->gameObject()->setActive(false);
    frames(3, 0.02f);
    EXPECT_EQ(a->pings, 1);
}

TEST_F(GameTime, RoutineWaitsGameSeconds) {
    Counter* c = counter();
    auto alive = std::make_shared<bool>(false);
    c->StartCoroutine(c->Loop(0.1f, alive));
    EXPECT_TRUE(*alive) << "runs up to its first wait at once";
    frames(4, 0.02f);
    EXPECT_EQ(c->resumes, 0);
    frames(1, 0.02f);
    EXPECT_EQ(c->resumes, 1);
    frames(50, 0.02f);
    EXPECT_EQ(c->resumes, 11);
    Time::setTimeScale(0.5f);
    frames(10, 0.02f);  // 0.1 s of game time
    EXPECT_EQ(c->resumes, 12);
}

TEST_F(GameTime, NextFrameResumesEveryFrame) {
    Counter* c = counter();
    // The start only reaches the first wait and counts nothing. Each frame then resumes the
    // routine once, though it waits for the next frame again straight away.
    c->StartCoroutine(c->Frames());
    engine().frame(0.02f);
    engine().frame(0.02f);
    engine().frame(0.02f);
    EXPECT_EQ(c->resumes, 3);
}

// A routine ends with its component: destroyed at once, at the end of the frame, by a scene
// reset, or when its object (or a parent) is deactivated. Disabling the component does not end it.
struct RoutineEndCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table capture nothing and get what they act
    // on as arguments.
    void (*act)(Counter* c, GameObject* parent);
    bool ends;
};

TEST_F(GameTime, RoutineEndsWithItsComponent) {
    const RoutineEndCase cases[] = {
        {"destroyImmediate", [](Counter* c, GameObject*) { GameObject::destroyImmediate(c->gameObject()); }, true},
        {"destroy at frame end", [](Counter* c, GameObject*) { GameObject::destroy(c->gameObject()); }, true},
        {"parent destroyed", [](Counter*, GameObject* p) { GameObject::destroyImmediate(p); }, true},
        {"object deactivated", [](Counter* c, GameObject*) { c->gameObject()->setActive(false); }, true},
        {"parent deactivated", [](Counter*, GameObject* p) { p->setActive(false); }, true},
        {"component disabled", [](Counter* c, GameObject*) { c->setEnabled(false); }, false},
        {"engine reset", [](Counter*, GameObject*) { Engine::get().reset(); }, true},
    };
    for (const RoutineEndCase& tc : cases) {
        SetUp();
        GameObject* parent = GameObject::create("parent");
        Counter* c = counter();
        c->gameObject()->transform().setParent(&parent->transform());
        // act may destroy c, so after it the checks read this flag and the scheduler, never c.
        auto alive = std::make_shared<bool>(false);
        c->StartCoroutine(c->Loop(0.02f, alive));
        frames(2, 0.02f);
        ASSERT_TRUE(*alive) << tc.name;
        tc.act(c, parent);
        // Destruction at frame end needs a frame to finish before the routine is gone; the routine
        // of the disabled component gets time to go on.
        frames(2, 0.02f);
        EXPECT_EQ(!*alive, tc.ends) << tc.name;
        EXPECT_EQ(engine().scheduler().runningRoutines(), tc.ends ? 0u : 1u) << tc.name;
    }
}

TEST_F(GameTime, RoutineWhoseFirstStepDeactivatesItsObjectEnds) {
    Counter* c = counter();
    auto alive = std::make_shared<bool>(false);
    // The object is deactivated while the routine is still in its first step, and a coroutine's
    // frame may be destroyed only while suspended. So the routine ends once it reaches its wait,
    // not in the middle of the step.
    c->StartCoroutine(c->HideFirst(alive));
    EXPECT_FALSE(*alive);
    EXPECT_EQ(engine().scheduler().runningRoutines(), 0u);
}

TEST_F(GameTime, IsInvokingFromInsideTheCall) {
    Counter* c = counter();
    c->Invoke("Probe", 0.02f);
    frames(1, 0.02f);
    EXPECT_EQ(c->ticks, 1);
    EXPECT_FALSE(c->invokingInside) << "a single call is no longer pending while it runs";
    c->InvokeRepeating("Probe", 0.02f, 0.02f);
    frames(1, 0.02f);
    EXPECT_EQ(c->ticks, 2);
    EXPECT_TRUE(c->invokingInside) << "a repeating one is";
}

TEST_F(GameTime, RepeatingCallRunsOnceAFrameAndCatchesUp) {
    Counter* c = counter();
    c->InvokeRepeating("Tick", 0.1f, 0.1f);
    // Runs fall due at 0.1, 0.2 and so on up to 1.0 s, and only the first is made here. The nine
    // short frames add 0.009 s, so their runs are all overdue ones. The eleventh is due at 1.1 s,
    // which the last ten frames, ending at 1.019 s, do not reach.
    engine().frame(1.0f);  // ten periods in one frame
    EXPECT_EQ(c->ticks, 1);
    frames(9, 0.001f);
    EXPECT_EQ(c->ticks, 10) << "the missed runs follow, one a frame";
    frames(10, 0.001f);
    EXPECT_EQ(c->ticks, 10);
}

TEST_F(GameTime, ManyCancelledCallsLeaveNothingPending) {
    Counter* c = counter();
    for (int k = 0; k < 500; ++k) {
        c->Invoke("Tick", 100);
        c->CancelInvoke("Tick");
    }
    c->Invoke("Tick", 0.02f);
    EXPECT_EQ(engine().scheduler().pendingCalls(), 1u);
    frames(1, 0.02f);
    EXPECT_EQ(c->ticks, 1);
    EXPECT_EQ(engine().scheduler().pendingCalls(), 0u);
}

TEST_F(GameTime, RoutineDoesNotStartOnAnInactiveObject) {
    Counter* c = counter();
    c->gameObject()->setActive(false);
    auto alive = std::make_shared<bool>(false);
    // Building a routine does not start it: the body of Loop has not run when StartCoroutine
    // refuses it, so the flag is never set.
    c->StartCoroutine(c->Loop(0.02f, alive));
    EXPECT_FALSE(*alive);
    EXPECT_EQ(engine().scheduler().runningRoutines(), 0u);
    EXPECT_EQ(logLinesContaining("inactive"), 1);
}

}  // namespace
