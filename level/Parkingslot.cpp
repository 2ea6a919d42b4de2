/*
 * Takes a served zone out of view by shrinking its marker to nothing and switching off its map
 * icon's object.
 */
#include "level/Parkingslot.h"

#include "level/CheckMapobject.h"

void Parkingslot::reflect(kb::ClassBuilder<Parkingslot>& c) {
    c.field("Finishpointanim", &Parkingslot::Finishpointanim)
        .field("_Checkmapobjref", &Parkingslot::_Checkmapobjref)
        .field("Boardinggroup", &Parkingslot::Boardinggroup)
        .op("Disablefinishpointanim", &Parkingslot::Disablefinishpointanim);
}
KB_COMPONENT(Parkingslot)

void Parkingslot::Disablefinishpointanim() {
    // Scaled away rather than deactivated: the marker stays active.
    if (kb::GameObject* marker = Finishpointanim.get()) marker->transform().setLocalScale({0, 0, 0});
    // The two references are checked separately, so a zone with only one of them still hides that
    // one.
    if (CheckMapobject* icon = _Checkmapobjref.get()) icon->gameObject()->setActive(false);
}
