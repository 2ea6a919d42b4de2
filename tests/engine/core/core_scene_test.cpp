// Scene loads as the engine runs them: replace, keep-alive objects, loads requested mid-frame,
// and handles into an unloaded scene. Scenes are tiny files in a temporary content folder.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/KeepAlive.h"
#include "tests/engine/core/core_test_support.h"

using namespace kb;
using kbtest::CoreProbe;
using Events = std::vector<std::string>;
namespace fs = std::filesystem;

namespace {

// Requests a load of `target` in its first Update.
struct SceneSwitcher : Component {
    std::string target;
    bool requested = false;
    void Update() override {
        // Asks once only. Without the flag each further Update on this object would request the
        // load and log again.
        if (requested || target.empty()) return;
        requested = true;
        SceneManager::loadScene(target);
        kbtest::events().push_back(gameObject()->name + ":requested");
    }
    // Lets a scene file set target by name, as kSceneSwitch does with B.
    static void reflect(ClassBuilder<SceneSwitcher>& c) { c.field("target", &SceneSwitcher::target); }
};
KB_COMPONENT_NAMED(SceneSwitcher, CoreSceneSwitcher);

// Counts routine resumes in a static, so the count outlives the component.
struct Ticker : Component {
    static inline int resumes = 0;
    Routine Loop() {
        for (;;) {
            // Start runs in the first frame, and the first resume comes one frame of 0.02 s later.
            // Five such frames therefore give four resumes.
            co_await WaitForSeconds{0.02f};
            ++resumes;
        }
    }
    // Loop has no exit of its own; it goes on until its object is unloaded with the scene.
    void Start() override { StartCoroutine(Loop()); }
    static void reflect(ClassBuilder<Ticker>&) {}
};
KB_COMPONENT_NAMED(Ticker, CoreTicker);

// Two tickers, one on a kept object and one not, so a load should stop exactly one. The sleeper is
// inactive from the start, to check that KeepAlive doesn't depend on activation. Only a1 and a2
// carry a probe, so only they show up in the event log.
const char* kSceneA = R"({ "name": "A", "objects": [
  { "id": "a1", "name": "a1", "components": [ { "type": "CoreProbe", "value": 1 } ] },
  { "id": "a2", "name": "a2", "parent": "a1", "components": [ { "type": "CoreProbe", "value": 2 } ] },
  { "id": "keeper", "name": "keeper", "components": [ { "type": "KeepAlive" }, { "type": "CoreTicker" } ] },
  { "id": "sleeper", "name": "sleeper", "active": false, "components": [ { "type": "KeepAlive" } ] },
  { "id": "ticker", "name": "ticker", "components": [ { "type": "CoreTicker" } ] } ] })";

const char* kSceneB = R"({ "name": "B", "objects": [
  { "id": "b1", "name": "b1", "components": [ { "type": "CoreProbe", "value": 3 } ] } ] })";

// The probe stands before the switcher, which puts s:Update ahead of s:requested in the expected
// list.
const char* kSceneSwitch = R"({ "name": "Switch", "objects": [
  { "id": "s", "name": "s", "components": [ { "type": "CoreProbe" }, { "type": "CoreSceneSwitcher", "target": "B" } ] } ] })";

