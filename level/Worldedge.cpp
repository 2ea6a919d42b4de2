/*
 * Tests the bus position against the level bounds on each physics step. Outside them it counts the
 * return and asks the bus to go back to its saved pose.
 */
#include "level/Worldedge.h"

#include "engine/log/Log.h"
#include "level/CheckTrigger.h"

void Worldedge::reflect(kb::ClassBuilder<Worldedge>& c) {
    c.field("Worldmin", &Worldedge::Worldmin).field("Worldmax", &Worldedge::Worldmax).field("Returns", &Worldedge::Returns);
}
KB_COMPONENT(Worldedge);

void Worldedge::FixedUpdate() {
    CheckTrigger* bus = CheckTrigger::Obj.get();
    // A bus exactly on a bound still counts as inside, because the comparisons are strict.
    if (!bus || !outside(bus->transform().position(), Worldmin, Worldmax)) return;
    kb::log::debug("Bus left the world: back to the save point");
    ++Returns;
    bus->Returntosavepose();
}
