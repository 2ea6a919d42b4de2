#include "level/CheckObject.h"

#include "engine/log/Log.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "level/CheckTrigger.h"
#include "level/Leveltarget.h"

void CheckObject::reflect(kb::ClassBuilder<CheckObject>& c) {
    c.field("isGround", &CheckObject::isGround)
        .field("deckOffset", &CheckObject::deckOffset)
        .op("GetParent", &CheckObject::GetParent);
}
KB_COMPONENT(CheckObject);

void CheckObject::Awake() { Leveltarget::GoodsCount += 1; }

void CheckObject::Start() {
    kb::GameObject* bus = Leveltarget::Instantiateplayerobj.get();
    CheckTrigger* trigger = bus ? bus->getComponent<CheckTrigger>() : nullptr;
    kb::GameObject* deck = trigger ? trigger->Trailer.get() : nullptr;
    if (deck && kb::length(deckOffset) > 0) {
        // Both in the bus's frame: the bus may not stand on its start point yet.
        const kb::Vec3 now = bus->transform().inverseTransformPoint(deck->transform().position());
        const kb::Vec3 p = transform().position() + bus->transform().transformDirection(now - deckOffset);
        if (auto* body = gameObject()->getComponent<kb::Rigidbody>()) body->teleport(p, transform().rotation());
        else transform().setPosition(p);
    }
    Invoke(&CheckObject::GetParent, 1);
}

void CheckObject::GetParent() {
    // Cargo with a body of its own rides on the deck by friction: as a child of the bus it would be
    // moved twice, by the bus and by the simulation, and thrown off at once.
    if (auto* body = gameObject()->getComponent<kb::Rigidbody>(); body && !body->isKinematic) return;
    kb::GameObject* bus = Leveltarget::Instantiateplayerobj.get();
    CheckTrigger* trigger = bus ? bus->getComponent<CheckTrigger>() : nullptr;
    kb::GameObject* holder = trigger ? trigger->Trailer.get() : nullptr;
    if (holder) transform().setParent(&holder->transform(), true);
}

void CheckObject::OnCollisionEnter(kb::Collision& collision) {
    kb::GameObject* other = collision.gameObject;
    const std::string& tag = other ? other->tag : std::string();
    kb::log::debug("Col Tag....{}", tag);
    if (isGround || tag != "Base") return;
    isGround = true;
    Leveltarget::GoodsCount -= 1;
    kb::log::debug("Goods Dropped....{}", Leveltarget::GoodsCount);
}
