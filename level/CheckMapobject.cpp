/*
 * Keeps a map icon in step with its object by working out the offset from player to object in
 * LateUpdate and shortening it when it is too long.
 */
#include "level/CheckMapobject.h"

#include "level/CheckTrigger.h"

void CheckMapobject::reflect(kb::ClassBuilder<CheckMapobject>& c) {
    c.field("Playerobj", &CheckMapobject::Playerobj)
        .field("Iconobj", &CheckMapobject::Iconobj)
        .field("Dontchecknow", &CheckMapobject::Dontchecknow)
        .field("playerpos", &CheckMapobject::playerpos)
        .field("newpos", &CheckMapobject::newpos);
}
KB_COMPONENT(CheckMapobject);

void CheckMapobject::Start() {
    if (kb::GameObject* icon = Iconobj.get()) icon->transform().setPosition(transform().position());
    if (CheckTrigger* bus = CheckTrigger::Obj.get()) Playerobj = bus->gameObject();
}

void CheckMapobject::LateUpdate() {
    if (Dontchecknow) return;
    kb::GameObject* player = Playerobj.get();
    kb::GameObject* icon = Iconobj.get();
    if (!player || !icon) return;
    const kb::Vec3 from = player->transform().position();
    playerpos = from - transform().position();
    const float len = kb::length(playerpos);
    // At 300 units the offset is scaled by 150 / 300, so the icon lands halfway between player and
    // object. Shorter offsets, zero included, skip the division.
    newpos = len > kRadius ? playerpos * (kRadius / len) : playerpos;
    icon->transform().setPosition(from - newpos);
}

void CheckMapobject::OnDisable() { Dontchecknow = true; }
