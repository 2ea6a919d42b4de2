// On the template car: watches the signal volumes under template lights and keeps the HUD's
// traffic-signal indicator on the light's colour while the car is inside one. Entering only
// counts during play; staying follows the light's phase in any state, so a volume entered while
// a panel was up still shows on the next physics step.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Collider;
}

class GAmeplayScript : public kb::Component {
public:
    void OnTriggerEnter(kb::Collider& other) override;
    void OnTriggerStay(kb::Collider& other) override;
    void OnTriggerExit(kb::Collider& other) override;
    void Signalfunction();

    static void reflect(kb::ClassBuilder<GAmeplayScript>& c);

private:
    void followLight(kb::Collider& other);

    bool mbSignal = false;  // inside the volume of a light showing green
};
