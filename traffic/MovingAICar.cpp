#include "traffic/MovingAICar.h"

#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Input.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/WheelCollider.h"
#include "engine/view/Light.h"
#include "engine/view/MeshRenderer.h"
#include "menus/Settingspage.h"
#include "traffic/CreateAIplayers.h"
#include "traffic/SeenBus.h"
#include "traffic/TrafficRandom.h"

namespace {
constexpr float kRearRadiusOffset = 0.15f;
constexpr float kCloseDragStep = 15;
constexpr float kTriggerDrag = 10;

void setupSource(kb::AudioSource& s, float volume, float maxDistance, float minDistance, const kb::AudioClip& clip) {
    s.dopplerLevel = 0;
    s.volume = volume;
    s.maxDistance = maxDistance;
    s.minDistance = minDistance;
    s.clip = clip;
    // The setting is read once, when the source is set up, and applied before playing, so a muted
    // game starts the loop silent.
    s.mute = Settingspage::IsMute;
    s.loop = true;
    s.play();
}
}  // namespace

void MovingAICar::reflect(kb::ClassBuilder<MovingAICar>& c) {
    c.field("FrontLeftWheel", &MovingAICar::FrontLeftWheel)
        .field("FrontRightWheel", &MovingAICar::FrontRightWheel)
        .field("RearLeftWheel", &MovingAICar::RearLeftWheel)
        .field("RearRightWheel", &MovingAICar::RearRightWheel)
        .field("vehicleCenterOfMass", &MovingAICar::vehicleCenterOfMass)
        .field("steeringSharpness", &MovingAICar::steeringSharpness)
        .field("Speedofvehicle", &MovingAICar::Speedofvehicle)
        .field("waypointContainer", &MovingAICar::waypointContainer)
        .field("waypoints", &MovingAICar::waypoints)
        .field("currentWaypoint", &MovingAICar::currentWaypoint)
        .field("inputSteer", &MovingAICar::inputSteer)
        .field("Myrigidbody", &MovingAICar::Myrigidbody)
        .field("Ismoving", &MovingAICar::Ismoving)
        .field("Istwoway", &MovingAICar::Istwoway)
        .field("Dragvalue", &MovingAICar::Dragvalue)
        .field("Initialmass", &MovingAICar::Initialmass)
        .field("Initialpos", &MovingAICar::Initialpos)
        .field("Initialrot", &MovingAICar::Initialrot)
        .field("CarBody", &MovingAICar::CarBody)
        .field("CarBodyMaterial", &MovingAICar::CarBodyMaterial)
        .field("Vehiclesound", &MovingAICar::Vehiclesound)
        .field("Sirensoundclip", &MovingAICar::Sirensoundclip)
        .field("Thisaudio", &MovingAICar::Thisaudio)
        .field("Siresound", &MovingAICar::Siresound)
        .field("IsRedSignal", &MovingAICar::IsRedSignal)
        .field("Raycastobj", &MovingAICar::Raycastobj)
        .field("RaycastobjLeft", &MovingAICar::RaycastobjLeft)
        .field("RaycastobjRight", &MovingAICar::RaycastobjRight)
        .field("IsShowLogs", &MovingAICar::IsShowLogs)
        .field("Brakelights", &MovingAICar::Brakelights)
        .field("Brakelampmesh", &MovingAICar::Brakelampmesh)
        .field("initialradiusvalue", &MovingAICar::initialradiusvalue)
        .field("Started", &MovingAICar::Started)
        .field("currentangles", &MovingAICar::currentangles)
        .field("Hittransformangles", &MovingAICar::Hittransformangles)
        .field("Isslowdown", &MovingAICar::Isslowdown)
        .field("Isgrounded", &MovingAICar::Isgrounded)
        .field("Lengthofray", &MovingAICar::Lengthofray)
        .field("Iscop", &MovingAICar::Iscop)
        .field("Isgivingway", &MovingAICar::Isgivingway)
        .field("Isletting", &MovingAICar::Isletting)
        .field("Isshoved", &MovingAICar::Isshoved)
        .op("Muteallsounds", &MovingAICar::Muteallsounds)
        .op("Setwheelstatus", &MovingAICar::Setwheelstatus)
        .op("GetWaypointsAI", &MovingAICar::GetWaypointsAI)
        .op("CheckRedSignal", &MovingAICar::CheckRedSignal)
        .op("Drivingstep", &MovingAICar::Drivingstep)
        .op("NavigateTowardsWaypoint", &MovingAICar::NavigateTowardsWaypoint)
        .op("MoveNow", &MovingAICar::MoveNow)
        .op("Resetcar", &MovingAICar::Resetcar)
        .op("Resetnow", &MovingAICar::Resetnow)
        .op("MoveAIenemyCar", &MovingAICar::MoveAIenemyCar)
        .op("Makenormalspeed", &MovingAICar::Makenormalspeed)
        .op("ShowRightIndication", &MovingAICar::ShowRightIndication)
        .op("ShowLifetIndication", &MovingAICar::ShowLifetIndication)
        .op("ShowLightIndication", &MovingAICar::ShowLightIndication)
        .op("StopAllIndicators", &MovingAICar::StopAllIndicators)
        .op("ChangeTrack", &MovingAICar::ChangeTrack)
        .op("Forwardforce", &MovingAICar::Forwardforce)
        .op("Safetrack", &MovingAICar::Safetrack)
        .op("Checkpassobjsounds", &MovingAICar::Checkpassobjsounds)
        .op("Harnnow", &MovingAICar::Harnnow)
        .op("Downforce", &MovingAICar::Downforce)
        .op("checkPlayerDistance", &MovingAICar::checkPlayerDistance);
}
KB_COMPONENT(MovingAICar)

