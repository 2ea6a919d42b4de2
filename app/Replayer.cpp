/*
 * Restores a record's starting conditions, then feeds its input to the simulation one frame at a
 * time. After setUpRun, each frame takes three steps in order: beforeFrame puts in what the record
 * holds for it, the caller runs the engine, and afterFrame counts it and compares the world hash
 * if one is due. Four cursors move through the rewinds, events, inputs and hashes in step with
 * frame_, so those lists must be in frame order.
 */
#include "app/Replayer.h"

#include <cstdio>

#include "app/RunWatch.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Input.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/Scrollbar.h"
#include "level/Autopilot.h"
#include "level/Levelsettings.h"
#include "level/UIcontrol.h"
#include "traffic/CreateAIplayers.h"
#include "traffic/TrafficRandom.h"

namespace kb::app {

// The recorded profile, level, bus, seed and traffic go in before the scene loads, so whatever it
// reads while starting is already the recorded value. An empty scene name loads scene 0; problem
// is written only on failure.
bool setUpRun(const RunRecord& r, std::string& problem) {
    PlayerPrefs::close();
    for (const PlayerPrefs::Entry& e : r.prefs) {
        if (e.isInt) PlayerPrefs::setInt(e.key, e.intValue);
        else PlayerPrefs::setString(e.key, e.stringValue);
    }
    UIcontrol::Selectedlevelnumber = r.level;
    UIcontrol::Selectedbus = r.bus;
    Autopilot::Engaged = r.autopilot;
    Input::reset();
    // The HUD shows or hides its on-screen controls by what the window found.
    Input::setTouchScreens(r.touchScreens);
    traffic::reseed(r.trafficSeed);
    CreateAIplayers::TrafficOverride = r.traffic;
    Engine& e = Engine::get();
    const bool loaded = r.scene.empty() ? e.loadScene(0) : e.loadScene(r.scene);
    if (!loaded) problem = "the scene \"" + clipForMessage(r.scene) + "\" could not be loaded";
    return loaded;
}

bool setUpRun(const RunRecord& r) {
    std::string problem;
    const bool loaded = setUpRun(r, problem);
    if (!loaded) std::fprintf(stderr, "replay: %s\n", problem.c_str());
    return loaded;
}

// Events go in ahead of the input state, and those sharing a frame are applied in list order. An
// input state holds until the next one's frame: with states at 0, 10 and 25, frame 12 uses the one
// from 10.
bool Replayer::beforeFrame() {
    if (done()) return false;
    // Taken back there: the run counts as rewound from then on, as it did when it was played.
    while (ri_ < r_.rewinds.size() && r_.rewinds[ri_] <= frame_) {
        // Entries for frames already gone by are passed over without a mark.
        if (r_.rewinds[ri_] == frame_) Levelsettings::Markrewound();
        ++ri_;
    }
    while (ei_ < r_.events.size() && r_.events[ei_].frame == frame_) apply(r_.events[ei_++]);
    while (ii_ + 1 < r_.inputs.size() && r_.inputs[ii_ + 1].frame <= frame_) ++ii_;
    // The recorded state is put back every frame: the game's own changes to it (a camera
    // switch taken) were part of what was recorded.
    if (ii_ < r_.inputs.size() && r_.inputs[ii_].frame <= frame_) Input::setState(r_.inputs[ii_].state);
    return true;
}

bool Replayer::afterFrame() {
    // Counted before the comparison, so a hash recorded for frame 60 is checked once 60 frames
    // have run.
    ++frame_;
    if (hi_ < r_.hashes.size() && r_.hashes[hi_].frame == frame_) {
        if (worldHash() == r_.hashes[hi_].hash) {
            ++matched_;
            if (firstBad_ < 0) lastGood_ = frame_;
        } else if (firstBad_ < 0) {
            firstBad_ = frame_;
        }
        ++hi_;
    }
    if (watch_) watch_->afterFrame();
    return true;
}

// Puts back only the cursors, the match count and the frame; the world is the caller's to rebuild,
// since beforeFrame will start again from the first event.
void Replayer::restart() {
    // The verdict keeps what was found: a hash that differed stays a difference.
    ii_ = ei_ = hi_ = ri_ = matched_ = 0;
    frame_ = 0;
}

// Reads the outcome from the live world, so it must be called while that still stands at the last
// frame; a run stopped early returns 1 without the comparison. A noted problem, a differing hash
// or one differing outcome field gives 1 even if all else agrees.
int Replayer::verdict() const {
    const double step = r_.frameSeconds;
    bool ok = true;
    if (!problem_.empty()) {
        std::fprintf(stderr, "replay: %s\n", problem_.c_str());
        ok = false;
    }
    if (!done()) {
        std::fprintf(stderr, "replay: stopped at frame %lld of %lld\n", static_cast<long long>(frame_),
                     static_cast<long long>(r_.frames));
        return 1;
    }
    if (firstBad_ >= 0) {
        std::fprintf(stderr,
                     "replay: the world diverged by frame %lld (%.2f s into the run); the hashes last matched at "
                     "frame %lld\n",
                     static_cast<long long>(firstBad_), static_cast<double>(firstBad_) * step,
                     static_cast<long long>(lastGood_));
        ok = false;
    }
    const RunOutcome now = readRunOutcome();
    const RunOutcome& want = r_.outcome;
    auto field = [&](const char* name, const std::string& got, const std::string& expected) {
        if (got == expected) return;
        std::fprintf(stderr, "replay: %s is %s, the record says %s\n", name, got.c_str(), clipForMessage(expected).c_str());
        ok = false;
    };
    auto num = [](int v) { return std::to_string(v); };
    field("screen", now.screen, want.screen);
    field("stops", num(now.stops), num(want.stops));
    field("passengers", num(now.passengers), num(want.passengers));
    field("stars", num(now.stars), num(want.stars));
    field("time taken", num(now.timeTaken), num(want.timeTaken));
    field("cash", num(now.cash), num(want.cash));
    std::printf("replay: %lld frames, %zu of %zu hashes matched; screen %s, stops %d, passengers %d, stars %d, "
                "time taken %d s, cash %d: %s\n",
                static_cast<long long>(frame_), matched_, r_.hashes.size(), now.screen.c_str(), now.stops,
                now.passengers, now.stars, now.timeTaken, now.cash, ok ? "same as recorded" : "DIFFERENT");
    return ok ? 0 : 1;
}

// A missing object, a missing component and a button that refuses the press are all noted, and the
// replay carries on so that verdict can report it.
void Replayer::apply(const RecordedEvent& e) {
    GameObject* g = findObjectByPath(e.path);
    if (e.kind == RecordedEvent::Kind::Press) {
        Button* b = g ? g->getComponent<Button>() : nullptr;
        if (!b || !b->press()) note("the recorded press of " + clipForMessage(e.path) + " before frame " + std::to_string(e.frame) + " found no pressable button");
    } else {
        Scrollbar* bar = g ? g->getComponent<Scrollbar>() : nullptr;
        if (bar) bar->value = e.value;
        else note("the recorded drag of " + clipForMessage(e.path) + " before frame " + std::to_string(e.frame) + " found no scroll bar");
    }
}

void Replayer::note(const std::string& what) {
    // The first problem is kept, since later ones may only follow from it.
    if (problem_.empty()) problem_ = what;
}

}  // namespace kb::app
