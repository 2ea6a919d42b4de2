// The older template layer's light: a red/green light with a stop line that alternates in equal
// phases, or a blinking amber light. Its phase flag `Mypos` (1 during red, 0 during green) is
// what the template gameplay reads.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"
#include "traffic/SignalType.h"

class TrafficSignalController : public kb::Component {
public:
    int Mypos = 0;  // 0 starts with red, 1 with green
    SignalType eSignalTypeState;
    kb::Ref<kb::GameObject> _goRedLight;
    kb::Ref<kb::GameObject> _goYellowLight;
    kb::Ref<kb::GameObject> _goGreenLight;
    kb::Ref<kb::GameObject> _goCrossLIne;
    float miLightTimer = 10;  // seconds of each red and each green phase, read when the cycle starts

    static constexpr float kBlinkSeconds = 0.5f;

    void Start() override;
    void LIghtningFunction();

    static void reflect(kb::ClassBuilder<TrafficSignalController>& c);

private:
    kb::Routine YellowLight();
    kb::Routine TrafficSingal(float mfTime);
};
