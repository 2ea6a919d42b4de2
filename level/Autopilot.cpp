#include "level/Autopilot.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "level/Charactermove.h"
#include "level/CheckObject.h"
#include "level/CharactersHandler.h"
#include "level/CheckTrigger.h"
#include "level/UIcontrol.h"
#include "traffic/CheckSignal.h"
#include "traffic/CreateAIplayers.h"
#include "traffic/MovingAICar.h"
#include "traffic/Pedestrian.h"
#include "vehicle/BusController.h"

namespace {
constexpr float kLookahead = 8.5f;     // m ahead on the path the steering aims at
constexpr float kWheelbase = 6.0f;       // m, for turning a path curvature into a steer angle
constexpr float kMaxSteerDeg = 35.0f;    // steer input 1 at this wheel angle
constexpr float kComfortDecel = 2.0f;    // m/s^2 used to plan slowing for stops and turns
constexpr float kStopRadius = 1.5f;      // a stop waypoint is reached within this distance
constexpr float kMisfitPatience = 1.0f;  // s standing with the door outside the bay before moving up
constexpr float kCreepSpeed = 1.2f;      // m/s, the pace of moving up to the bay
constexpr float kCreepThrottle = 0.3f;
constexpr float kHardDecel = 4.5f;       // m/s^2: a light closer than this braking distance is passed
constexpr float kStopLine = 7.8f;        // m from the bus's centre to a light's zone when stopped at it
constexpr float kCorridor = 2.7f;        // m either side of the bus's centre line that a car blocks
constexpr float kFollowGap = 4.0f;       // m kept to the car ahead
constexpr float kPedestrianMargin = 1.5f; // m beyond the corridor a pedestrian on the road is waited for
constexpr float kPedestrianGap = 3.0f;    // m kept to a pedestrian ahead
constexpr float kTrafficPatience = 6.0f; // s standing for traffic before creeping past a waiting car
constexpr float kCargoAccel = 1.6f;      // m/s^2 the bus keeps to with loose cargo on the deck
constexpr float kCargoBrake = 0.3f;      // brake input then
constexpr float kCargoTurnSpeed = 1.8f;  // m/s through a sharp turn then
// Throttle per unit of the climb's sine: full throttle pulls a bus up about a 30 % grade.
constexpr float kHillThrottle = 3.5f;

bool startsWith(std::string_view s, std::string_view p) { return s.substr(0, p.size()) == p; }

kb::Vec3 flat(kb::Vec3 v) { return {v.x, 0, v.z}; }
}  // namespace

void Autopilot::reflect(kb::ClassBuilder<Autopilot>& c) {
    c.field("Routes", &Autopilot::Routes)
        .field("Signals", &Autopilot::Signals)
        .field("Vehicle", &Autopilot::Vehicle)
        .field("Pressbuttons", &Autopilot::Pressbuttons)
        .field("Holdwhileshown", &Autopilot::Holdwhileshown)
        .field("cruiseSpeed", &Autopilot::cruiseSpeed)
        .field("approachSpeed", &Autopilot::approachSpeed)
        .field("reachRadius", &Autopilot::reachRadius)
        .field("stopWaitLimit", &Autopilot::stopWaitLimit)
        .field("waitForWalkersWithin", &Autopilot::waitForWalkersWithin)
        .staticField("Engaged", &Autopilot::Engaged)
        .field("waypointIndex", &Autopilot::waypointIndex)
        .field("waypointCount", &Autopilot::waypointCount)
        .field("stopsVisited", &Autopilot::stopsVisited)
        .field("stopsTotal", &Autopilot::stopsTotal)
        .field("finished", &Autopilot::finished);
}
KB_COMPONENT(Autopilot)

kb::GameObject* Autopilot::route() const {
    const int i = Vehicle.get() ? 0 : UIcontrol::Selectedlevelnumber - 1;
    return i >= 0 && i < static_cast<int>(Routes.size()) ? Routes[static_cast<size_t>(i)].get() : nullptr;
}

kb::GameObject* Autopilot::waypoint(int i) const {
    kb::GameObject* r = route();
    if (!r || i < 0 || i >= r->transform().childCount()) return nullptr;
    return r->transform().child(i)->gameObject();
}

