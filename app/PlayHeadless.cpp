// kerbside play --headless: the demo (the game from build index 0 for --seconds) or one level run
// at fixed 1/60 s frames, as fast as the CPU allows, ending in a run summary.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/BestRuns.h"
#include "app/Commands.h"
#include "app/DirectEntrance.h"
#include "app/InputTimeline.h"
#include "app/OutcomeReport.h"
#include "app/RunWatch.h"
#include "engine/core/Engine.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "level/CharactersHandler.h"
#include "level/Charactermove.h"
#include "level/CheckTrigger.h"
#include "level/Ghostbus.h"
#include "level/Parkingslot.h"
#include "level/Ridecomfort.h"
#include "level/StopRemark.h"
#include "level/UIcontrol.h"
#include "traffic/MovingAICar.h"
#include "traffic/Pedestrian.h"
#include "traffic/CreateAIplayers.h"

namespace kb::app {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Counted on Time::time() from the first frame. The loop's second limit is twice this, 1800 s, on
// unscaled time.
constexpr double kRunCapSeconds = 900.0;     // game time before a run counts as a timeout
constexpr double kAfterOutcomeSeconds = 3.0;  // the outcome screens run their delayed steps
// Passengers called at an earlier stop may still be walking after the held bus at the finish.
constexpr double kSettleSeconds = 150.0;

// Holds what print() reports. The defaults stand where the level has no object to read from: the
// outcome stays "timeout" without a UIcontrol, comfort stays 100 without a Ridecomfort and fares
// stay 0 without a StopRemark.
struct Summary {
    std::string outcome = "timeout";
    std::string scene;
    int level = 1, bus = 1;
    int stops = 0, stopsTotal = 0;
    int passengers = 0, passengersTotal = 0;
    int passengersAlighted = 0, passengersLeftWaiting = 0;
    int fares = 0, comfort = 100;
    int timeTaken = 0;
    double gameSeconds = 0;
    long frames = 0;
    int aiCars = 0;
    int busHitsByAI = 0, busHitsByBus = 0, busHitsStanding = 0;
    int queueRingReleases = 0;  // held cars let go as a ring, not by a green light  // bumps between AI cars and the bus, by who ran into whom
    // Filled up to CreateAIplayers::kKeptHits entries, so it can be shorter than busHitsByAI says.
    std::vector<CreateAIplayers::BusHit> hitsByAI;
    double wallSeconds = 0;  // real time spent on the frames, for measuring speed
    int stars = 0, health = 0;
    int pedestrianHits = 0;  // times the bus ran a pedestrian down
    int cashBefore = 0, cashAfter = 0;
    bool finishReached = false;
    bool ghost = false;  // a best run's ghost drove beside the bus
    double ghostDrift = 0;  // the farthest it was from the bus (metres): 0 when this run is that run
    double ghostGap = 0;    // seconds behind it at the last stop or the finish (negative: ahead)
    OutcomeReport screens;
};

// The qualified name reaches the two-argument function of kb::app. Unqualified, lookup would stop
// at this wrapper and the call would not compile.
void countPassengers(Summary& s) { kb::app::countPassengers(s.passengers, s.passengersTotal); }

// Looks for an active object whose Charactermove has IsWalk set. The run loop asks this after the
// outcome, to hold back the summary while passengers are still on their way.
bool anyoneWalkingIn() {
    for (GameObject* g : Engine::get().objects())
        if (g && g->activeInHierarchy())
            if (const auto* p = g->getComponent<Charactermove>(); p && p->IsWalk) return true;
    return false;
}

// A zone needs both the tag and the component, and must be active. The count is taken once, before
// the first frame, so zones switched off during the run still belong to the total.
int countStopZones() {
    int n = 0;
    for (GameObject* g : Engine::get().objects())
        if (g && g->activeInHierarchy() && g->compareTag("Parkingslot") && g->getComponent<Parkingslot>()) ++n;
    return n;
}

// Writes the summary to stdout as one JSON object or as text lines. Errors elsewhere in the run go
// to stderr, so they do not mix with the JSON.
void print(const Summary& s, bool json) {
    if (json) {
        nlohmann::json j = {{"outcome", s.outcome},
                            {"level", s.level},
                            {"scene", s.scene},
                            {"bus", s.bus},
                            {"finishReached", s.finishReached},
                            {"stops", s.stops},
                            {"stopsTotal", s.stopsTotal},
                            {"passengers", s.passengers},
                            {"passengersTotal", s.passengersTotal},
                            {"passengersAlighted", s.passengersAlighted},
                            {"passengersLeftWaiting", s.passengersLeftWaiting},
                            {"fares", s.fares},
                            {"comfort", s.comfort},
                            {"timeTaken", s.timeTaken},
                            {"gameSeconds", s.gameSeconds},
                            {"simSeconds", s.gameSeconds},
                            {"frames", s.frames},
                            {"wallSeconds", s.wallSeconds},
                            {"aiCars", s.aiCars},
                            {"busHits", {{"byAI", s.busHitsByAI}, {"byBus", s.busHitsByBus}, {"standing", s.busHitsStanding}}},
                            {"queueRingReleases", s.queueRingReleases},
                            {"stars", s.stars},
                            {"health", s.health},
                            {"pedestrianHits", s.pedestrianHits},
                            {"cashBefore", s.cashBefore},
                            {"cashAfter", s.cashAfter},
                            {"screen", s.screens.screen},
                            {"failSound", s.screens.failSound},
                            {"levelsUnlocked", s.screens.levelsUnlocked},
                            {"cashPaid", s.screens.cashPaid},
                            {"ghost", s.ghost},
                            {"ghostDrift", s.ghostDrift},
                            {"ghostGap", s.ghostGap}};
        // The first push_back creates the "busHitsByAI" array, so the key is absent when no hit
        // was kept. Positions and velocities are [x, z] pairs, without y.
        for (const auto& h : s.hitsByAI)
            j["busHitsByAI"].push_back({{"time", h.time},
                                        {"car", {h.car.x, h.car.z}},
                                        {"bus", {h.bus.x, h.bus.z}},
                                        {"carVelocity", {h.carVelocity.x, h.carVelocity.z}},
                                        {"busVelocity", {h.busVelocity.x, h.busVelocity.z}}});
        std::printf("%s\n", j.dump(2).c_str());
        return;
    }
    std::printf("level %d (%s), bus %d: %s\n", s.level, s.scene.c_str(), s.bus, s.outcome.c_str());
    std::printf("  AI cars     %d\n", s.aiCars);
    std::printf("  bus hits    %d by AI cars, %d by the bus, %d standing\n", s.busHitsByAI, s.busHitsByBus,
                s.busHitsStanding);
    std::printf("  stops       %d of %d\n", s.stops, s.stopsTotal);
    std::printf("  passengers  %d of %d carried, %d got off, %d left waiting\n", s.passengers, s.passengersTotal,
                s.passengersAlighted, s.passengersLeftWaiting);
    std::printf("  fares       %d\n", s.fares);
    std::printf("  comfort     %d of 100\n", s.comfort);
    std::printf("  time taken  %d s (%.1f s of game time)\n", s.timeTaken, s.gameSeconds);
    std::printf("  stars       %d\n", s.stars);
    // The speed is game time over real time: 120 s of game time in 4 s of wall time prints 30.0x.
    // Zero wall time prints 0.0 instead of dividing.
    std::printf("  run         %ld frames, %d AI cars, %.2f s wall (%.1fx real time)\n", s.frames, s.aiCars,
                s.wallSeconds, s.wallSeconds > 0 ? s.gameSeconds / s.wallSeconds : 0.0);
    std::printf("  health      %d of 10\n", s.health);
    std::printf("  cash        %d -> %d\n", s.cashBefore, s.cashAfter);
    std::printf("  screen      %s\n", s.screens.screen.c_str());
    if (!s.screens.failSound.empty()) std::printf("  fail sound  %s\n", s.screens.failSound.c_str());
    std::printf("  unlocked    %d levels, %d cash paid\n", s.screens.levelsUnlocked, s.screens.cashPaid);
}

// Fallback for a level whose spawner is missing or lists no cars. It sees only cars active when it
// is called, after the last frame.
int countAICars() {
    int n = 0;
    for (GameObject* g : Engine::get().objects())
        if (g && g->activeInHierarchy() && g->getComponent<MovingAICar>()) ++n;
    return n;
}

int runDemo(const PlayOptions& o) {
    // The demo is watched through its log: every line, as the game writes it.
    log::setSink(log::Sink::Stdout);
    log::setMinimumLevel(log::Level::Debug);
    Engine& e = Engine::get();
    if (!e.loadScene(0)) return 1;
    // Adding 0.5 rounds to the nearest frame: 1.33 s is 79.8 frames, and 80.3 is cut to 80 where a
    // bare cast would give 79.
    const int frames = static_cast<int>(o.seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) e.frame(kFrame);
    return 0;
}

// Testing aid: pushes the running level into one of its fail roads.
void forceFail(const std::string& how) {
    // Without a UIcontrol, or with a word not matched below, the level is left alone. The caller
    // tries once and does not repeat it.
    UIcontrol* ui = UIcontrol::Obj.get();
    CheckTrigger* bus = CheckTrigger::Obj.get();
    if (!ui) return;
    if (how == "time") {
        ui->Timervalue = 1;
    } else if (how == "wreck") {
        // Ten calls, matching the health that print() shows out of 10.
        for (int i = 0; i < 10; ++i) ui->Damagenow();
    } else if (how == "crash" && bus) {
        if (GameObject* crash = GameObject::findWithTag("Crashpoint")) {
            bus->transform().setPosition(crash->transform().position());
        }
    }
}

}  // namespace

