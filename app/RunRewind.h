// Rewind and retake: a level run taken back a few seconds by re-simulating it from the level's
// start with the run's own input, after which the player drives on from there.
//
// The world at the level's start is not copied; what it is built from is (the clocks, the
// traffic's random stream, the profile, the selection), taken when the level scene is built
// and put back when it is built again. The run since then is kept as the input the player gave
// a frame, so stepping the rebuilt scene through the same frames with the same input makes the
// same world (the replay's machinery, app/Replayer.h). Only changes are kept and the buffers
// are reserved when the level starts, so a frame of play allocates nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/RunRecord.h"
#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/reflect/Reflect.h"
#include "traffic/TrafficRandom.h"

namespace kb::app {

class RunWatch;

// What a scene was built from: put back, the scene builds the same again.
struct SceneStart {
    std::string scene;
    EngineClock clock;
    traffic::RandomStream traffic;
    // The game switches layer pairs off as its scenes start, and the physics world files its
    // pairs differently when a switch changes at its first step than when none does.
    Physics::LayerSwitches layers{};
    Vec3 gravity{};
    // The game's published statics (a boarding under way, cargo counted on board): a scene
    // that starts afresh finds them as the first build found them.
    std::vector<std::pair<const StaticInfo*, Value>> statics;
    std::vector<PlayerPrefs::Entry> prefs;
    int level = 1, bus = 1;
    bool autopilot = false;
};
SceneStart captureSceneStart(const std::string& scene);
// `inMemory`: the profile is the replay's copy (made afresh); else the player's store is put
// back as it was, in one change.
void restoreSceneStart(const SceneStart& s, bool inMemory);

class Replayer;

// Runs a scene's frames again with recorded input from the scene's start, silently (the sounds
// still playing at the end start again then).
struct Resimulation {
    // Builds `start.scene` again as it was first built, then steps `play` (from its first frame)
    // to `frame`, each frame `frameSeconds[k]` long (the record's frame length past the end).
    // False when the scene could not be loaded.
    static bool run(const SceneStart& start, bool inMemory, Replayer& play, int64_t frame,
                    const std::vector<float>* frameSeconds = nullptr);
    // Steps `play` on to `frame` without building anything again; `after` hears of each frame.
    static void stepTo(Replayer& play, int64_t frame, const std::vector<float>* frameSeconds = nullptr,
                       const std::function<void()>& after = {});
};

// Takes what the first scene built after it was made started from (a replay's first scene).
class FirstSceneStart : public SceneLoadHook {
public:
    FirstSceneStart() { Engine::get().setSceneLoadHook(this); }
    ~FirstSceneStart() override;
    FirstSceneStart(const FirstSceneStart&) = delete;
    FirstSceneStart& operator=(const FirstSceneStart&) = delete;
    bool taken() const { return taken_; }
    const SceneStart& start() const { return start_; }
    void beforeSceneBuild(const std::string& name) override;

private:
    SceneStart start_;
    bool taken_ = false;
};

class RunRewind : public SceneLoadHook {
public:
    static constexpr double kSeconds = 10;

    // `watch`: the run's record file, taken back with the run (or null).
    explicit RunRewind(RunWatch* watch);
    ~RunRewind() override;
    RunRewind(const RunRewind&) = delete;
    RunRewind& operator=(const RunRewind&) = delete;

    void beforeFrame();
    void afterFrame();
    void pressed(GameObject& button);
    void dragged(GameObject& bar, float value);

    // Takes the level run back kSeconds of game time (a paused stretch takes none), to its start
    // when it is younger, and returns true; false
    // when there is no level run to take back (a menu, a level already completed or failed).
    bool rewind();
    // The frames the level has run since its scene was built.
    int64_t frame() const { return static_cast<int64_t>(dts_.size()); }
    // How far the last rewind went back, in seconds of game time.
    double lastSeconds() const { return lastSeconds_; }

    void beforeSceneBuild(const std::string& name) override;

private:
    RunWatch* watch_;
    SceneStart start_;
    RunRecord log_;
    std::vector<float> dts_;       // each frame's length, as the engine was given it
    std::vector<float> gameDts_;   // the game time it made (none while paused)
    InputState last_{};
    bool haveLast_ = false;
    bool started_ = false;
    double lastSeconds_ = 0;
    bool resimulating_ = false;  // a scene the re-simulated frames load is not a new stretch
};

}  // namespace kb::app
