// The engine: owns the scene's objects, runs frames, loads scenes and templates.
// One instance per process (Engine::get()); game code reaches it through the static facades
// (SceneManager, Resources, GameObject::create/destroy, Time).
#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"

namespace kb {

class PhysicsWorld;

// Something that runs once per fixed step after every FixedUpdate and the physics step.
class FixedStepHook {
public:
    virtual ~FixedStepHook() = default;
    virtual void fixedStep(float dt) = 0;
};

// Something that runs once per frame after LateUpdate (the renderer, the audio mixer).
class FrameHook {
public:
    virtual ~FrameHook() = default;
    virtual void frameEnd() = 0;
};

// Something that hears of every scene load between the old scene's teardown and the new one's
// creation: what it sees then is what the new scene starts from (a re-simulation puts it back).
class SceneLoadHook {
public:
    virtual ~SceneLoadHook() = default;
    virtual void beforeSceneBuild(const std::string& name) = 0;
};

// The engine's clocks with the part of a fixed step still owed, as one value to put back.
struct EngineClock {
    TimeState time;
    double fixedAccumulator = 0;
};

struct SceneEntry {
    std::string name;
    std::filesystem::path file;
};

class Engine {
public:
    static Engine& get();

    // Content: content/build.json lists scenes; templates live under content/templates/.
    void setContentDir(const std::filesystem::path& dir);
    const std::filesystem::path& contentDir() const { return contentDir_; }
    const std::vector<SceneEntry>& buildList() const { return buildList_; }
    // Why the build list could not be read ("" when it was), for validate to report.
    const std::string& buildListFault() const { return buildListFault_; }
    std::filesystem::path templateFile(std::string_view name) const;

    // Scenes. request* happen at the end of the current frame; load* at once.
    void requestLoad(std::string_view name);
    void requestLoad(int buildIndex);
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    bool loadSceneFile(const std::filesystem::path& file);
    const std::string& sceneName() const { return sceneName_; }
    int sceneBuildIndex() const { return sceneIndex_; }
    bool loadPending() const { return pendingLoad_; }

    // A new instance of a resource template (its root object); null when it cannot be built.
    GameObject* instantiate(std::string_view templateName);

    // Objects. Creation inside begin/endCreation defers Awake/OnEnable to endCreation,
    // so a whole file is wired before any callback runs.
    GameObject* createObject(std::string name, bool active = true);
    void beginCreation();
    void endCreation();
    bool creating() const { return creationDepth_ > 0; }
    void destroy(GameObject* go);
    void destroyImmediate(GameObject* go);
    // Destroys everything (keep-alive included), drops pending calls and resets the clocks.
    void reset();
    // Objects in scene order (creation order), active or not. An object destroyed since the last
    // frame end leaves a null entry here until then: skip nulls (and pendingDestroy()).
    const std::vector<GameObject*>& objects() const { return order_; }

    template <class T>
    T* findObjectOfType(bool includeInactive = false) const {
        for (GameObject* g : order_) {
            if (!g || g->pendingDestroy() || (!includeInactive && !g->activeInHierarchy())) continue;
            if (auto* c = g->getComponent<T>()) return c;
        }
        return nullptr;
    }

    // One frame of realDt seconds of real (or headless) time. Game time advances by
    // realDt x time scale; then: pending Starts; a fixed step (0.02 s) for each whole step of
    // accumulated game time, each FixedUpdate, the physics step, then the fixed-step hooks; pending Starts
    // again; Update; due delayed calls, then routines (neither at time scale 0); LateUpdate; the
    // frame hooks; end-of-frame destroys; a requested scene load.
    void frame(float realDt);
    // Runs the Start of every live component that has not started (also done by frame()).
    void runPendingStarts();

