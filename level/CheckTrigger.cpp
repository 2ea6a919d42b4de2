#include "level/CheckTrigger.h"

#include <algorithm>
#include <cmath>

#include "profile/GameSettings.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "level/CharactersHandler.h"
#include "level/Parkingslot.h"
#include "level/Resumepage.h"
#include "level/UIcontrol.h"
#include "vehicle/BusController.h"
#include "vehicle/ChaseCamera.h"

namespace {
constexpr float kHeldDrag = 1000.0f;
constexpr float kDrivingDrag = 0.05f;
constexpr float kDrivingAngularDrag = 0.5f;

void setActive(const kb::Ref<kb::GameObject>& r, bool on) {
    if (kb::GameObject* g = r.get()) g->setActive(on);
}
void setScale(const kb::Ref<kb::GameObject>& r, float s) {
    if (kb::GameObject* g = r.get()) g->transform().setLocalScale({s, s, s});
}
void setText(const kb::Ref<kb::Text>& r, const char* text) {
    if (kb::Text* t = r.get()) t->text = text;
}
}  // namespace

void CheckTrigger::reflect(kb::ClassBuilder<CheckTrigger>& c) {
    c.field("Seats", &CheckTrigger::Seats)
        .field("Doorpoint", &CheckTrigger::Doorpoint)
        .staticField("Obj", &CheckTrigger::Obj)
        .staticField("IsPassengersBoarding", &CheckTrigger::IsPassengersBoarding)
        .staticField("Boardingviewskipped", &CheckTrigger::Boardingviewskipped)
        .field("Cameraposition", &CheckTrigger::Cameraposition)
        .field("Mapset", &CheckTrigger::Mapset)
        .field("Smokeobj", &CheckTrigger::Smokeobj)
        .field("Fireobj", &CheckTrigger::Fireobj)
        .field("Driver", &CheckTrigger::Driver)
        .field("Playersteeringsetup", &CheckTrigger::Playersteeringsetup)
        .field("Lookposition", &CheckTrigger::Lookposition)
        .field("_Thisrigidbody", &CheckTrigger::_Thisrigidbody)
        .field("Dooranim", &CheckTrigger::Dooranim)
        .field("Colliderobj", &CheckTrigger::Colliderobj)
        .field("Savepos", &CheckTrigger::Savepos)
        .field("Saverot", &CheckTrigger::Saverot)
        .field("IsParking", &CheckTrigger::IsParking)
        .field("_UIcontrolref", &CheckTrigger::_UIcontrolref)
        .field("Trailer", &CheckTrigger::Trailer)
        .field("Maprot", &CheckTrigger::Maprot)
        .field("Currentrotvalue", &CheckTrigger::Currentrotvalue)
        .field("Fillcount", &CheckTrigger::Fillcount)
        .field("Stopfit", &CheckTrigger::Stopfit)
        .field("Kerbgap", &CheckTrigger::Kerbgap)
        .field("Seatcount", &CheckTrigger::Seatcount)
        .field("Standingplaces", &CheckTrigger::Standingplaces)
        .field("Doorsopen", &CheckTrigger::Doorsopen)
        .field("Manualdoors", &CheckTrigger::Manualdoors)
        .field("Doorwarnings", &CheckTrigger::Doorwarnings)
        .field("Kneeling", &CheckTrigger::Kneeling)
        .field("Kneelbody", &CheckTrigger::Kneelbody)
        .field("Ramp", &CheckTrigger::Ramp)
        .op("Doorkey", &CheckTrigger::Doorkey)
        .op("Kneelkey", &CheckTrigger::Kneelkey)
        .op("ResetBusAfterCrash", &CheckTrigger::ResetBusAfterCrash)
        .op("CheckFpscammode", &CheckTrigger::CheckFpscammode)
        .op("CheckNormalcammode", &CheckTrigger::CheckNormalcammode)
        .op("Parknow", &CheckTrigger::Parknow)
        .op("CheckFinishPoint", &CheckTrigger::CheckFinishPoint)
        .op("ResetBus", &CheckTrigger::ResetBus)
        .op("Returntosavepose", &CheckTrigger::Returntosavepose);
}
KB_COMPONENT(CheckTrigger)

