#include "app/RunWatch.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/OutcomeReport.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/PlayerPrefs.h"
#include "level/Charactermove.h"
#include "level/CheckTrigger.h"
#include "level/Ghostbus.h"
#include "level/UIcontrol.h"
#include "traffic/TrafficRandom.h"

namespace kb::app {
namespace {

constexpr int kTraceEvery = 6;  // frames between path points (10 a second)

// Boarded at some point of the run: riders who got off at their stops were carried too.
bool isSeated(const Charactermove& p, const CheckTrigger* bus) { return bus && p.Boarded; }

bool sameInput(const InputState& a, const InputState& b) {
    // By bits: a replay must put back exactly what was there.
    auto bits = [](float f) {
        uint32_t u;
        std::memcpy(&u, &f, sizeof u);
        return u;
    };
    // Comparing bits keeps -0.0 apart from 0.0, and an unchanged NaN counts as the same input
    // instead of being stored again every frame.
    return bits(a.drive.throttle) == bits(b.drive.throttle) && bits(a.drive.brake) == bits(b.drive.brake) &&
           bits(a.drive.steer) == bits(b.drive.steer) && a.drive.handbrake == b.drive.handbrake &&
           a.cameraSwitches == b.cameraSwitches && a.held == b.held && a.down == b.down;
}

}  // namespace

void countPassengers(int& seated, int& total) {
    seated = total = 0;
    CheckTrigger* bus = CheckTrigger::Obj.get();
    for (GameObject* g : Engine::get().objects()) {
        // Inactive passengers are left out of both counts, so seated cannot exceed total.
        if (!g || !g->activeInHierarchy()) continue;
        if (auto* p = g->getComponent<Charactermove>()) {
            ++total;
            if (isSeated(*p, bus)) ++seated;
        }
    }
}

RunOutcome readRunOutcome() {
    RunOutcome o;
    o.screen = readOutcomeScreens(0).screen;
    // Without a HUD the stops, stars and time stay 0; passengers and cash are still read.
    if (UIcontrol* ui = UIcontrol::Obj.get()) {
        o.stops = ui->Noofstopsreached;
        o.stars = ui->Starcount;
        o.timeTaken = ui->Totaltimetaken;
    }
    int total = 0;
    countPassengers(o.passengers, total);
    o.cash = PlayerPrefs::getInt("Totalcash");
    return o;
}

RunWatch::RunWatch(std::string recordFile, std::string mapFile)
    : recordFile_(std::move(recordFile)), mapFile_(std::move(mapFile)) {}

void RunWatch::begin(const std::string& scene, int level, int bus, bool autopilot) {
    record_ = RunRecord{};
    record_.build = buildId();
    record_.scene = scene;
    // From the menu the selection is whatever it is now; the menus change it during the run.
    record_.level = scene.empty() ? UIcontrol::Selectedlevelnumber : level;
    record_.bus = scene.empty() ? UIcontrol::Selectedbus : bus;
    record_.autopilot = autopilot;
    record_.trafficSeed = traffic::randomStream().seed;
    // The stream may have been drawn from already in this process; a run starts it afresh.
    traffic::reseed(record_.trafficSeed);
    record_.prefs = PlayerPrefs::all();
    startTime_ = Time::time();
    // The first hash falls due one game second after the start: a run that begins at 12.5 hashes
    // at 13.5.
    nextHashAt_ = startTime_ + 1;
}

void RunWatch::beforeFrame() {
    if (!recording()) return;
    InputState now = Input::state();
    if (!haveLast_ || !sameInput(now, last_)) {
        record_.inputs.push_back({frame_, now});
        last_ = now;
        haveLast_ = true;
    }
}

void RunWatch::pressed(GameObject& button) {
    if (recording()) record_.events.push_back({frame_, RecordedEvent::Kind::Press, objectPath(button), 0});
}

void RunWatch::dragged(GameObject& bar, float value) {
    if (recording()) record_.events.push_back({frame_, RecordedEvent::Kind::Scroll, objectPath(bar), value});
}

void RunWatch::afterFrame() {
    ++frame_;
    if (recording() && Time::time() >= nextHashAt_) {
        record_.hashes.push_back({frame_, worldHash()});
        // A paused stretch needs no catching up: one hash when the clock passes the next second.
        while (nextHashAt_ <= Time::time()) nextHashAt_ += 1;
    }
    if (!mapFile_.empty()) follow();
}

void RunWatch::follow() {
    UIcontrol* ui = UIcontrol::Obj.get();
    CheckTrigger* bus = CheckTrigger::Obj.get();
    if (!ui || !bus) return;
    if (ui != ui_) {
        // A (new) level: its layout as it stands on its first frame, before stars are taken.
        ui_ = ui;
        timer_ = ui->Timervalue;
        health_ = ui->Damagecount;
        stops_ = ui->Noofstopsreached;
        layout_ = captureLevelLayout(UIcontrol::Selectedlevelnumber);
        trace_ = RunTrace{};
    }
    // The ghost that drove beside this run goes on its map too.
    if (trace_.ghost.empty())
        if (const Ghostbus* ghost = Ghostbus::Obj.get(); ghost && ghost->Drawntrack())
            trace_.ghost = ghostPath(*ghost->Drawntrack());
    const Vec3 p = bus->transform().position();
    // The countdown only ever drops by one a second; a drop of the red-light penalty's size is one.
    if (timer_ - ui->Timervalue >= 20) trace_.marks.push_back({TraceMark::Kind::RedLight, p.x, p.z});
    if (ui->Damagecount < health_) trace_.marks.push_back({TraceMark::Kind::Hit, p.x, p.z});
    if (ui->Noofstopsreached > stops_) trace_.marks.push_back({TraceMark::Kind::StopServed, p.x, p.z});
    timer_ = ui->Timervalue;
    health_ = ui->Damagecount;
    stops_ = ui->Noofstopsreached;
    if (frame_ % kTraceEvery == 0) {
        float speed = 0;
        if (Rigidbody* body = bus->_Thisrigidbody.get()) speed = length(body->velocity());
        trace_.path.push_back({p.x, p.z, speed});
    }
}

RunRecord RunWatch::upToThisFrame() const {
    RunRecord r = record_;
    r.frames = frame_ + 1;
    r.outcome = readRunOutcome();
    return r;
}

bool RunWatch::finish() {
    bool ok = true;
    if (!recordFile_.empty()) {
        record_.frames = frame_;
        record_.outcome = readRunOutcome();
        std::string error;
        if (frame_ > maxRecordedFrames(record_.frameSeconds)) {
            // A replay refuses a record this long, so none is written that would be refused.
            std::fprintf(stderr, "record: the run lasted more than %d hours; no record was written\n",
                         static_cast<int>(kMaxRecordedSeconds / 3600));
            ok = false;
        } else if (!writeRunRecord(record_, recordFile_, error)) {
            std::fprintf(stderr, "record: %s\n", error.c_str());
            ok = false;
        }
    }
    if (!mapFile_.empty()) {
        if (!layout_) layout_ = captureLevelLayout(UIcontrol::Selectedlevelnumber);
        std::string error;
        if (!writeMapPng(*layout_, &trace_, mapFile_, error)) {
            std::fprintf(stderr, "map: %s\n", error.c_str());
            ok = false;
        }
    }
    return ok;
}

}  // namespace kb::app
