/*
 * Times the current boarding and decides from that when its view may be skipped. `Update` and
 * `Skipboardingview` meet in the static `Boardingviewskipped`: the op raises it, and `Update`
 * lowers it once boarding is over, so the next boarding can be skipped again.
 */
#include "level/BoardingSkip.h"

#include "engine/core/Time.h"
#include "level/CheckTrigger.h"
#include "level/UIcontrol.h"

void BoardingSkip::reflect(kb::ClassBuilder<BoardingSkip>& c) {
    c.field("Skipbutton", &BoardingSkip::Skipbutton)
        .field("Skipafter", &BoardingSkip::Skipafter)
        .field("Boardingtime", &BoardingSkip::Boardingtime)
        .op("Skipboardingview", &BoardingSkip::Skipboardingview);
}
KB_COMPONENT(BoardingSkip);

void BoardingSkip::Update() {
    kb::GameObject* button = Skipbutton.get();
    if (!CheckTrigger::IsPassengersBoarding) {
        Boardingtime = 0;
        CheckTrigger::Boardingviewskipped = false;
        if (button && button->activeSelf()) button->setActive(false);
        return;
    }
    Boardingtime += kb::Time::deltaTime();
    const bool canSkip = Boardingtime >= Skipafter && !CheckTrigger::Boardingviewskipped;
    if (button && button->activeSelf() != canSkip) button->setActive(canSkip);
}

void BoardingSkip::Skipboardingview() {
    // Repeats the conditions of `Update`, because the op can also be called while the button is
    // hidden.
    if (!CheckTrigger::IsPassengersBoarding || Boardingtime < Skipafter) return;
    CheckTrigger::Boardingviewskipped = true;
    if (kb::GameObject* button = Skipbutton.get()) button->setActive(false);
    // Zero scale hides the bars while their object stays active.
    if (UIcontrol* ui = UIcontrol::Obj.get())
        if (kb::GameObject* bars = ui->Cinematicview.get()) bars->transform().setLocalScale({0, 0, 0});
}
