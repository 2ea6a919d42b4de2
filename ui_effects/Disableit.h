// Hides its object `Timervalue` seconds after each showing. Each showing schedules its own
// hiding; an earlier one still pending is not cancelled.
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"

class Disableit : public kb::Component {
public:
    float Timervalue = 3;

    void OnEnable() override;
    void Disableitnow();

    static void reflect(kb::ClassBuilder<Disableit>& c);
};