class Scenes : public kbtest::EngineTest {
protected:
    void SetUp() override {
        kbtest::EngineTest::SetUp();
        Ticker::resumes = 0;
        previousContent_ = engine().contentDir();
        // Process id and test name make the folder unique, so test processes running side by side
        // don't overwrite each other's scenes. Leftovers under the same name are removed before
        // writing.
        dir_ = fs::temp_directory_path() / ("kb_core_scene_" + std::to_string(getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        // Makes dir_ as well as scenes; opening a file for writing does not create its folders.
        fs::create_directories(dir_ / "scenes");
        // Position in this list is the build index: A is 0, B is 1, Switch is 2.
        write("build.json", R"({ "scenes": [ { "name": "A", "file": "scenes/A.json" },
                                              { "name": "B", "file": "scenes/B.json" },
                                              { "name": "Switch", "file": "scenes/Switch.json" } ] })");
        write("scenes/A.json", kSceneA);
        write("scenes/B.json", kSceneB);
        write("scenes/Switch.json", kSceneSwitch);
        engine().setContentDir(dir_);
    }
    void TearDown() override {
        kbtest::EngineTest::TearDown();
        fs::remove_all(dir_);
        if (!previousContent_.empty()) engine().setContentDir(previousContent_);  // as other tests left it
    }
    // The temporary stream closes at the end of the statement, so the text is on disk before a
    // load reads it. An existing file is replaced, which ABadFileLeavesTheRunningScene uses.
    void write(const std::string& rel, const char* text) { std::ofstream(dir_ / rel) << text; }
    static GameObject* named(std::string_view n) {
        // The list can hold null entries and objects already destroyed, so both are skipped and
        // nullptr means that no live object has the name.
        for (GameObject* g : Engine::get().objects())
            if (g && g->isAlive() && g->name == n) return g;
        return nullptr;
    }
    fs::path dir_;
    fs::path previousContent_;
};

TEST_F(Scenes, LoadByNameOrIndexReplacesTheScene) {
    ASSERT_TRUE(engine().loadScene("A"));
    EXPECT_EQ(engine().sceneName(), "A");
    EXPECT_EQ(engine().sceneBuildIndex(), 0);
    ASSERT_NE(named("a1"), nullptr);
    EXPECT_EQ(named("a2")->parent(), named("a1"));
    EXPECT_EQ(named("a2")->getComponent<CoreProbe>()->value, 2);

    // A direct call on the engine, outside a frame, has replaced the scene by the time it returns;
    // the checks need no frame in between.
    ASSERT_TRUE(engine().loadScene(1));
    EXPECT_EQ(engine().sceneName(), "B");
    EXPECT_EQ(engine().sceneBuildIndex(), 1);
    EXPECT_EQ(named("a1"), nullptr);
    EXPECT_EQ(named("a2"), nullptr);
    EXPECT_EQ(named("ticker"), nullptr);
    ASSERT_NE(named("b1"), nullptr);
    EXPECT_FALSE(engine().loadScene("Nowhere"));
    // The list has three entries, so 7 is out of range.
    EXPECT_FALSE(engine().loadScene(7));
    EXPECT_NE(named("b1"), nullptr) << "a failed load leaves the scene as it was";
}

TEST_F(Scenes, AwakeOfEveryObjectBeforeAnyStart) {
    ASSERT_TRUE(engine().loadScene("A"));
    EXPECT_EQ(take(), (Events{"a1:Awake", "a1:OnEnable", "a2:Awake", "a2:OnEnable"}));
    engine().frame(0.01f);
    Events e = take();
    // The two reads below would run past the end of a shorter log.
    ASSERT_GE(e.size(), 2u);
    EXPECT_EQ(e[0], "a1:Start");
    EXPECT_EQ(e[1], "a2:Start");
}

TEST_F(Scenes, LoadRequestedMidFrameHappensAtFrameEnd) {
    ASSERT_TRUE(engine().loadScene("Switch"));
    take();
    // SceneSwitcher goes through SceneManager during Update, so the old scene still gets its
    // LateUpdate. Its OnDisable and OnDestroy then come before the first Awake of the new scene.
    engine().frame(0.01f);
    EXPECT_EQ(take(), (Events{"s:Start", "s:Update", "s:requested", "s:LateUpdate", "s:OnDisable", "s:OnDestroy",
                              "b1:Awake", "b1:OnEnable"}))
        << "the rest of the frame runs on the old scene; the new one is created at its end";
    EXPECT_EQ(engine().sceneName(), "B");
    EXPECT_FALSE(engine().loadPending());
    // The two frames add up to 0.015 s, under the 0.02 s step, so no FixedUpdate is expected.
    engine().frame(0.005f);  // still short of a fixed step
    EXPECT_EQ(take(), (Events{"b1:Start", "b1:Update", "b1:LateUpdate"}));
}