void CheckTrigger::Awake() {
    // Set in Awake because passengers and map icons look the bus up in their Start.
    Obj = this;
    // The camera asks the game, not the bus, whether boarding runs and where to look from.
    kb::ChaseCamera::setBoardingView(
        [] { return IsPassengersBoarding && !Boardingviewskipped && Obj.get() != nullptr; },
        []() -> kb::GameObject* { return Obj.get() ? Obj->Cameraposition.get() : nullptr; },
        []() -> kb::GameObject* { return Obj.get() ? Obj->Lookposition.get() : nullptr; });
}

void CheckTrigger::onFirstPersonView(bool entered) {
    if (entered) CheckFpscammode();
    else CheckNormalcammode();
}

void CheckTrigger::Start() {
    if (kb::GameObject* map = Mapset.get()) {
        map->setActive(true);
        map->transform().setParent(nullptr, true);
    }
    Savepos = transform().position();
    Saverot = transform().eulerAngles();
    saveSections();
    setActive(Playersteeringsetup, false);
    if (UIcontrol* ui = UIcontrol::Obj.get()) _UIcontrolref = ui;
    Manualdoors = readSetting(Setting::Automaticdoors) == 0;
    setActive(Ramp, false);
}

int CheckTrigger::Capacity() const {
    const int seats = Seatcount > 0 ? Seatcount : static_cast<int>(Seats.size());
    return seats + std::max(0, Standingplaces);
}

int CheckTrigger::Stopgroup() const {
    const kb::Collider* zone = Colliderobj.get();
    const auto* slot = zone ? zone->gameObject()->getComponent<Parkingslot>() : nullptr;
    return slot ? slot->Boardinggroup : 0;
}

float CheckTrigger::groundSpeed() const {
    const kb::Rigidbody* body = _Thisrigidbody.get();
    // Ground speed: the suspension's bounce does not count as moving.
    const kb::Vec3 v = body ? body->velocity() : kb::Vec3{};
    return kb::length(kb::Vec3{v.x, 0, v.z});
}

void CheckTrigger::Opendoors() {
    if (Doorsopen) return;
    Doorsopen = true;
    if (kb::Animator* doors = Dooranim.get()) doors->setTrigger("Open");
}

void CheckTrigger::Closedoors() {
    if (!Doorsopen) return;
    Doorsopen = false;
    if (kb::Animator* doors = Dooranim.get()) doors->setTrigger("Close");
}

// The driver's door switch works only with the bus standing; while riders get on or off the
// doors stay open (the rules hold the bus for them).
void CheckTrigger::Doorkey() {
    if (groundSpeed() >= kStandingSpeed) return;
    if (!Doorsopen) Opendoors();
    else if (!IsPassengersBoarding && !(alightingStarted_ && !parkRequested_)) Closedoors();
}

void CheckTrigger::setKneeling(bool on) {
    if (Kneeling == on) return;
    Kneeling = on;
    if (kb::GameObject* body = Kneelbody.get()) {
        kb::Vec3 p = body->transform().localPosition();
        p.y += on ? -kKneelDrop : kKneelDrop;
        body->transform().setLocalPosition(p);
    }
    setActive(Ramp, on);
}

void CheckTrigger::Kneelkey() {
    if (!Kneeling && groundSpeed() >= kStandingSpeed) return;
    setKneeling(!Kneeling);
}

namespace {
// The ground under a body's solid box: its rectangle on the ground, turned with the body.
bool footprintOf(const kb::GameObject& g, GroundRect& out) {
    const auto* box = g.getComponent<kb::BoxCollider>();
    if (!box || box->isTrigger) return false;
    const kb::Transform& t = g.transform();
    const kb::Vec3 f = t.forward();
    const float n = std::sqrt(f.x * f.x + f.z * f.z);
    out.centre = t.transformPoint(box->center);
    if (n > 1e-6f) out.along = {f.x / n, 0, f.z / n};
    out.halfWidth = 0.5f * box->size.x;
    out.halfLength = 0.5f * box->size.z;
    return true;
}
}  // namespace