void MovingAICar::Start() {
    pickBodyPaint();
    Myrigidbody = gameObject()->getComponent<kb::Rigidbody>();
    if (kb::Rigidbody* rb = Myrigidbody.get()) {
        rb->centerOfMass = {rb->centerOfMass.x, vehicleCenterOfMass, rb->centerOfMass.z};
        rb->interpolate = true;
        Dragvalue = rb->drag;
        Initialmass = rb->mass;
    }
    Initialpos = transform().localPosition();
    Initialrot = transform().localEulerAngles();
    if (kb::WheelCollider* w = FrontLeftWheel.get()) initialradiusvalue = w->radius;
    measureHull();
    Setwheelstatus(false);
    kb::Physics::ignoreLayerCollision(kAILayer, kAIContactLayer, false);
    // The zones on the ray-blind layer (a stop's reaches into the lane) are the bus's business:
    // cars drive through them unreported.
    kb::Physics::ignoreLayerCollision(kAILayer, kb::kIgnoreRaycastLayer, true);
    if (kb::AudioSource* s = Thisaudio.get()) setupSource(*s, 0.75f, 25, 20, Vehiclesound);
    if (kb::AudioSource* s = Siresound.get()) setupSource(*s, 0.15f, 20, 15, Sirensoundclip);
    setBrakelights(false);
    Invoke(&MovingAICar::MoveNow, 2);
}

void MovingAICar::MoveNow() {
    GetWaypointsAI();
    Ismoving = true;
    Setwheelstatus(true);
    Started = true;
}

void MovingAICar::GetWaypointsAI() {
    waypoints.clear();
    kb::GameObject* container = waypointContainer.get();
    if (!container) return;
    const int n = container->transform().childCount();
    waypoints.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        // A vehicle driving the route the other way gets the list reversed: of four waypoints,
        // child 0 goes to slot 3 and child 3 to slot 0.
        const int slot = Istwoway ? n - 1 - i : i;
        waypoints[static_cast<size_t>(slot)] = container->transform().child(i)->gameObject();
    }
    kb::GameObject* ahead = nullptr;
    if (kb::GameObject* o = Raycastobj.get()) {
        // If the front ray meets a waypoint, the vehicle starts with that one; otherwise
        // currentWaypoint keeps its value, such as the one the spawner gave it.
        if (castFrom(Raycastobj, o->transform().forward(), kSignalRay) && hit.gameObject &&
            hit.gameObject->compareTag("Waypoint"))
            ahead = hit.gameObject;
    }
    if (!ahead) return;
    for (size_t i = 0; i < waypoints.size(); ++i) {
        // Names are compared, not objects, because a vehicle on a copied route follows waypoints
        // without colliders and its ray can only meet the originals. If a name occurs twice, the
        // first in driving order wins.
        if (kb::GameObject* w = waypoints[i].get(); w && w->name == ahead->name) {
            currentWaypoint = static_cast<int>(i);
            return;
        }
    }
}

