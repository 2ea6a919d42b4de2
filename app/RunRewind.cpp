#include "app/RunRewind.h"

#include <algorithm>

#include "app/Replayer.h"
#include "app/RunWatch.h"
#include "engine/audio/AudioBackend.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "level/Autopilot.h"
#include "level/Levelsettings.h"
#include "level/UIcontrol.h"

namespace kb::app {
namespace {

// Room for a long level run before a vector has to grow: a change of input every frame for
// ten minutes, and frame lengths for an hour at 144 frames a second.
constexpr size_t kReservedInputs = 36000;
constexpr size_t kReservedFrames = 144 * 3600;
constexpr size_t kReservedEvents = 4096;

// Puts a scene start back while the scene it names is built again.
class StartRestorer : public SceneLoadHook {
public:
    StartRestorer(const SceneStart& s, bool inMemory) : s_(s), inMemory_(inMemory) {}
    void beforeSceneBuild(const std::string&) override { restoreSceneStart(s_, inMemory_); }

private:
    const SceneStart& s_;
    bool inMemory_;
};

// Statics of plain data; the window's and the process's own (its size, a quit asked for) are
// not the world's and stay as they are.
bool worldStatic(const ClassInfo& c, const Value& v) {
    if (c.name == "Application" || c.name == "Screen") return false;
    switch (v.kind) {
        case Kind::Int:
        case Kind::Float:
        case Kind::Bool:
        case Kind::String:
        case Kind::Enum:
        case Kind::Vec3:
        case Kind::Color: return true;
        default: return false;
    }
}

}  // namespace

SceneStart captureSceneStart(const std::string& scene) {
    SceneStart s;
    s.scene = scene;
    s.clock = Engine::get().clock();
    s.traffic = traffic::randomStream();
    s.layers = Physics::layerSwitches();
    s.gravity = Physics::gravity;
    s.prefs = PlayerPrefs::all();
    s.level = UIcontrol::Selectedlevelnumber;
    s.bus = UIcontrol::Selectedbus;
    s.autopilot = Autopilot::Engaged;
    for (const ClassInfo* c : TypeRegistry::get().all())
        for (const StaticInfo& st : c->statics)
            if (Value v = st.get(); worldStatic(*c, v)) s.statics.emplace_back(&st, std::move(v));
    return s;
}

void restoreSceneStart(const SceneStart& s, bool inMemory) {
    auto write = [&s] {
        for (const PlayerPrefs::Entry& e : s.prefs) {
            if (e.isInt) PlayerPrefs::setInt(e.key, e.intValue);
            else PlayerPrefs::setString(e.key, e.stringValue);
        }
    };
    if (inMemory) {
        PlayerPrefs::close();
        write();
    } else {
        // What the run wrote since (an achievement, the wallet) is taken back with it, in one
        // change; the re-simulated frames write it again where they reach it.
        PlayerPrefs::update([&] {
            for (const PlayerPrefs::Entry& now : PlayerPrefs::all()) {
                const bool kept = std::any_of(s.prefs.begin(), s.prefs.end(),
                                              [&](const PlayerPrefs::Entry& e) { return e.key == now.key; });
                if (!kept) PlayerPrefs::deleteKey(now.key);
            }
            write();
        });
    }
    for (const auto& [st, v] : s.statics) st->set(v);
    Engine::get().restoreClock(s.clock);
    traffic::randomStream() = s.traffic;
    Physics::setLayerSwitches(s.layers);
    Physics::gravity = s.gravity;
    UIcontrol::Selectedlevelnumber = s.level;
    UIcontrol::Selectedbus = s.bus;
    Autopilot::Engaged = s.autopilot;
    Input::reset();
}

bool Resimulation::run(const SceneStart& start, bool inMemory, Replayer& play, int64_t frame,
                       const std::vector<float>* frameSeconds) {
    Engine& e = Engine::get();
    SceneLoadHook* hook = e.sceneLoadHook();
    StartRestorer restorer(start, inMemory);
    e.setSceneLoadHook(&restorer);
    const bool loaded = start.scene.empty() ? e.loadScene(0) : e.loadScene(start.scene);
    e.setSceneLoadHook(hook);
    if (!loaded) return false;
    play.restart();
    stepTo(play, frame, frameSeconds);
    return true;
}

void Resimulation::stepTo(Replayer& play, int64_t frame, const std::vector<float>* frameSeconds,
                          const std::function<void()>& after) {
    Engine& e = Engine::get();
    AudioBackend* live = &audioBackend();
    setAudioBackend(nullptr);
    const float fixed = play.record().frameSeconds;
    while (play.frame() < frame && play.beforeFrame()) {
        const auto k = static_cast<size_t>(play.frame());
        e.frame(frameSeconds && k < frameSeconds->size() ? (*frameSeconds)[k] : fixed);
        Input::endFrame();
        play.afterFrame();
        if (after) after();
    }
    setAudioBackend(live);
}

FirstSceneStart::~FirstSceneStart() {
    if (Engine::get().sceneLoadHook() == this) Engine::get().setSceneLoadHook(nullptr);
}

void FirstSceneStart::beforeSceneBuild(const std::string& name) {
    if (taken_) return;
    start_ = captureSceneStart(name);
    taken_ = true;
}

RunRewind::RunRewind(RunWatch* watch) : watch_(watch) { Engine::get().setSceneLoadHook(this); }

RunRewind::~RunRewind() {
    if (Engine::get().sceneLoadHook() == this) Engine::get().setSceneLoadHook(nullptr);
}

void RunRewind::beforeSceneBuild(const std::string& name) {
    if (resimulating_) return;
    // Every scene starts a new stretch; only a level's can be taken back (see rewind()).
    start_ = captureSceneStart(name);
    log_ = RunRecord{};
    log_.inputs.reserve(kReservedInputs);
    log_.events.reserve(kReservedEvents);
    dts_.clear();
    dts_.reserve(kReservedFrames);
    gameDts_.clear();
    gameDts_.reserve(kReservedFrames);
    haveLast_ = false;
    started_ = true;
}

void RunRewind::beforeFrame() {
    if (!started_) return;
    const InputState now = Input::state();
    if (!haveLast_ || !sameInput(now, last_)) {
        log_.inputs.push_back({frame(), now});
        last_ = now;
        haveLast_ = true;
    }
}

void RunRewind::afterFrame() {
    if (!started_) return;
    dts_.push_back(Time::unscaledDeltaTime());
    gameDts_.push_back(Time::state().deltaTime);
}

void RunRewind::pressed(GameObject& button) {
    if (started_) log_.events.push_back({frame(), RecordedEvent::Kind::Press, objectPath(button), 0});
}

void RunRewind::dragged(GameObject& bar, float value) {
    if (started_) log_.events.push_back({frame(), RecordedEvent::Kind::Scroll, objectPath(bar), value});
}

bool RunRewind::rewind() {
    const UIcontrol* ui = UIcontrol::Obj.get();
    if (!started_ || !ui || ui->IsLevelcomplete || ui->IsLevelfail || Engine::get().loadPending()) return false;
    // Back by the game time the frames made: a display-paced run's frames differ, and a paused
    // stretch is no part of the drive.
    const int64_t now = frame();
    int64_t target = now;
    double back = 0;
    while (target > 0 && back + 1e-9 < kSeconds) back += gameDts_[static_cast<size_t>(--target)];
    log_.frames = target;
    Replayer play(log_, nullptr);
    resimulating_ = true;
    const bool ran = Resimulation::run(start_, false, play, target, &dts_);
    resimulating_ = false;
    if (!ran) {
        log::error("rewind: the level {} could not be loaded again", start_.scene);
        return false;
    }
    // The run from here on is the player's again: what they did after this frame is gone.
    auto from = [target](const auto& v) { return std::find_if(v.begin(), v.end(), [target](const auto& x) { return x.frame >= target; }); };
    log_.inputs.erase(from(log_.inputs), log_.inputs.end());
    log_.events.erase(from(log_.events), log_.events.end());
    dts_.resize(static_cast<size_t>(target));
    gameDts_.resize(static_cast<size_t>(target));
    haveLast_ = false;
    log_.rewinds.erase(std::find_if(log_.rewinds.begin(), log_.rewinds.end(), [target](int64_t f) { return f >= target; }),
                       log_.rewinds.end());
    Levelsettings::Markrewound();
    log_.rewinds.push_back(target);
    lastSeconds_ = back;
    if (watch_) watch_->rewind(now - target);
    return true;
}

}  // namespace kb::app
