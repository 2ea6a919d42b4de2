/*
 * Start picks one of two endless coroutines by signal type, and each switches the light objects
 * and then sleeps between changes. The blinking one leaves Mypos alone; the cycling one flips it
 * at every phase and derives the lights and the stop line from it.
 */
#include "traffic/TrafficSignalController.h"

namespace {
// An empty reference is skipped, so a signal may lack some of its lights or the stop line.
void setActive(const kb::Ref<kb::GameObject>& r, bool on) {
    if (kb::GameObject* g = r.get()) g->setActive(on);
}
}  // namespace

void TrafficSignalController::reflect(kb::ClassBuilder<TrafficSignalController>& c) {
    c.field("Mypos", &TrafficSignalController::Mypos)
        .field("eSignalTypeState", &TrafficSignalController::eSignalTypeState)
        .field("_goRedLight", &TrafficSignalController::_goRedLight)
        .field("_goYellowLight", &TrafficSignalController::_goYellowLight)
        .field("_goGreenLight", &TrafficSignalController::_goGreenLight)
        .field("_goCrossLIne", &TrafficSignalController::_goCrossLIne)
        .field("miLightTimer", &TrafficSignalController::miLightTimer)
        .op("LIghtningFunction", &TrafficSignalController::LIghtningFunction);
}
KB_COMPONENT(TrafficSignalController);

void TrafficSignalController::Start() { LIghtningFunction(); }

void TrafficSignalController::LIghtningFunction() {
    // Every type but Yellow, None included, gets the red and green cycle.
    if (eSignalTypeState.eSignalType == Signals::Yellow) StartCoroutine(YellowLight());
    else StartCoroutine(TrafficSingal(miLightTimer));
}

kb::Routine TrafficSignalController::YellowLight() {
    for (;;) {
        // The wait comes first, so the lights keep their scene state for the first half second;
        // after that amber is off and on for half a second each.
        co_await kb::WaitForSeconds{kBlinkSeconds};
        setActive(_goYellowLight, false);
        setActive(_goRedLight, false);
        setActive(_goGreenLight, false);
        co_await kb::WaitForSeconds{kBlinkSeconds};
        setActive(_goYellowLight, true);
        setActive(_goRedLight, false);
        setActive(_goGreenLight, false);
    }
}

kb::Routine TrafficSignalController::TrafficSingal(float mfTime) {
    for (;;) {
        setActive(_goYellowLight, false);
        // Any value but 1 counts as green going to red, so the flag only ever holds 0 or 1.
        const bool toRed = Mypos != 1;
        // Starting from 0, the first pass turns red and stores 1, and the next sees 1, turns green
        // and stores 0. With a timer of 10 the full cycle lasts 20 seconds.
        Mypos = toRed ? 1 : 0;
        setActive(_goRedLight, toRed);
        setActive(_goGreenLight, !toRed);
        setActive(_goCrossLIne, toRed);
        setActive(_goYellowLight, false);
        co_await kb::WaitForSeconds{mfTime};
    }
}