// Switches all wheels together and does nothing without a body. Isgrounded goes up for either
// argument, so turning the wheels off does not clear it.
void MovingAICar::Setwheelstatus(bool Enablestatus) {
    if (!gameObject()->getComponent<kb::Rigidbody>()) return;
    Isgrounded = true;
    const float r = Enablestatus ? initialradiusvalue : 0.0f;
    kb::WheelCollider* front[2] = {FrontLeftWheel.get(), FrontRightWheel.get()};
    kb::WheelCollider* rear[2] = {RearLeftWheel.get(), RearRightWheel.get()};
    // The radius is read when a wheel is enabled, so it is set first.
    for (kb::WheelCollider* w : front)
        if (w) { w->radius = r; w->setEnabled(Enablestatus); w->gameObject()->layer = kWheelLayer; }
    for (kb::WheelCollider* w : rear)
        if (w) { w->radius = r - kRearRadiusOffset; w->setEnabled(Enablestatus); w->gameObject()->layer = kWheelLayer; }
    // The wheels were just moved to their own layer; ignoring the pair keeps them from colliding
    // with objects on the AI layer.
    kb::Physics::ignoreLayerCollision(kAILayer, kWheelLayer, true);
}

void MovingAICar::LateUpdate() {
    if (kb::Input::getKeyDown(kb::Key::Space)) {
        GetWaypointsAI();
        Ismoving = true;
        Setwheelstatus(true);
    }
    CheckRedSignal();
    Drivingstep();
    feelShove();
    keepClearOfBus();
}

bool MovingAICar::castFrom(const kb::Ref<kb::GameObject>& origin, const kb::Vec3& dir, float length) {
    // Cleared first, so a cast that fails or has no origin leaves no object from an earlier ray
    // for the callers to test.
    hit = {};
    kb::GameObject* o = origin.get();
    if (!o) return false;
    return kb::Physics::raycast(o->transform().position(), dir, length, hit);
}

void MovingAICar::setBrakelights(bool on) {
    ruleLamps_ = on;
    showBrakelights();
}

void MovingAICar::showBrakelights() {
    const bool on = ruleLamps_ || gapLamps_;
    if (shownLamps_ == static_cast<int>(on)) return;
    shownLamps_ = on;
    for (size_t i = 0; i < Brakelights.size() && i < 2; ++i)
        if (kb::Light* l = Brakelights[i].get()) l->setEnabled(on);
    if (kb::MeshRenderer* lamps = Brakelampmesh.get())
        lamps->emission = on ? kb::Color{0.9f, 0.08f, 0.04f, 1} : kb::Color{0, 0, 0, 1};
}

void MovingAICar::hold(bool held) {
    IsRedSignal = held;
    if (kb::Rigidbody* rb = Myrigidbody.get()) rb->setKinematic(held && !Isshoved);
}