Bayfit CheckTrigger::fitIn(const kb::Collider& zone) {
    const auto* slot = zone.gameObject()->getComponent<Parkingslot>();
    const kb::GameObject* door = Doorpoint.get();
    GroundRect parts[1 + kMaxSections];
    size_t n = 0;
    // A zone or bus without the pieces to measure: standing in the zone is standing in the bay.
    Kerbgap = 0;
    if (!slot || !door || !footprintOf(*gameObject(), parts[n++])) return Bayfit::Inbay;
    const GroundRect bay = slot->bay();
    // The ramp comes down at the front door, from the front half.
    Kerbgap = kerbGap(bay, parts[0]);
    // An articulated bus stands on each of its halves, bent as they are.
    if (auto* drive = gameObject()->getComponent<kb::BusController>())
        for (const kb::Rigidbody* rb : drive->sections())
            if (n < std::size(parts) && footprintOf(*rb->gameObject(), parts[n])) ++n;
    return bayFit(bay, std::span<const GroundRect>(parts, n), door->transform().position());
}

void CheckTrigger::Update() {
    const float speed = groundSpeed();
    if (speed > kDoorsCloseSpeed) {
        // The doors shut themselves when the bus gets going; the riders felt it.
        if (Doorsopen && !IsPassengersBoarding) {
            Closedoors();
            ++Doorwarnings;
        }
        setKneeling(false);
    }
    // Stop completion: the bar fills while the bus stands still in a stop's bay; once full,
    // riders for the stop get off and Parknow is scheduled by name so that leaving the zone
    // (OnTriggerExit) still cancels it.
    kb::Collider* zone = Colliderobj.get();
    if (!IsParking || !zone || !zone->gameObject()->compareTag("Parkingslot")) {
        Stopfit = Bayfit::Outside;
        return;
    }
    if (IsPassengersBoarding) return;
    Stopfit = fitIn(*zone);
    if (alightingStarted_) {
        serveStop(*zone);  // the bus is held: it stands where it stood
    } else if (speed < kStandingSpeed && Stopfit == Bayfit::Inbay) {
        if (Fillcount < 1.0f) Fillcount = kb::clamp01(Fillcount + kb::Time::deltaTime() / kStopFillSeconds);
        if (Fillcount >= 1.0f) serveStop(*zone);
    } else if (Fillcount < 1.0f) {
        Fillcount = 0;
    }
    if (UIcontrol* ui = UIcontrol::Obj.get())
        if (kb::Image* bar = ui->Parkingfillbarimg.get()) bar->fillAmount = Fillcount;
}

// The bar is full: the doors open (by themselves, or when the driver opens them), the riders for
// this stop get off, and then the stop is served and the waiting ones board.
void CheckTrigger::serveStop(const kb::Collider& zone) {
    if (parkRequested_) return;
    CharactersHandler* group = CharactersHandler::Obj.get();
    if (!group) {
        parkRequested_ = true;
        Invoke(&CheckTrigger::Parknow, 0);
        return;
    }
    if (!Doorsopen) {
        if (Manualdoors) return;
        Opendoors();
    }
    const auto* slot = zone.gameObject()->getComponent<Parkingslot>();
    const int stop = slot ? slot->Boardinggroup : 0;
    if (!alightingStarted_) {
        alightingStarted_ = true;
        alightingFor_ = 0;
        if (group->Alightat(stop, *this) > 0) holdBus(true);
    } else {
        alightingFor_ += kb::Time::deltaTime();
    }
    if (group->Alightingdone(*this) || alightingFor_ > kAlightingLimit) {
        parkRequested_ = true;
        Invoke(&CheckTrigger::Parknow, 0);
    }
}