TEST_F(Scenes, KeepAliveObjectsSurviveEveryLoad) {
    ASSERT_TRUE(engine().loadScene("A"));
    GameObject* keeper = named("keeper");
    GameObject* sleeper = named("sleeper");
    ASSERT_NE(keeper, nullptr);
    ASSERT_NE(sleeper, nullptr);
    EXPECT_TRUE(keeper->keepAlive());
    EXPECT_TRUE(sleeper->keepAlive()) << "marked at creation though inactive";
    // Marked from code: a child is made a root, keeping its world position.
    GameObject* a2 = named("a2");
    // Moves the parent off the origin. With a1 at zero, a2 would read the same position whether or
    // not its world position was kept.
    named("a1")->transform().setLocalPosition({5, 0, 0});
    a2->setKeepAlive();
    EXPECT_EQ(a2->parent(), nullptr);
    EXPECT_FLOAT_EQ(a2->transform().position().x, 5);

    ASSERT_TRUE(engine().loadScene("B"));
    // Compares pointers: the same object must still be there, not a new one with the same name.
    EXPECT_EQ(named("keeper"), keeper);
    EXPECT_EQ(named("sleeper"), sleeper);
    EXPECT_EQ(named("a2"), a2);
    EXPECT_EQ(named("a1"), nullptr);
    // A second load checks that being kept isn't used up by the first.
    ASSERT_TRUE(engine().loadScene("B"));
    EXPECT_TRUE(keeper->isAlive());
    EXPECT_TRUE(a2->isAlive());
}

TEST_F(Scenes, RoutinesOfKeptObjectsGoOnOthersEndWithTheScene) {
    ASSERT_TRUE(engine().loadScene("A"));
    for (int k = 0; k < 5; ++k) engine().frame(0.02f);
    EXPECT_EQ(Ticker::resumes, 8) << "two tickers, four resumes each";
    ASSERT_TRUE(engine().loadScene("B"));
    // The unkept ticker's routine is gone as soon as the load returns, without waiting for a
    // frame.
    EXPECT_EQ(engine().scheduler().runningRoutines(), 1u);
    for (int k = 0; k < 5; ++k) engine().frame(0.02f);
    // The kept routine was already waiting, so each of the five frames resumes it: 8 + 5 = 13.
    EXPECT_EQ(Ticker::resumes, 13) << "only the kept one goes on";
}

TEST_F(Scenes, HandlesIntoAnUnloadedSceneReadEmpty) {
    ASSERT_TRUE(engine().loadScene("A"));
    static Ref<GameObject> obj;  // a static that outlives the scene, as game slots do
    static Ref<CoreProbe> comp;
    obj = named("a1");
    comp = named("a2")->getComponent<CoreProbe>();
    // Leaves a repeating call pending on a component that the next load removes.
    comp->InvokeRepeating("Ping", 0.02f, 0.02f);
    ASSERT_TRUE(obj);
    ASSERT_TRUE(comp);
    EXPECT_EQ(formatValue(Value::ofObject(obj.get())), "a1");
    ASSERT_TRUE(engine().loadScene("B"));
    EXPECT_FALSE(obj);
    EXPECT_FALSE(comp);
    EXPECT_EQ(obj.get(), nullptr);
    EXPECT_EQ(comp.get(), nullptr);
    // Drops what scene A and the load of B logged, so the count below covers only frames run after
    // the unload.
    take();
    for (int k = 0; k < 5; ++k) engine().frame(0.02f);
    Events e = take();
    EXPECT_EQ(std::count(e.begin(), e.end(), "a2:Ping"), 0) << "its delayed calls went with it";
    EXPECT_EQ(engine().scheduler().pendingCalls(), 0u);
    obj.reset();
    comp.reset();
}

TEST_F(Scenes, ABadFileLeavesTheRunningScene) {
    // Replaces the good A.json from SetUp with one whose component type isn't registered. The load
    // has to fail before anything of B is removed and without leaving x behind.
    write("scenes/A.json", R"({ "name": "A", "objects": [ { "name": "x", "components": [ { "type": "NoSuchType" } ] } ] })");
    ASSERT_TRUE(engine().loadScene("B"));
    EXPECT_FALSE(engine().loadScene("A"));
    EXPECT_NE(named("b1"), nullptr);
    EXPECT_EQ(named("x"), nullptr);
    EXPECT_EQ(engine().sceneName(), "B");
}

}  // namespace
