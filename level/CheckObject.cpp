#include "level/CheckObject.h"

#include "engine/log/Log.h"
#include "engine/physics/Collision.h"
#include "level/CheckTrigger.h"
#include "level/Leveltarget.h"

void CheckObject::reflect(kb::ClassBuilder<CheckObject>& c) {
    c.field("isGround", &CheckObject::isGround).op("GetParent", &CheckObject::GetParent);
}
KB_COMPONENT(CheckObject)

void CheckObject::Awake() { Leveltarget::GoodsCount += 1; }

void CheckObject::Start() { Invoke(&CheckObject::GetParent, 1); }

void CheckObject::GetParent() {
    kb::GameObject* bus = Leveltarget::Instantiateplayerobj.get();
    CheckTrigger* trigger = bus ? bus->getComponent<CheckTrigger>() : nullptr;
    kb::GameObject* holder = trigger ? trigger->Trailer.get() : nullptr;
    if (holder) transform().setParent(&holder->transform(), true);
}

void CheckObject::OnCollisionEnter(kb::Collision& collision) {
    kb::GameObject* other = collision.gameObject;
    const std::string& tag = other ? other->tag : std::string();
    kb::log::info("Col Tag....{}", tag);
    if (isGround || tag != "Base") return;
    isGround = true;
    Leveltarget::GoodsCount -= 1;
    kb::log::info("Goods Dropped....{}", Leveltarget::GoodsCount);
}