void CheckTrigger::LateUpdate() {
    kb::GameObject* map = Mapset.get();
    if (!map) return;
    map->transform().setPosition(transform().position());
    Currentrotvalue = map->transform().eulerAngles();
    // Only the heading comes from the bus; the map keeps its own x and z angles, so slopes and
    // body roll do not tip it.
    Maprot = {Currentrotvalue.x, transform().eulerAngles().y, Currentrotvalue.z};
    map->transform().setEulerAngles(Maprot);
}

bool CheckTrigger::continuesContact(kb::GameObject* other) {
    // A prop rattling under the body parts and meets again every few steps, and a wall the bus
    // rests on touches one of its colliders, then another: each meeting within the grace time
    // of the last touch is the same bump.
    const double now = kb::Time::time();
    // While searching for other, the loop also picks the slot to overwrite if it is not found,
    // preferring an emptied or older one. The table so keeps its fixed size, and an object pushed
    // out of it counts as a new bump at its next touch.
    RecentContact* oldest = &recent_[0];
    for (RecentContact& c : recent_) {
        if (c.other.get() == other) {
            const bool same = now - c.at <= kContactGrace;
            // Refreshed on every meeting, so the grace runs from the latest one. Contacts 0.8 of
            // the grace apart stay a single bump, even though the third comes 1.6 graces after the
            // first.
            c.at = now;
            return same;
        }
        if (!c.other.get() || c.at < oldest->at) oldest = &c;
    }
    oldest->other = other;
    oldest->at = now;
    return false;
}

void CheckTrigger::OnCollisionStay(kb::Collision& collision) {
    for (RecentContact& c : recent_)
        if (c.other.get() == collision.gameObject && collision.gameObject) c.at = kb::Time::time();
}

void CheckTrigger::OnCollisionEnter(kb::Collision& collision) {
    kb::GameObject* other = collision.gameObject;
    if (!other || other->compareTag("Goods") || other->compareTag("Trailer")) return;
    if (continuesContact(other)) return;
    // While a page is over the road (the continue page holds the bus where it stopped, against
    // a crash point's barrier or the car it hit) what it touches must not wear down its health.
    if (UIcontrol* ui = _UIcontrolref.get(); ui && !ui->Pageshown()) ui->Damagenow();
}

// The stop panel's bar only means something where standing still completes the zone: a finish
// completes by itself, so the panel stays hidden there.
void CheckTrigger::zoneEntry(bool showPanel) {
    Fillcount = 0;
    parkRequested_ = false;
    alightingStarted_ = false;
    IsParking = true;
    if (UIcontrol* ui = UIcontrol::Obj.get()) {
        if (kb::Image* bar = ui->Parkingfillbarimg.get()) bar->fillAmount = 0;
        if (showPanel) setActive(ui->Parkingset, true);
    }
}

void CheckTrigger::OnTriggerEnter(kb::Collider& other) {
    kb::GameObject* go = other.gameObject();
    if (go->compareTag("Parkingslot")) {
        kb::log::debug("Parking Point");
        Colliderobj = &other;
        zoneEntry(true);
    } else if (go->compareTag("Finishpoint")) {
        kb::log::debug("Fisish Point");
        Invoke(&CheckTrigger::CheckFinishPoint, 0.1f);
        Colliderobj = &other;
        zoneEntry(false);
    } else if (go->compareTag("Redsignal")) {
        if (UIcontrol* ui = _UIcontrolref.get()) {
            ui->Timervalue -= 20;
            setActive(ui->Signaljump, true);
        }
    } else if (go->compareTag("Star")) {
        if (UIcontrol* ui = _UIcontrolref.get()) ui->CheckStarnow();
        go->setActive(false);
    } else if (go->compareTag("Crashpoint")) {
        UIcontrol* ui = UIcontrol::Obj.get();
        if (ui) ui->IsCrashed = true;
        rumbleFor(1.0f, 0.6f);
        setActive(Fireobj, false);
        setActive(Smokeobj, false);
        setLinearDrag(kHeldDrag);
        if (ui) {
            if (kb::GameObject* page = ui->Resumepage.get()) {
                page->setActive(true);
                if (auto* rp = page->getComponent<Resumepage>()) setText(rp->Causetext, "REPAIR VEHICLE NOW!");
            }
        }
    } else if (go->compareTag("Savepoint")) {
        Savepos = transform().position();
        Saverot = transform().eulerAngles();
        saveSections();
        kb::log::debug("Savepoint reached...");
    }
}