void Autopilot::Start() {
    for (kb::GameObject* g : kb::Engine::get().objects())
        if (g && g->activeInHierarchy() && g->getComponent<CheckObject>())
            if (auto* body = g->getComponent<kb::Rigidbody>(); body && !body->isKinematic) carriesLooseCargo_ = true;
    kb::GameObject* r = route();
    waypointCount = r ? r->transform().childCount() : 0;
    stopsTotal = 0;
    for (int i = 0; i < waypointCount; ++i)
        if (startsWith(waypoint(i)->name, "Stop")) ++stopsTotal;
}

void Autopilot::steerToward(kb::GameObject& bus, const kb::Vec3& target, float wantSpeed) {
    auto* drive = bus.getComponent<kb::BusController>();
    if (!drive) return;
    const bool asPlayer = Vehicle.get() != nullptr;
    if (!asPlayer) drive->playerControlled = false;
    const float maxSteer = drive->maxSteerAngle > 1 ? drive->maxSteerAngle : kMaxSteerDeg;
    const kb::Vec3 local = bus.transform().inverseTransformDirection(flat(target - bus.transform().position()));
    const float ld2 = std::max(local.x * local.x + local.z * local.z, 1.0f);
    // Pure pursuit: the arc through the aim point; behind the bus, turn fully toward it.
    float steerDeg = std::atan(kWheelbase * 2.0f * local.x / ld2) * kb::kRad2Deg;
    if (local.z < 0) steerDeg = local.x >= 0 ? maxSteer : -maxSteer;
    const float steer = kb::clamp(steerDeg / maxSteer, -1, 1);

    const float speed = drive->speedKmh() / 3.6f;
    const float err = wantSpeed - speed;
    float throttle = 0, brake = 0;
    bool handbrake = false;
    // Loose cargo on the deck slides off when the bus speeds up or slows down hard.
    const float accel = (speed - lastSpeed_) / std::max(kb::Time::deltaTime(), 1e-3f);
    lastSpeed_ = speed;
    if (carriesLooseCargo_) throttleCap_ = kb::clamp(throttleCap_ + (accel > kCargoAccel ? -0.05f : 0.01f), 0.05f, 1.0f);
    // Up a hill the engine pulls against the slope as well as the road: the throttle leans on by the climb.
    const float climb = std::max(bus.transform().forward().y, 0.0f);
    if (wantSpeed <= 0.01f) {
        // Full brake at a standstill would back the bus up; the handbrake keeps it. Rolling
        // back down a hill, both hold it.
        if (std::fabs(speed) < 0.5f) handbrake = true;
        else if (speed > 0) brake = 1.0f;
        else if (!asPlayer) brake = 1.0f, handbrake = true;  // (a player's brake would back it up)
    } else if (err >= 0) {
        throttle = kb::clamp(err * 0.6f + 0.15f + climb * kHillThrottle, 0, 1);
    } else if (err < -0.7f) {
        brake = kb::clamp(-err * 0.4f, 0, 1);
    }
    if (carriesLooseCargo_) {
        throttle = std::min(throttle, throttleCap_);
        // Down a hill the slope pushes: the brake may hold that much more before the deck feels it.
        brake = std::min(brake, kCargoBrake + std::max(-bus.transform().forward().y, 0.0f) * kHillThrottle);
    }
    if (asPlayer) drive->setPlayerStandIn(throttle, brake, steer, handbrake);
    else drive->setInputs(throttle, brake, steer, handbrake);
    if (throttle > 0)
        if (auto* body = bus.getComponent<kb::Rigidbody>(); body && body->isSleeping()) body->wakeUp();
}

