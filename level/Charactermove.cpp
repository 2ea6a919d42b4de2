/*
 * Walks a passenger on and off the bus by flags that Update reads. Walknow sets IsWalk, Update
 * steps the rider to the door point, and Sit then parents it to its seat; Getoff detaches it and
 * sets Alighting, which Update follows until away_ is reached and Alighted is set. Standing has to
 * be decided before the rider arrives, because Sit reads it to pick the pose.
 */
#include "level/Charactermove.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "level/CheckTrigger.h"

namespace {
constexpr float kArriveDistance = 0.1f;
constexpr float kTurnRate = 5.0f;
// A standing rider's place from the seat it stands by: in the aisle, feet on the floor.
constexpr kb::Vec3 kStandingOffset{0.55f, -0.8f, 0};

void send(const kb::Ref<kb::Animator>& anim, const char* trigger) {
    if (kb::Animator* a = anim.get()) a->setTrigger(trigger);
}

// Normalised interpolation along the shorter arc.
kb::Quat nlerp(const kb::Quat& a, kb::Quat b, float t) {
    // q and -q are the same rotation, so b is negated when the dot product is negative; otherwise
    // the blend would turn the long way round.
    if (kb::dot(a, b) < 0) b = {-b.x, -b.y, -b.z, -b.w};
    return kb::normalize(kb::Quat{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
                                  a.w + (b.w - a.w) * t});
}
}  // namespace

void Charactermove::reflect(kb::ClassBuilder<Charactermove>& c) {
    c.field("_Thisanim", &Charactermove::_Thisanim)
        .field("IsWalk", &Charactermove::IsWalk)
        .field("Level", &Charactermove::Level)
        .field("SeatNumber", &Charactermove::SeatNumber)
        .field("Speed", &Charactermove::Speed)
        .field("_ChecktriggerRef", &Charactermove::_ChecktriggerRef)
        .field("Destination", &Charactermove::Destination)
        .field("Needskneel", &Charactermove::Needskneel)
        .field("Boarded", &Charactermove::Boarded)
        .field("Standing", &Charactermove::Standing)
        .field("Alighting", &Charactermove::Alighting)
        .field("Alighted", &Charactermove::Alighted)
        .field("distance", &Charactermove::distance)
        .field("dir", &Charactermove::dir)
        .field("Newdir", &Charactermove::Newdir)
        .op("Walknow", &Charactermove::Walknow)
        .op("Sit", &Charactermove::Sit);
}
KB_COMPONENT(Charactermove)

void Charactermove::Start() {
    if (auto* own = gameObject()->getComponent<kb::Animator>()) _Thisanim = own;
    send(_Thisanim, "Idle");
    if (CheckTrigger* bus = CheckTrigger::Obj.get()) _ChecktriggerRef = bus;
}

void Charactermove::Walknow() {
    send(_Thisanim, "Walk");
    IsWalk = true;
}

void Charactermove::Getoff(const kb::Vec3& away) {
    CheckTrigger* bus = _ChecktriggerRef.get();
    kb::GameObject* door = bus ? bus->Doorpoint.get() : nullptr;
    kb::Transform& t = transform();
    // Detached before the walk, so that a bus driving off does not drag the rider along.
    t.setParent(nullptr, true);
    // From the seat to the step is inside the bus; the walk the stop sees starts at the door.
    if (door) t.setPosition(door->transform().position());
    IsWalk = false;
    // Riding() is false from here, so the rider's place counts as free while it is still walking
    // away.
    Alighting = true;
    away_ = away;
    send(_Thisanim, "Walk");
}

void Charactermove::Update() {
    if (Alighting) {
        kb::Transform& t = transform();
        if (kb::distance(t.position(), away_) < kArriveDistance) {
            Alighting = false;
            Alighted = true;
            send(_Thisanim, "Idle");
            return;
        }
        walkToward(away_);
        return;
    }
    if (!IsWalk) return;
    CheckTrigger* bus = _ChecktriggerRef.get();
    kb::GameObject* door = bus ? bus->Doorpoint.get() : nullptr;
    if (!door) return;

    kb::Transform& t = transform();
    // Read again on each frame, so the rider follows the door if the bus moves.
    const kb::Vec3 target = door->transform().position();
    distance = kb::distance(t.position(), target);
    if (distance < kArriveDistance) {
        // Doors the driver works keep a rider at the step until they open.
        if (!bus->Doorspassable()) return;
        IsWalk = false;
        Sit();
        return;
    }
    walkToward(target);
}

void Charactermove::walkToward(const kb::Vec3& target) {
    kb::Transform& t = transform();
    const float dt = kb::Time::deltaTime();
    t.setPosition(kb::moveTowards(t.position(), target, Speed * dt));

    Currentrot = t.rotation();
    // Taken after the step: a rider that has just landed on the target gets a zero vector and
    // keeps its heading.
    dir = target - t.position();
    // Only the heading turns toward the door; pitch and roll stay as they are.
    if (kb::length(kb::Vec3{dir.x, 0, dir.z}) > 1e-4f) {
        Newdir = kb::toEuler(kb::lookRotation(dir));
        const kb::Vec3 cur = kb::toEuler(Currentrot);
        const kb::Quat want = kb::fromEuler({cur.x, Newdir.y, cur.z});
        // Covers a share of the remaining turn: a frame of 0.02 s gives 5 * 0.02 = 0.1, and the
        // clamp keeps a frame longer than 0.2 s from swinging past the heading.
        t.setRotation(nlerp(Currentrot, want, kb::clamp01(kTurnRate * dt)));
    }
}

void Charactermove::Sit() {
    CheckTrigger* bus = _ChecktriggerRef.get();
    // A seat number outside the list leaves the rider where it is with Boarded unchanged; Update
    // has cleared IsWalk by then, so it does not try again.
    if (!bus || SeatNumber < 0 || SeatNumber >= static_cast<int>(bus->Seats.size())) return;
    kb::GameObject* seat = bus->Seats[static_cast<size_t>(SeatNumber)].get();
    if (!seat) return;
    kb::Transform& t = transform();
    Boarded = true;
    if (Standing) {
        // In the aisle beside the seat, on the floor, facing along the bus.
        send(_Thisanim, "Idle");
        t.setParent(&seat->transform(), false);
        t.setLocalPosition(kStandingOffset);
        t.setLocalEulerAngles({0, 0, 0});
        return;
    }
    send(_Thisanim, "Sit");
    t.setPosition(seat->transform().position());
    t.setParent(&seat->transform(), true);
    t.setLocalEulerAngles({0, 0, 0});
}

// Works from the parent that Sit sets, so a standing rider counts too. The flags are tested first
// because a seated rider called again by Walknow keeps its seat as parent while it walks to the
// door.
bool Charactermove::Seatedon(const CheckTrigger& bus) const {
    if (IsWalk || Alighting || Alighted) return false;
    const kb::Transform* parent = gameObject()->transform().parent();
    if (!parent) return false;
    for (const auto& seat : bus.Seats)
        if (const kb::GameObject* s = seat.get(); s && parent == &s->transform()) return true;
    return false;
}