void MovingAICar::feelShove() {
    kb::Rigidbody* rb = Myrigidbody.get();
    if (!rb || (!Isshoved && !IsRedSignal && rb->drag <= kShoveDrag)) return;
    const SeenBus& bus = SeenBus::now();
    bool near = false;
    float closing = 0;
    if (bus.present && bus.object() != gameObject()) {
        // Each half of the bus is felt alike (an articulated bus has two boxes): the one the car
        // meets counts, and of two it meets, the one coming at it faster.
        bool nearby = false, felt = false;
        for (const traffic::Footprint* box : {&bus.box, bus.hasRear ? &bus.rear : nullptr}) {
            if (!box) continue;
            // Most held cars are nowhere near the bus: a bound on the two boxes' reach first.
            const float busSpeed = kb::length(box->velocity);
            const float bound = halfLength_ + halfWidth_ + box->halfLength + box->halfWidth + kShoveReach +
                                busSpeed * kShoveLookAhead;
            kb::Vec3 off = transform().position() - box->centre;
            off.y = 0;
            if (kb::dot(off, off) > bound * bound && !Isshoved) continue;
            nearby = true;
            traffic::Footprint reach = footprint();
            // How fast the bus comes at the car: its motion toward the car's middle, a swinging tail
            // included.
            kb::Vec3 apart = reach.centre - box->centre;
            apart.y = 0;
            const float d = kb::length(apart);
            float closingHere = 0;
            if (d > 1e-3f) {
                const float w = box->yawRate;
                const kb::Vec3 swing{w * apart.z, 0, -w * apart.x};
                closingHere = kb::dot(box->velocity + swing, apart) / d;
            }
            const float margin = kShoveReach + std::max(closingHere, 0.0f) * kShoveLookAhead;
            reach.halfLength += margin;
            reach.halfWidth += margin;
            const bool nearHere = traffic::overlaps(reach, *box);
            if (!felt || (nearHere && !near) || (nearHere == near && closingHere > closing)) {
                near = nearHere;
                closing = closingHere;
                felt = true;
            }
        }
        if (!nearby) return;
    }
    bool shoved = Isshoved;
    if (!shoved) shoved = near && closing > kShoveSpeed;
    else if (kb::length(rb->velocity()) < kSettledSpeed && (!near || closing < kShoveSpeed)) shoved = false;
    if (shoved == Isshoved) return;
    Isshoved = shoved;
    rb->suspendDrag = shoved;
    rb->setKinematic(IsRedSignal && !shoved);
}