float Autopilot::forLights(const kb::GameObject& bus, float speed, float want) const {
    const float busYaw = bus.transform().eulerAngles().y;
    for (const auto& ref : Signals) {
        kb::GameObject* g = ref.get();
        auto* light = g ? g->getComponent<CheckSignal>() : nullptr;
        if (!light || !g->activeInHierarchy() || light->Trafficsignal == CheckSignal::Signalenum::Green) continue;
        const kb::Vec3 local = bus.transform().inverseTransformPoint(g->transform().position());
        if (std::fabs(local.x) > 5 || local.z < 0 || local.z > 60) continue;
        // Only a light that faces the bus stops it.
        const float facing = std::fabs(std::remainder(g->transform().eulerAngles().y - busYaw - 180.0f, 360.0f));
        if (facing > 40) continue;
        const float gap = local.z - kStopLine;
        if (gap < speed * speed / (2 * kHardDecel) - 0.5f) continue;  // too late to stop: go on
        want = std::min(want, gap < 0.4f ? 0.0f : std::sqrt(2 * kComfortDecel * gap));
    }
    return want;
}

float Autopilot::forTraffic(const kb::GameObject& bus, float speed, float want) const {
    CreateAIplayers* spawner = CreateAIplayers::Obj.get();
    if (!spawner) return want;
    const kb::Transform& t = bus.transform();
    for (const auto& ref : spawner->Allmovingvehilces) {
        MovingAICar* car = ref.get();
        if (!car) continue;
        const kb::Vec3 local = t.inverseTransformPoint(car->transform().position());
        if (local.z < -6 || local.z > 60 || std::fabs(local.x) > 40) continue;
        auto* body = car->gameObject()->getComponent<kb::Rigidbody>();
        const kb::Vec3 v = body ? t.inverseTransformDirection(body->velocity()) : kb::Vec3{};
        // In the way now: keep a gap behind it.
        if (std::fabs(local.x) < kCorridor && local.z > 0) {
            const float gap = local.z - 5.3f - 2.5f - kFollowGap;
            want = std::min(want, gap <= 0 ? 0.0f : std::sqrt(2 * kComfortDecel * gap));
            continue;
        }
        // About to cross in front: wait for it.
        for (float dt = 0.5f; dt <= 2.5f; dt += 0.5f) {
            const kb::Vec3 q = local + v * dt - kb::Vec3{0, 0, speed * dt};
            if (std::fabs(q.x) < kCorridor + 0.5f && q.z > -1 && q.z < 10) {
                want = 0;
                break;
            }
        }
    }
    return want;
}

float Autopilot::forPedestrians(const kb::GameObject& bus, float want) const {
    const kb::Transform& t = bus.transform();
    for (const Pedestrian* p : Pedestrian::all()) {
        if (!p->IsCrossing) continue;
        const kb::Vec3 local = t.inverseTransformPoint(p->transform().position());
        if (local.z < 0 || local.z > 40) continue;
        // In the bus's way, or walking toward it: wait short of them until they are across.
        const kb::Vec3 walk = t.inverseTransformDirection(p->heading());
        const bool toward = std::fabs(local.x) < kCorridor + kPedestrianMargin || (std::fabs(local.x) < 10 && local.x * walk.x < 0);
        if (!toward) continue;
        const float gap = local.z - 5.3f - kPedestrianGap;
        want = std::min(want, gap <= 0 ? 0.0f : std::sqrt(2 * kComfortDecel * gap));
    }
    return want;
}

bool Autopilot::walkerNear(const CheckTrigger& bus) const {
    kb::GameObject* door = bus.Doorpoint.get();
    CharactersHandler* group = CharactersHandler::Obj.get();
    if (!door || !group) return false;
    for (const auto& ref : group->_Allchars) {
        Charactermove* p = ref.get();
        if (p && p->IsWalk && kb::distance(p->transform().position(), door->transform().position()) < waitForWalkersWithin)
            return true;
    }
    return false;
}

// As a driver would at a stop: kneel for a passenger who needs the ramp, open doors the driver
// works once the bar is full, and shut them when the bus is let go.
void Autopilot::workTheStop(CheckTrigger& bus) {
    const CharactersHandler* group = CharactersHandler::Obj.get();
    if (bus.IsParking && bus.Stopfit == Bayfit::Inbay && !bus.Kneeling && group && group->Needsramp(bus.Stopgroup()))
        bus.Kneelkey();
    if (bus.Manualdoors && !bus.Doorsopen && bus.IsParking && bus.Fillcount >= 1) bus.Doorkey();
    if (bus.Manualdoors && bus.Doorsopen && sawBoarding_ && !CheckTrigger::IsPassengersBoarding && !walkerNear(bus))
        bus.Doorkey();
}