// Picks one of three roads: a named scene, the demo, or a level run with a summary. A level run
// returns 0 for a level completed or failed, 1 when loading or writing goes wrong, 2 when the
// entrance refuses the level and 3 for a timeout.
int runPlayHeadless(const PlayOptions& o) {
    // Refused before a preferences store is opened, so a mistaken command line leaves no trace
    // there.
    if (!o.level && !o.autopilot && !o.scene && (!o.record.empty() || !o.map.empty())) {
        std::fprintf(stderr, "play: --record and --map need a level run here (--level N or --autopilot)\n");
        return 2;
    }
    // A named scene wins over --level and --autopilot because it is tested first. This road and
    // the demo open the preferences themselves; only the level run goes through RunProfile.
    if (o.scene) {
        if (o.prefsPath) PlayerPrefs::open(*o.prefsPath);
        else PlayerPrefs::openDefault();
        return runPlaySceneHeadless(o);
    }
    if (!o.level && !o.autopilot) {
        if (o.prefsPath) PlayerPrefs::open(*o.prefsPath);
        else PlayerPrefs::openDefault();
        return runDemo(o);
    }

    // Keeps log lines out of the summary on stdout.
    log::setSink(log::Sink::None);
    // Declared before watch, keeper and ghosts, so it is destroyed after them. It must last to the
    // end, where the cash is read from the preferences again.
    RunProfile profile(o);
    Summary s;
    s.level = o.level.value_or(1);
    s.bus = o.bus.value_or(1);
    Input::reset();
    const std::string scene = enterLevel(o, profile);
    if (scene.empty()) return 2;
    // Read after the entrance and before the scene loads, so the difference to cashAfter covers
    // the level itself and not what entering it changed.
    s.cashBefore = PlayerPrefs::getInt("Totalcash");
    InputTimeline timeline;
    // An input file that does not load ends the run here, before a frame is played.
    if (!o.inputs.empty()) {
        std::string error;
        if (!timeline.load(o.inputs, error)) {
            std::fprintf(stderr, "play: %s\n", error.c_str());
            return 1;
        }
    }
    RunWatch watch(o.record, o.map);
    // A run on a profile of its own keeps its best runs, as a player's does; its ghosts are the
    // tracks already made (a headless run starts no other process).
    if (!profile.throwaway()) watch.keepInMemory();
    BestRunKeeper keeper(watch, false);
    GhostTrackSource ghosts(false);
    watch.begin(scene, s.level, s.bus, o.autopilot);

    Engine& e = Engine::get();
    s.scene = scene;
    if (!e.loadScene(scene)) {
        std::fprintf(stderr, "play: the level scene %s could not be loaded\n", scene.c_str());
        return 1;
    }
    s.stopsTotal = countStopZones();

    // Both clocks are read after loading, so the limits and gameSeconds leave load time out.
    const double start = Time::time();
    const double unscaledStart = Time::unscaledTime();
    const auto wallStart = std::chrono::steady_clock::now();
    // Negative until a frame first shows the level complete or failed.
    double outcomeAt = -1;
    // Starts true when no fail was asked for, which turns the forcing step below off.
    bool failForced = o.fail.empty();
    // A run left paused would never use up its game time: real time ends it too.
    while (Time::time() - start < kRunCapSeconds && Time::unscaledTime() - unscaledStart < 2 * kRunCapSeconds) {
        // Inputs are timed on the unscaled clock, so they still arrive while the game is paused. A
        // false result ends the run, and pressed buttons are passed to the watch.
        if (!timeline.apply(Time::unscaledTime() - unscaledStart, [&watch](GameObject& b) { watch.pressed(b); })) break;
        // The watch brackets the frame, and the keeper, which is built on the watch, follows it.
        // Keep this order, so that the keeper sees the watch after it has taken in the frame.
        watch.beforeFrame();
        e.frame(kFrame);
        Input::endFrame();
        watch.afterFrame();
        keeper.afterFrame();
        // The gap is overwritten each frame, so the last one stays, while the drift keeps its
        // maximum: distances of 0.0, 1.2 and 0.4 m leave 1.2.
        if (const Ghostbus* ghost = Ghostbus::Obj.get(); ghost && ghost->Ghostobject() && CheckTrigger::Obj.get()) {
            s.ghost = true;
            s.ghostGap = ghost->Lastgap;
            s.ghostDrift = std::max(s.ghostDrift, static_cast<double>(distance(ghost->Ghostobject()->transform().position(),
                                                                               CheckTrigger::Obj->transform().position())));
        }
        ++s.frames;
        UIcontrol* ui = UIcontrol::Obj.get();
        // A scene without a UIcontrol can never show an outcome, so waiting for the cap would be
        // pointless.
        if (!ui) break;
        // The fail is forced once, after two seconds of game time, so that the level is already
        // running.
        if (!failForced && Time::time() - start > 2.0) {
            forceFail(o.fail);
            failForced = true;
        }
        // Repeated on each frame from the forced fail on, because nothing here tells when the page
        // opens.
        if (failForced && !o.fail.empty()) declineContinuePage();
        // Only the first sighting sets the time; later frames must not push the end of the run
        // back.
        if (outcomeAt < 0 && (ui->IsLevelcomplete || ui->IsLevelfail)) outcomeAt = Time::time();
        if (outcomeAt >= 0) {
            // Passengers still walking get a little longer to reach their seats (those a full bus
            // left at their stop never will).
            const bool settled = !anyoneWalkingIn() || Time::time() - outcomeAt > kSettleSeconds;
            // With the outcome at 100 s the run ends at 103 s if nobody is walking, at about 110 s
            // if the last passenger sits down then, and just past 250 s if someone never stops
            // walking.
            if (Time::time() - outcomeAt >= kAfterOutcomeSeconds && settled) break;
        }
    }
    // Includes the seconds played after the outcome, so it can exceed timeTaken, which comes from
    // the level's own count.
    s.gameSeconds = Time::time() - start;
    s.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (CreateAIplayers* spawner = CreateAIplayers::Obj.get()) {
        s.aiCars = static_cast<int>(spawner->Allmovingvehilces.size());
        s.busHitsByAI = spawner->BusHitsByAI;
        s.busHitsByBus = spawner->BusHitsByBus;
        s.busHitsStanding = spawner->BusHitsStanding;
        s.queueRingReleases = spawner->QueueRingReleases;
        // BusHitsByAI goes on counting after the kept hits are full; the smaller of the two
        // numbers keeps the index inside the array.
        for (int i = 0; i < std::min(spawner->BusHitsByAI, CreateAIplayers::kKeptHits); ++i)
            s.hitsByAI.push_back(spawner->hitsByAI[i]);
    }
    if (s.aiCars == 0) s.aiCars = countAICars();
    for (const Pedestrian* p : Pedestrian::all()) s.pedestrianHits += p->Hits;
    // Runs after both ways of counting cars, so the message appears only if neither found one.
    if (o.traffic && *o.traffic > 0 && s.aiCars == 0)
        std::fprintf(stderr, "play: --traffic %d: the level has no AI spawner with a route\n", *o.traffic);

    if (UIcontrol* ui = UIcontrol::Obj.get()) {
        s.finishReached = ui->IsLevelcomplete;
        // Complete is tested first and wins if both flags are set. "timeout" here covers each run
        // that stopped without an outcome, also one ended by its input timeline.
        s.outcome = ui->IsLevelcomplete ? "complete" : ui->IsLevelfail ? "fail" : "timeout";
        s.stops = ui->Noofstopsreached;
        s.timeTaken = ui->Totaltimetaken;
        s.stars = ui->Starcount;
        s.health = ui->Damagecount;
    }
    countPassengers(s);
    if (const CharactersHandler* group = CharactersHandler::Obj.get()) {
        s.passengersAlighted = group->Alightedcount;
        s.passengersLeftWaiting = group->Leftwaiting;
    }
    if (const auto* remarks = findObjectOfType<StopRemark>()) s.fares = remarks->Farescollected;
    if (const auto* comfort = findObjectOfType<Ridecomfort>()) s.comfort = comfort->Shown();
    s.screens = readOutcomeScreens(s.cashBefore);
    s.cashAfter = PlayerPrefs::getInt("Totalcash");
    print(s, o.json);
    // The summary is already printed if finishing the watch fails, and that failure's code 1 takes
    // the place of a timeout's 3.
    if (!watch.finish()) return 1;
    return s.outcome == "timeout" ? 3 : 0;
}

}  // namespace kb::app