void CheckTrigger::OnTriggerExit(kb::Collider& other) {
    kb::GameObject* go = other.gameObject();
    const bool stop = go->compareTag("Parkingslot");
    if (!stop && !go->compareTag("Finishpoint")) return;
    if (stop) kb::log::debug("Parking");
    else kb::log::debug("Finish");
    IsParking = false;
    if (UIcontrol* ui = UIcontrol::Obj.get()) setActive(ui->Parkingset, false);
    if (CharactersHandler::Obj.get()) CancelInvoke(stop ? "Parknow" : "CheckFinishPoint");
}

void CheckTrigger::holdBus(bool held) {
    auto* drive = gameObject()->getComponent<kb::BusController>();
    if (drive) drive->setHeld(held);
    auto hold = [held](kb::Rigidbody& body) {
        body.drag = held ? kHeldDrag : kDrivingDrag;
        body.angularDrag = held ? kHeldDrag : kDrivingAngularDrag;
        // Drag this strong also eats the suspension's push, so a held bus would sink onto its
        // body and take a bump; it rests on its wheels without gravity instead.
        body.setUseGravity(!held);
        // A bus held long enough falls asleep; released, it must answer the throttle at once.
        if (!held) body.wakeUp();
    };
    if (kb::Rigidbody* body = _Thisrigidbody.get()) hold(*body);
    // The halves of an articulated bus are held alike, or the rear would push the front along.
    if (drive)
        for (kb::Rigidbody* rb : drive->sections()) hold(*rb);
}

// A served zone's panel has nothing left to show, though the bus still stands in the zone.
void CheckTrigger::serveZone() {
    if (UIcontrol* ui = UIcontrol::Obj.get()) setActive(ui->Parkingset, false);
    if (kb::Collider* zone = Colliderobj.get()) {
        // With its collider off the zone cannot be entered again, so a stop is served and counted
        // once.
        zone->setEnabled(false);
        if (auto* slot = zone->gameObject()->getComponent<Parkingslot>()) slot->Disablefinishpointanim();
    }
    // Update returns early on an empty zone, which ends the filling even if IsParking is still
    // set. Anything that needs the zone must be read before this.
    Colliderobj = nullptr;
}

void CheckTrigger::Parknow() {
    CharactersHandler* passengers = CharactersHandler::Obj.get();
    if (!passengers) return;
    // Only the passengers of the stop being served board; the others wait at their own stops.
    if (kb::Collider* zone = Colliderobj.get())
        if (auto* slot = zone->gameObject()->getComponent<Parkingslot>(); slot && slot->Boardinggroup > 0)
            CharactersHandler::CheckCharacterLevel = slot->Boardinggroup;
    kb::log::debug("Number :: {}", CharactersHandler::CheckCharacterLevel);
    IsPassengersBoarding = true;
    passengers->MoveCharactersIntoBhogie();
    if (UIcontrol* ui = _UIcontrolref.get()) {
        ui->Disablecontrols();
        setScale(ui->Cinematicview, 1);
        setActive(ui->Cinematicview, true);
        setText(ui->_Boardtext, "PASSENGERS ARE BOADING INTO BUS!");
    }
    holdBus(true);
    Opendoors();
    Invoke(&CheckTrigger::ResetBus, 5);
    if (UIcontrol* ui = UIcontrol::Obj.get()) ui->Noofstopsreached += 1;
    serveZone();
}