kb::GameObject* Autopilot::driven() const {
    if (kb::GameObject* car = Vehicle.get()) return car;
    CheckTrigger* trigger = CheckTrigger::Obj.get();
    return trigger ? trigger->gameObject() : nullptr;
}

void Autopilot::pressShownButtons() {
    for (const auto& ref : Pressbuttons)
        if (kb::GameObject* g = ref.get(); g && g->activeInHierarchy())
            if (auto* b = g->getComponent<kb::Button>()) b->press();
}

void Autopilot::Update() {
    if (!Engaged) return;
    pressShownButtons();
    CheckTrigger* trigger = CheckTrigger::Obj.get();
    kb::GameObject* wp = waypoint(waypointIndex);
    kb::GameObject* drivenCar = driven();
    if (!drivenCar || !wp) return;
    kb::GameObject& bus = *drivenCar;
    const kb::Vec3 pos = bus.transform().position();
    const bool isStop = startsWith(wp->name, "Stop");
    const bool isFinish = startsWith(wp->name, "Finish");
    // A failed run is over: the bus stands, as a player's would with the controls gone.
    if (UIcontrol* ui = UIcontrol::Obj.get(); ui && ui->IsLevelfail) {
        steerToward(bus, pos + bus.transform().forward() * 10.0f, 0);
        return;
    }

    if (phase_ == Phase::Waiting) {
        waited_ += kb::Time::deltaTime();
        // Come to rest with the front door past the bay's end (a long bus, or a slow stop with
        // cargo on the roof) or short of it, the bar never fills: as a driver would, back up or
        // creep on at walking pace until the door is within the bay.
        const bool misfit = trigger && !isFinish && !sawBoarding_ && !CheckTrigger::IsPassengersBoarding &&
                            trigger->IsParking && (trigger->Stopfit == Bayfit::Past || trigger->Stopfit == Bayfit::Short);
        if (misfit) misfitFor_ += kb::Time::deltaTime();
        else misfitFor_ = 0;
        auto* drive = bus.getComponent<kb::BusController>();
        if (misfitFor_ > kMisfitPatience && drive && !Vehicle.get()) {
            const float dir = trigger->Stopfit == Bayfit::Past ? -1.0f : 1.0f;
            const float speed = drive->speedKmh() / 3.6f;
            const bool tooFast = speed * dir > kCreepSpeed;
            drive->setInputs(tooFast ? 0 : dir * kCreepThrottle, tooFast ? 0.3f : 0, 0, false);
        } else {
            steerToward(bus, pos + bus.transform().forward() * 10.0f, 0);
        }
        if (isFinish) {
            UIcontrol* ui = UIcontrol::Obj.get();
            if (Vehicle.get() || (ui && ui->IsLevelcomplete)) finished = true;
            return;
        }
        if (!trigger) return;
        workTheStop(*trigger);
        if (CheckTrigger::IsPassengersBoarding) sawBoarding_ = true;
        const bool released = sawBoarding_ && !CheckTrigger::IsPassengersBoarding && !walkerNear(*trigger) &&
                              !(trigger->Manualdoors && trigger->Doorsopen);
        if (released || waited_ > stopWaitLimit) {
            if (released) ++stopsVisited;
            ++waypointIndex;
            phase_ = Phase::Driving;
        }
        return;
    }

    // A car driven as the player: control taken away on the way to the finish is the game's
    // finish (the template level ends that way), wherever the car comes to rest.
    if (auto* drive = Vehicle.get() ? bus.getComponent<kb::BusController>() : nullptr) {
        if (drive->playerControlled) hadControl_ = true;
        else if (isFinish && hadControl_) {
            phase_ = Phase::Waiting;
            waited_ = 0;
            return;
        }
    }

    // Aim a little ahead along the path: from the projection of the bus onto the current leg,
    // carried onto the next leg when the leg ends sooner.
    kb::GameObject* prev = waypoint(waypointIndex - 1);
    const kb::Vec3 a = prev ? prev->transform().position() : pos;
    // A stop's waypoint is the stop's own point, in its bay: a bus standing with its middle there
    // has its front door within the bay and its footprint on it, which serves the stop as it
    // does a player's (CheckTrigger decides, for both alike). A bus that comes to rest off the
    // point with its door outside the bay moves up while it waits (above).
    const kb::Vec3 b = wp->transform().position();
    const kb::Vec3 leg = flat(b - a);
    const float legLen = kb::length(leg);
    const kb::Vec3 dirLeg = legLen > 1e-3f ? leg / legLen : kb::normalize(flat(b - pos));
    const float along = kb::clamp(kb::dot(flat(pos - a), dirLeg), 0, legLen);
    float aimAlong = along + kLookahead;
    kb::Vec3 aim = a + dirLeg * std::min(aimAlong, legLen);
    kb::GameObject* next = waypoint(waypointIndex + 1);
    if (aimAlong > legLen && !isStop && !isFinish && next) {
        aim = b + kb::normalize(flat(next->transform().position() - b)) * (aimAlong - legLen);
    }
    const float toGo = kb::length(flat(b - pos));

    // Speed: cruise, slowed so the bus can stop at a stop or take the coming turn.
    float want = cruiseSpeed;
    if (isStop || isFinish) {
        want = std::min(want, std::max(approachSpeed * std::min(1.0f, toGo / 6.0f),
                                       std::sqrt(2 * kComfortDecel * std::max(toGo - kStopRadius, 0.0f))));
        if (toGo < 6.0f) want = std::min(want, approachSpeed * toGo / 6.0f + 0.3f);
    } else if (next) {
        const kb::Vec3 out = kb::normalize(flat(next->transform().position() - b));
        const float turn = std::acos(kb::clamp(kb::dot(dirLeg, out), -1, 1)) * kb::kRad2Deg;
        // A turn doubling back (well past a right angle) is taken at walking pace: any faster,
        // the bus runs wide into the corner's outside.
        const float slowest = carriesLooseCargo_ || turn > 110 ? kCargoTurnSpeed : approachSpeed;
        const float turnSpeed = std::max(slowest, cruiseSpeed * (1.0f - turn / 110.0f));
        want = std::min(want, std::sqrt(turnSpeed * turnSpeed + 2 * kComfortDecel * toGo));
    }
    // Out of a turn, as a driver would: no speeding up before the bus points along its way (a
    // long bus that leaves a corner fast runs wide, over the kerb).
    {
        const kb::Vec3 heading = kb::normalize(flat(bus.transform().forward()));
        const float off = std::acos(kb::clamp(kb::dot(heading, dirLeg), -1, 1)) * kb::kRad2Deg;
        want = std::min(want, kb::lerpf(cruiseSpeed, approachSpeed, kb::clamp01((off - 20.0f) / 30.0f)));
    }
    const float speed = kb::length(flat(bus.getComponent<kb::Rigidbody>() ? bus.getComponent<kb::Rigidbody>()->velocity()
                                                                        : kb::Vec3{}));
    want = forLights(bus, speed, want);
    want = forPedestrians(bus, want);
    if (ignoreTraffic_ > 0) {
        ignoreTraffic_ -= kb::Time::deltaTime();
    } else {
        const float free = want;
        want = forTraffic(bus, speed, want);
        // A car that waits for the bus while the bus waits for it: after a while the bus creeps on.
        // A stream of cars crossing in front holds the bus again and again, a car's length apart:
        // the wait adds up until the bus drives off.
        if (want < 0.5f && free > 0.5f && speed < 0.5f) heldByTraffic_ += kb::Time::deltaTime();
        else if (speed > 2.0f) heldByTraffic_ = 0;
        if (heldByTraffic_ > kTrafficPatience) {
            heldByTraffic_ = 0;
            ignoreTraffic_ = 3;
        }
    }
    if (kb::GameObject* hold = Holdwhileshown.get(); hold && hold->activeInHierarchy()) want = 0;
    steerToward(bus, aim, want);

    if (isStop || isFinish) {
        if (toGo < kStopRadius || along >= legLen) {
            phase_ = Phase::Waiting;
            waited_ = 0;
            sawBoarding_ = false;
        }
    } else if (toGo < reachRadius || along >= legLen) {
        ++waypointIndex;
    }
}