void MovingAICar::CheckRedSignal() {
    kb::Rigidbody* rb = Myrigidbody.get();

    // The brake lamps follow the last rule below that switches them this frame.
    int lamps = -1;

    // A: something close ahead, from the centre, then the left, then the right ray origin.
    bool close = false;
    for (const kb::Ref<kb::GameObject>* origin : {&Raycastobj, &RaycastobjLeft, &RaycastobjRight}) {
        kb::GameObject* o = origin->get();
        if (o && castFrom(*origin, o->transform().forward(), kCloseRay)) {
            close = true;
            break;
        }
    }
    // (A pedestrian on the road is braked for as a car is: a sense of our own beside the rules.)
    if (close && hit.gameObject &&
        (hit.gameObject->compareTag("AI") || hit.gameObject->compareTag("Player") || hit.gameObject->compareTag("Pedestrian"))) {
        if (IsShowLogs) kb::log::debug("Hit transform 111");
        if (!Isslowdown) {
            Isslowdown = true;
            lamps = 1;
        }
        if (rb) rb->drag += kCloseDragStep;
    } else {
        if (IsShowLogs) kb::log::debug("Hit transform222 ");
        Isslowdown = false;
    }

    const int lampsA = lamps;
    kb::GameObject* front = Raycastobj.get();
    if (!front) {
        if (lamps >= 0) setBrakelights(lamps == 1);
        return;
    }
    const kb::Vec3 forward = front->transform().forward();

    // B: a red light facing this vehicle holds it; anything else ahead, or nothing, releases it;
    // a green or orange light's zone ahead puts the lamps out, lit or not.
    const bool ahead = castFrom(Raycastobj, forward, kSignalRay);
    const kb::RaycastHit signalHit = hit;
    const uint64_t now = kb::Time::frameCount();
    bool held = false;
    uint64_t stamp = 0;
    if (ahead && hit.gameObject) {
        currentangles = transform().eulerAngles();
        Hittransformangles = hit.gameObject->transform().eulerAngles();
        if (IsShowLogs) {
            kb::log::debug("current ::: {}", currentangles.y);
            kb::log::debug(" hitt :::{}", Hittransformangles.y);
            kb::log::debug("Hit transform {}", hit.gameObject->name);
        }
        const float d = std::fabs(currentangles.y - Hittransformangles.y);
        if (hit.gameObject->compareTag("Redsignal") && d >= 170) {
            held = true;
            stamp = now;
            if (!IsRedSignal) lamps = 1;
        } else if (IsRedSignal) {
            lamps = 0;
        }
        if (hit.gameObject->compareTag("Greensignal") || hit.gameObject->compareTag("Orangesignal")) lamps = 0;
    } else if (IsRedSignal) {
        lamps = 0;
    }

    // C: queue behind a vehicle that is held, and leave the queue with it; behind one that is
    // not held the lamps go out.
    // The queue ray is the first stretch of the signal ray (same origin and direction, nothing has
    // moved since), so the signal ray's nearest hit answers it without a second cast.
    // A queue holds only while it leads back to a car at a red light: each car passes on the frame
    // at which the car at its head last saw the red, and a chain of k cars passes it back within k
    // frames. Cars that hold one another in a ring (turning files, a queue long enough to reach
    // round a loop to its own tail) pass on an old frame that no light renews, and let go.
    const bool queued = ahead && signalHit.distance <= kQueueRay;
    hit = queued ? signalHit : kb::RaycastHit{};
    if (!held && queued && hit.gameObject && hit.gameObject->compareTag("AI")) {
        if (MovingAICar* other = hit.gameObject->getComponent<MovingAICar>()) {
            if (other->IsRedSignal && now - other->redSeenFrame_ <= queuePatienceFrames()) {
                held = true;
                stamp = other->redSeenFrame_;
                lamps = 1;
            } else {
                lamps = 0;
                // A ring of held cars letting go: the last resort, counted to see how often.
                if (other->IsRedSignal && IsRedSignal)
                    if (CreateAIplayers* spawner = CreateAIplayers::Obj.get()) ++spawner->QueueRingReleases;
            }
        }
    }
    // A shoved car pitches as it brakes and its rays may dip to the road: its hold stays as the
    // shove found it until it stands again.
    if (Isshoved) {
        if (held) redSeenFrame_ = stamp;
        if (lampsA >= 0) setBrakelights(lampsA == 1);
    } else {
        if (held != IsRedSignal) hold(held);
        redSeenFrame_ = stamp;
        if (lamps >= 0) setBrakelights(lamps == 1);
    }

    // D: the road under the front.
    if (!castFrom(Raycastobj, -front->transform().up(), kGroundRay)) Ismoving = false;
    else if (hit.gameObject && hit.gameObject->layer == kRoadLayer) Ismoving = true;
}

void MovingAICar::measureHull() {
    // The hull is the first solid box on a child (the stop trigger's box is a trigger).
    kb::Transform& t = transform();
    for (int i = 0; i < t.childCount(); ++i) {
        kb::GameObject* c = t.child(i)->gameObject();
        const kb::BoxCollider* box = c->getComponent<kb::BoxCollider>();
        if (!box || box->isTrigger) continue;
        const kb::Vec3 scale = c->transform().localScale();
        halfLength_ = 0.5f * box->size.z * std::fabs(scale.z);
        halfWidth_ = 0.5f * box->size.x * std::fabs(scale.x);
        hullCentre_ = t.inverseTransformPoint(c->transform().transformPoint(box->center));
        break;
    }
    if (kb::WheelCollider* w = RearLeftWheel.get()) wheelRadius_ = std::max(w->radius, 0.1f);
}

traffic::Footprint MovingAICar::footprint() const {
    traffic::Footprint f;
    const kb::Transform& t = transform();
    f.centre = t.transformPoint(hullCentre_);
    kb::Vec3 forward = t.forward();
    forward.y = 0;
    f.forward = kb::length(forward) > 1e-3f ? kb::normalize(forward) : kb::Vec3::forward();
    f.halfLength = halfLength_;
    f.halfWidth = halfWidth_;
    if (const kb::Rigidbody* rb = Myrigidbody.get(); rb && !rb->isKinematic) {
        f.velocity = rb->velocity();
        f.yawRate = rb->angularVelocity().y;
    }
    return f;
}

