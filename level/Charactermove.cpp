#include "level/Charactermove.h"

#include "engine/anim/Animator.h"
#include "engine/core/Time.h"
#include "level/CheckTrigger.h"

namespace {
constexpr float kArriveDistance = 0.1f;
constexpr float kTurnRate = 5.0f;

void send(const kb::Ref<kb::Animator>& anim, const char* trigger) {
    if (kb::Animator* a = anim.get()) a->setTrigger(trigger);
}

// Normalised interpolation along the shorter arc.
kb::Quat nlerp(const kb::Quat& a, kb::Quat b, float t) {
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
        .field("distance", &Charactermove::distance)
        .field("dir", &Charactermove::dir)
        .field("Newdir", &Charactermove::Newdir)
        .op("Walknow", &Charactermove::Walknow)
        .op("Sit", &Charactermove::Sit);
}
KB_COMPONENT(Charactermove);

void Charactermove::Start() {
    if (auto* own = gameObject()->getComponent<kb::Animator>()) _Thisanim = own;
    send(_Thisanim, "Idle");
    if (CheckTrigger* bus = CheckTrigger::Obj.get()) _ChecktriggerRef = bus;
}

void Charactermove::Walknow() {
    send(_Thisanim, "Walk");
    IsWalk = true;
}

void Charactermove::Update() {
    if (!IsWalk) return;
    CheckTrigger* bus = _ChecktriggerRef.get();
    kb::GameObject* door = bus ? bus->Doorpoint.get() : nullptr;
    if (!door) return;

    kb::Transform& t = transform();
    const kb::Vec3 target = door->transform().position();
    distance = kb::distance(t.position(), target);
    if (distance < kArriveDistance) {
        IsWalk = false;
        Sit();
        return;
    }
    const float dt = kb::Time::deltaTime();
    t.setPosition(kb::moveTowards(t.position(), target, Speed * dt));

    Currentrot = t.rotation();
    dir = target - t.position();
    // Only the heading turns toward the door; pitch and roll stay as they are.
    if (kb::length(kb::Vec3{dir.x, 0, dir.z}) > 1e-4f) {
        Newdir = kb::toEuler(kb::lookRotation(dir));
        const kb::Vec3 cur = kb::toEuler(Currentrot);
        const kb::Quat want = kb::fromEuler({cur.x, Newdir.y, cur.z});
        t.setRotation(nlerp(Currentrot, want, kb::clamp01(kTurnRate * dt)));
    }
}

void Charactermove::Sit() {
    CheckTrigger* bus = _ChecktriggerRef.get();
    if (!bus || SeatNumber < 0 || SeatNumber >= static_cast<int>(bus->Seats.size())) return;
    kb::GameObject* seat = bus->Seats[static_cast<size_t>(SeatNumber)].get();
    if (!seat) return;
    send(_Thisanim, "Sit");
    kb::Transform& t = transform();
    t.setPosition(seat->transform().position());
    t.setParent(&seat->transform(), true);
    t.setLocalEulerAngles({0, 0, 0});
}

bool Charactermove::Seatedon(const CheckTrigger& bus) const {
    if (IsWalk) return false;
    const kb::Transform* parent = gameObject()->transform().parent();
    if (!parent) return false;
    for (const auto& seat : bus.Seats)
        if (const kb::GameObject* s = seat.get(); s && parent == &s->transform()) return true;
    return false;
}