    Scheduler& scheduler() { return scheduler_; }
    // The physics world, made on first use (the first body, collider or wheel) and stepped after
    // each fixed step's FixedUpdates.
    PhysicsWorld& physics();
    PhysicsWorld* physicsIfAny() const { return physics_.get(); }
    // Lets the world go once it is idle (nothing physical left, no step running), so the next
    // scene starts from a fresh, identical world. A report being handed out defers it to the
    // end of the step.
    void releasePhysicsIfIdle();
    void addFixedStepHook(FixedStepHook* h);
    void removeFixedStepHook(FixedStepHook* h);
    void addFrameHook(FrameHook* h);
    void removeFrameHook(FrameHook* h);
    // At most one: the run that re-simulates the scene it started from.
    void setSceneLoadHook(SceneLoadHook* h) { loadHook_ = h; }
    SceneLoadHook* sceneLoadHook() const { return loadHook_; }
    EngineClock clock() const { return {Time::state(), fixedAccumulator_}; }
    void restoreClock(const EngineClock& c) {
        Time::state() = c.time;
        fixedAccumulator_ = c.fixedAccumulator;
    }

    // Used by GameObject and Component.
    void registerComponent(Component* c);
    void refreshComponent(Component* c);
    void onActivationChanged(GameObject* root);

    ~Engine();

private:
    Engine();
    void unloadScene();
    void finishFrame();
    void compactLists();
    void destroyNow(GameObject* go);
    void collectSubtree(GameObject* go, std::vector<GameObject*>& out);
    void freeGraveyard();
    // Destroyed objects' memory may go now: no frame, creation or callback is on the stack.
    bool canFreeNow() const { return !inFrame_ && creationDepth_ == 0 && wiring_ == 0 && activationDepth_ == 0; }
    bool performLoad(const std::filesystem::path& file, const std::string& name, int index);

    std::filesystem::path contentDir_;
    std::vector<SceneEntry> buildList_;
    std::string buildListFault_;
    std::string sceneName_;
    int sceneIndex_ = -1;

    std::vector<std::unique_ptr<GameObject>> owned_;
    std::vector<GameObject*> order_;
    // Every component in registration order, with the callbacks it is ready for (its callback
    // flags while live and started, else 0), so the frame loops skip the rest without touching them.
    struct DispatchSlot {
        Component* c;
        uint32_t ready;
    };
    std::vector<DispatchSlot> dispatch_;
    void syncDispatch(Component* c);
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> pendingStartScratch_;
    std::vector<GameObject*> pendingDestroy_;
    // Destroyed objects whose memory is freed at the end of the frame, so a component that
    // destroys its own object can still return from its callback.
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<GameObject*> createdInBatch_;
    std::vector<std::vector<GameObject*>> activationScratch_;  // one per nesting level
    size_t activationDepth_ = 0;
    bool inFrame_ = false;
    std::unique_ptr<PhysicsWorld> physics_;
    std::vector<FixedStepHook*> fixedHooks_;
    std::vector<FrameHook*> frameHooks_;
    SceneLoadHook* loadHook_ = nullptr;
    Scheduler scheduler_;
    double fixedAccumulator_ = 0;
    int creationDepth_ = 0;
    int wiring_ = 0;  // Awake/OnEnable of new components in progress
    bool needsCompact_ = false;
    bool pendingLoad_ = false;
    std::string pendingName_;
    int pendingIndex_ = -1;
};

// Game-facing facades. Every static facade of the engine (these, Time, Input, Physics, PlayerPrefs,
// Screen, AudioListener, Tweens, GameObject::create) names its functions in lowerCamelCase.
struct SceneManager {
    static void loadScene(std::string_view name) { Engine::get().requestLoad(name); }
    static void loadScene(int buildIndex) { Engine::get().requestLoad(buildIndex); }
    static const std::string& activeSceneName() { return Engine::get().sceneName(); }
    static int activeSceneBuildIndex() { return Engine::get().sceneBuildIndex(); }
};

struct Resources {
    static GameObject* instantiate(std::string_view name) { return Engine::get().instantiate(name); }
};

template <class T>
T* findObjectOfType(bool includeInactive = false) {
    return Engine::get().findObjectOfType<T>(includeInactive);
}

}  // namespace kb