void MovingAICar::keepClearOfBus() {
    float decel = 0;
    bool letting = false;
    kb::Rigidbody* rb = Myrigidbody.get();
    const SeenBus& bus = SeenBus::now();
    if (rb && !rb->isKinematic && Started && bus.present && bus.object() != gameObject()) {
        const traffic::Footprint me = footprint();
        traffic::Footprint seen = bus.box;
        // A bus indicating out of a stop: the car coming up behind it in the lane it moves into
        // stays behind its tail and lets it out (until the bus stops indicating).
        if (bus.indicating != 0 && traffic::letsOut(me, bus.box, bus.indicating, kLetOutReach)) {
            seen = traffic::widenedToward(bus.box, bus.indicating, kLaneWidth);
            letting = true;
        }
        float limit = traffic::gapSpeed(me, seen);
        // An articulated bus's rear half is kept clear of as its front is.
        if (bus.hasRear) limit = std::min(limit, traffic::gapSpeed(me, bus.rear));
        const float speed = kb::dot(me.velocity, me.forward);
        const traffic::GapRules rules;
        if (limit < traffic::kNoLimit) {
            if (speed > limit) decel = std::min(rules.decel + 3 * (speed - limit), kHardestGapDecel);
            else if (limit < 0.5f) decel = rules.decel;  // stand until the way is clear
            else if (speed > 0.8f * limit) decel = -1;   // roll on, off the throttle
        }
    }
    Isletting = letting;
    setGapBrake(decel);
    lastVelocity_ = rb && !rb->isKinematic ? rb->velocity() : kb::Vec3{};
}

void MovingAICar::setGapBrake(float decel) {
    // decel > 0 brakes at that rate, < 0 coasts (any brake torque takes the motor's place), 0
    // leaves the wheels to the driving step.
    // A shoved car brakes hard whatever the bus-gap sense asks.
    Isgivingway = decel != 0;
    const float brake = Isshoved ? std::max(decel, kShoveBrake) : decel;
    if (brake == 0 && wheelBrake_ == 0) return;
    wheelBrake_ = brake;
    const kb::Rigidbody* rb = Myrigidbody.get();
    const float mass = rb ? rb->mass : 1000;
    const float torque = brake > 0 ? brake * mass * wheelRadius_ / 4 : brake < 0 ? 1.0f : 0.0f;
    for (kb::WheelCollider* w : {FrontLeftWheel.get(), FrontRightWheel.get(), RearLeftWheel.get(), RearRightWheel.get()})
        if (w) w->brakeTorque = torque;
    gapLamps_ = decel > 0;
    showBrakelights();
}

void MovingAICar::countBusContact(const kb::Collision& collision) {
    const double now = kb::Time::time();
    const bool same = now - busContactAt_ <= kBusContactGrace;
    busContactAt_ = now;
    CreateAIplayers* spawner = CreateAIplayers::Obj.get();
    // The contact arrives after the physics step that resolved it: who drove into whom shows in
    // how both moved before it, as the last frame saw them.
    const SeenBus& bus = SeenBus::lastReading();
    const bool rearHalf = bus.hasRear && bus.rearObject() == collision.gameObject;
    if (same || !spawner || !bus.present || (bus.object() != collision.gameObject && !rearHalf)) return;
    traffic::Footprint me = footprint();
    me.velocity = lastVelocity_;
    const traffic::Footprint& them = rearHalf ? bus.rear : bus.box;
    CreateAIplayers::BusHit h;
    h.time = now;
    h.car = me.centre;
    h.bus = them.centre;
    h.carVelocity = me.velocity;
    h.busVelocity = them.velocity;
    spawner->countBusHit(traffic::causeOfContact(me, them), h);
}

// A queue cannot be longer than the number of vehicles spawned, and each link may delay the stamp
// by a frame, so that number plus a little slack is enough. With 20 cars a stamp may be 20 frames
// old plus the slack; without a spawner only the slack remains.
uint64_t MovingAICar::queuePatienceFrames() {
    const CreateAIplayers* spawner = CreateAIplayers::Obj.get();
    const size_t cars = spawner ? spawner->Allmovingvehilces.size() : 0;
    return static_cast<uint64_t>(cars) + kQueueSlackFrames;
}