void CheckTrigger::ResetBus() {
    IsPassengersBoarding = false;
    if (UIcontrol* ui = _UIcontrolref.get()) {
        ui->Enablecontrols();
        setScale(ui->Cinematicview, 0);
        setActive(ui->Cinematicview, false);
    }
    kb::ChaseCamera* cam = kb::ChaseCamera::instance();
    kb::log::debug("Camcount :: {}", cam ? cam->viewCount() : 0);
    if (cam && cam->viewCount() == 1) {
        cam->setViewCount(0);
        cam->switchView();
    }
    holdBus(false);
    // Doors the driver works stay as the driver left them.
    if (!Manualdoors) Closedoors();
}

void CheckTrigger::CheckFinishPoint() {
    kb::log::debug("LVLV COM");
    if (UIcontrol* ui = _UIcontrolref.get()) {
        ui->Disablecontrols();
        setText(ui->_Boardtext, "FINISH STOP REACHED!");
        ui->IsLevelcomplete = true;
        ui->Invoke(&UIcontrol::ShowLevelComplete, 1);
    }
    holdBus(true);
    serveZone();
}

void CheckTrigger::ResetBusAfterCrash() {
    UIcontrol* ui = UIcontrol::Obj.get();
    if (!ui || !ui->IsCrashed) return;
    transform().setPosition(Savepos);
    transform().setEulerAngles(Saverot);
    // The rear halves as they stood at the save point, behind the front.
    if (auto* drive = gameObject()->getComponent<kb::BusController>()) {
        const kb::Transform& t = transform();
        for (size_t k = 0; k < drive->sections().size() && k < kMaxSections; ++k) {
            kb::Transform& s = drive->sections()[k]->gameObject()->transform();
            s.setPositionAndRotation(t.transformPoint(Savesectionpos[k]), kb::normalize(t.rotation() * Savesectionrot[k]));
        }
    }
    ui->IsCrashed = false;
}

void CheckTrigger::setLinearDrag(float drag) {
    if (auto* body = gameObject()->getComponent<kb::Rigidbody>()) body->drag = drag;
    if (auto* drive = gameObject()->getComponent<kb::BusController>())
        for (kb::Rigidbody* rb : drive->sections()) rb->drag = drag;
}

void CheckTrigger::saveSections() {
    auto* drive = gameObject()->getComponent<kb::BusController>();
    if (!drive) return;
    const kb::Transform& t = transform();
    const kb::Quat inv = kb::conjugate(t.rotation());
    for (size_t k = 0; k < drive->sections().size() && k < kMaxSections; ++k) {
        const kb::Transform& s = drive->sections()[k]->gameObject()->transform();
        Savesectionpos[k] = t.inverseTransformPoint(s.position());
        Savesectionrot[k] = kb::normalize(inv * s.rotation());
    }
}

void CheckTrigger::Returntosavepose() {
    const kb::Quat rot = kb::fromEuler(Saverot);
    transform().setPositionAndRotation(Savepos, rot);
    // The body keeps its speed unless told: a falling bus would go on falling from the save point.
    if (kb::Rigidbody* body = _Thisrigidbody.get()) body->teleport(Savepos, rot);
    // The rear halves as they stood at the save point, behind the front where it stands now.
    auto* drive = gameObject()->getComponent<kb::BusController>();
    if (!drive) return;
    const kb::Transform& t = transform();
    for (size_t k = 0; k < drive->sections().size() && k < kMaxSections; ++k)
        drive->sections()[k]->teleportAlone(t.transformPoint(Savesectionpos[k]),
                                       kb::normalize(t.rotation() * Savesectionrot[k]));
}

// The steering set and the driver figure are alternatives: after this method or CheckNormalcammode
// just one of them is on, so both must be switched together.
void CheckTrigger::CheckFpscammode() {
    setActive(Playersteeringsetup, true);
    setActive(Driver, false);
}

void CheckTrigger::CheckNormalcammode() {
    setActive(Playersteeringsetup, false);
    setActive(Driver, true);
}
