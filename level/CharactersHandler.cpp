#include "level/CharactersHandler.h"

#include <algorithm>

#include "level/CheckTrigger.h"
#include "level/Charactermove.h"

void CharactersHandler::reflect(kb::ClassBuilder<CharactersHandler>& c) {
    c.staticField("Obj", &CharactersHandler::Obj)
        .field("_Allchars", &CharactersHandler::_Allchars)
        .staticField("CheckCharacterLevel", &CharactersHandler::CheckCharacterLevel)
        .field("Alightedcount", &CharactersHandler::Alightedcount)
        .field("Leftwaiting", &CharactersHandler::Leftwaiting)
        .field("Lastleftwaiting", &CharactersHandler::Lastleftwaiting)
        .op("MoveCharactersIntoBhogie", &CharactersHandler::MoveCharactersIntoBhogie);
}
KB_COMPONENT(CharactersHandler)

void CharactersHandler::Start() {
    Obj = this;
    // The group is a static: a new level starts with the first group, whatever the last one served.
    CheckCharacterLevel = 1;
}

// Riders already on the bus who are called again get up and sit down again, as before; a waiting
// passenger boards only while there is room (seats first, then standing places), and one who
// needs the ramp only while the bus kneels with its ramp at the kerb. The others stay at the stop.
void CharactersHandler::MoveCharactersIntoBhogie() {
    const CheckTrigger* bus = CheckTrigger::Obj.get();
    int riding = Riding();
    int seated = riding;
    for (auto& ref : _Allchars)
        if (const Charactermove* p = ref.get(); p && p->Riding() && p->Standing) --seated;
    const int capacity = bus ? bus->Capacity() : 1 << 30;
    const int seats = bus ? capacity - std::max(0, bus->Standingplaces) : 1 << 30;
    Lastleftwaiting = 0;
    for (auto& ref : _Allchars) {
        Charactermove* p = ref.get();
        if (!p || p->Level != CheckCharacterLevel || p->Alighting || p->Alighted) continue;
        if (p->Riding()) {
            p->Walknow();
            continue;
        }
        if (riding >= capacity || (p->Needskneel && !(bus && bus->Rampatkerb()))) {
            ++Lastleftwaiting;
            continue;
        }
        p->Standing = seated >= seats;
        if (!p->Standing) ++seated;
        ++riding;
        p->Walknow();
    }
    Leftwaiting += Lastleftwaiting;
}

int CharactersHandler::Alightat(int stop, const CheckTrigger& bus) {
    if (stop <= 0) return 0;
    const kb::GameObject* door = bus.Doorpoint.get();
    const kb::Transform& t = bus.transform();
    const kb::Vec3 from = door ? door->transform().position() : t.position();
    int n = 0;
    for (auto& ref : _Allchars) {
        Charactermove* p = ref.get();
        if (!p || !p->Riding() || p->IsWalk || p->Destination != stop) continue;
        // Out to the kerb and a little apart, so they do not stand in one another.
        const kb::Vec3 away = from + t.right() * kAlightAway + t.forward() * (-1.2f * static_cast<float>(n));
        p->Getoff(away);
        ++n;
    }
    Alightedcount += n;
    return n;
}

bool CharactersHandler::Alightingdone(const CheckTrigger& bus) const {
    const kb::GameObject* door = bus.Doorpoint.get();
    if (!door) return true;
    for (const auto& ref : _Allchars)
        if (const Charactermove* p = ref.get(); p && p->Alighting)
            if (kb::distance(p->transform().position(), door->transform().position()) < kDoorwayClear) return false;
    return true;
}

int CharactersHandler::Riding() const {
    int n = 0;
    for (const auto& ref : _Allchars)
        if (const Charactermove* p = ref.get(); p && p->Riding()) ++n;
    return n;
}

int CharactersHandler::Ridingto(int stop) const {
    int n = 0;
    for (const auto& ref : _Allchars)
        if (const Charactermove* p = ref.get(); p && p->Riding() && p->Destination == stop) ++n;
    return n;
}

int CharactersHandler::Carried() const {
    int n = 0;
    for (const auto& ref : _Allchars)
        if (const Charactermove* p = ref.get(); p && (p->Boarded || p->Alighted)) ++n;
    return n;
}

bool CharactersHandler::Needsramp(int stop) const {
    for (const auto& ref : _Allchars)
        if (const Charactermove* p = ref.get(); p && p->Level == stop && p->Needskneel && !p->Boarded && !p->IsWalk)
            return true;
    return false;
}