void MovingAICar::Drivingstep() {
    // Driving stops while the game is paused or slowed, as any time scale below 1 counts.
    // Returning here leaves the steering angle and motor torque last set on the wheels.
    if (IsRedSignal || !Started || !Ismoving || !Isgrounded || !Myrigidbody.get() || kb::Time::timeScale() < 1) return;
    NavigateTowardsWaypoint();
    // inputSteer is between -1 and 1, so steeringSharpness is the largest angle the front wheels
    // can take.
    const float steer = inputSteer * steeringSharpness;
    if (kb::WheelCollider* w = FrontLeftWheel.get()) w->steerAngle = steer;
    if (kb::WheelCollider* w = FrontRightWheel.get()) w->steerAngle = steer;
}

// Sets the speed first and the direction second, so a vehicle without waypoints still gets its
// torque and drag but keeps its last steering value.
void MovingAICar::NavigateTowardsWaypoint() {
    kb::Rigidbody* rb = Myrigidbody.get();
    if (!rb) return;
    const float v = kb::length(rb->velocity());
    if (v < kTopSpeed) {
        // Drag grows with speed, 0.5 at speed 5 and 1 at speed 10, so acceleration fades before
        // the top speed is reached.
        if (!Isslowdown) rb->drag = v / 10;
        for (kb::WheelCollider* w : {FrontLeftWheel.get(), FrontRightWheel.get(), RearLeftWheel.get(), RearRightWheel.get()})
            if (w) w->motorTorque = Speedofvehicle * kTorquePerSpeed;
    } else {
        // At or above the top speed the drag climbs by one each frame until the vehicle falls
        // below it; then the line above sets it afresh.
        rb->drag += 1;
    }
    if (waypoints.empty()) return;
    // A route started on its last waypoint (or a one-waypoint route) would run past the end.
    if (currentWaypoint < 0 || currentWaypoint >= static_cast<int>(waypoints.size())) currentWaypoint = 0;
    kb::GameObject* target = waypoints[static_cast<size_t>(currentWaypoint)].get();
    if (!target) return;
    kb::Vec3 point = target->transform().position();
    // The target is brought to the vehicle's own height, so a waypoint hung high above the road
    // can still be reached.
    point.y = transform().position().y;
    const kb::Vec3 p = transform().inverseTransformPoint(point);
    const float dist = kb::length(p);
    // In the vehicle's own space x points right, so this is the sine of the angle to the target: a
    // point 3 to the right and 4 ahead gives 0.6. Standing exactly on the target gives 0 and
    // avoids the division.
    inputSteer = dist > 0 ? p.x / dist : 0;
    if (dist < kArrivalRadius) {
        ++currentWaypoint;
        // With five waypoints the vehicle visits 0 to 3: leaving 3 makes the index 4, the last
        // one, and it goes back to 0.
        if (currentWaypoint == static_cast<int>(waypoints.size()) - 1) currentWaypoint = 0;
        // Catches what the test above misses, such as leaving the last waypoint itself, where the
        // index becomes the size of the list.
        if (currentWaypoint >= static_cast<int>(waypoints.size())) currentWaypoint = 0;
    }
}

void MovingAICar::OnTriggerEnter(kb::Collider& other) {
    if (other.gameObject()->name != "AI_TRIGGER") return;
    CancelInvoke(&MovingAICar::ChangeTrack);
    Ismoving = false;
    if (kb::Rigidbody* rb = Myrigidbody.get()) rb->drag = kTriggerDrag;
    kb::log::debug("AI_TRIGGER...HIT..");
}

void MovingAICar::OnCollisionEnter(kb::Collision& collision) {
    if (collision.gameObject && collision.gameObject->compareTag("Player")) countBusContact(collision);
    if (!collision.gameObject || !collision.gameObject->compareTag("Obstacle")) return;
    Ismoving = false;
    Setwheelstatus(false);
}

// Pauses both sources and leaves their mute setting as it was; either may be absent.
void MovingAICar::Muteallsounds() {
    if (kb::AudioSource* s = Thisaudio.get()) s->pause();
    if (kb::AudioSource* s = Siresound.get()) s->pause();
}

void MovingAICar::pickBodyPaint() {
    // An empty list would make the range below run from 0 to -1, so the body keeps its own colour,
    // as it does without a renderer.
    if (CarBodyMaterial.empty()) return;
    kb::GameObject* body = CarBody.get();
    kb::MeshRenderer* r = body ? body->getComponent<kb::MeshRenderer>() : nullptr;
    if (!r) return;
    r->color = CarBodyMaterial[static_cast<size_t>(traffic::randomRange(0, static_cast<int>(CarBodyMaterial.size()) - 1))];
}

void MovingAICar::setWheelMass(float mass) {
    if (!gameObject()->getComponent<kb::Rigidbody>()) return;
    for (kb::WheelCollider* w : {FrontLeftWheel.get(), FrontRightWheel.get(), RearLeftWheel.get(), RearRightWheel.get()})
        if (w) w->mass = mass;
}

// Resets in two steps: the wheels and the motion stop now, and the pose and the saved values come
// back a moment later in Resetnow.
void MovingAICar::Resetcar() {
    Setwheelstatus(false);
    if (kb::Rigidbody* rb = gameObject()->getComponent<kb::Rigidbody>()) {
        // Removing the component is not offered by the engine; a fresh body is the same as the
        // old one reset, so Resetnow reuses it.
        rb->setVelocity({});
        rb->setAngularVelocity({});
    }
    Invoke(&MovingAICar::Resetnow, 0.05f);
}

void MovingAICar::Resetnow() {
    kb::Rigidbody* rb = gameObject()->getComponent<kb::Rigidbody>();
    if (!rb) rb = gameObject()->addComponent<kb::Rigidbody>();
    // Stored again because the body may just have been added, and the driving code reaches it only
    // through this reference.
    Myrigidbody = rb;
    // Cleared a second time, since physics may have set the body moving again during the delay.
    rb->setVelocity({});
    rb->setAngularVelocity({});
    Ismoving = false;
    // The pose was saved relative to the parent, so it is restored that way; a parent that has
    // moved takes the vehicle along.
    transform().setLocalPosition(Initialpos);
    transform().setLocalEulerAngles(Initialrot);
    rb->drag = Dragvalue;
    rb->mass = Initialmass;
    // The speed goes to a fixed 30, not to a value saved at the start, so one set in the scene is
    // not restored.
    Speedofvehicle = 30;
    // The vehicle is left with its wheels off, so a later call has to switch them on before it can
    // drive.
    Setwheelstatus(false);
    pickBodyPaint();
}

// Sends the vehicle off with a burst of speed that Makenormalspeed ends three seconds later. It
// collects the waypoints again, so the next one is chosen from where the vehicle stands now.
void MovingAICar::MoveAIenemyCar() {
    if (kb::Rigidbody* rb = Myrigidbody.get()) rb->sleep();
    Setwheelstatus(true);
    Ismoving = true;
    GetWaypointsAI();
    // The motor torque is worked out from this value on each driving step, so raising it is enough
    // to push harder.
    Speedofvehicle += 30;
    Invoke(&MovingAICar::Makenormalspeed, 3);
    Invoke(&MovingAICar::StopAllIndicators, 0.5f);
    CancelInvoke(&MovingAICar::ChangeTrack);
    // The interval is drawn once per call, so vehicles sent off together need not repeat in step.
    const float r = static_cast<float>(traffic::randomRange(6, 9));
    InvokeRepeating(&MovingAICar::Harnnow, 0, r);
    if (kb::AudioSource* s = Thisaudio.get()) s->volume = 0.75f;
    // The wheels are heavier only for the burst; Makenormalspeed sets them to 1000.
    setWheelMass(1500);
}

void MovingAICar::Makenormalspeed() {
    CancelInvoke(&MovingAICar::Downforce);
    Speedofvehicle -= 35;
    setWheelMass(1000);
}
