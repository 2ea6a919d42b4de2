// Skipping the boarding view: one second into boarding a "SKIP" button shows (Return presses it);
// it takes the camera back to the bus and lifts the letterbox. Boarding itself runs on with its own
// timings: the bus stays held and the controls stay off until the passengers are seated.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

class BoardingSkip : public kb::Component {
public:
    kb::Ref<kb::GameObject> Skipbutton;
    float Skipafter = 1.0f;             // seconds of boarding before it can be skipped

    float Boardingtime = 0;             // read-out: seconds the current boarding has run

    void Update() override;
    void Skipboardingview();

    static void reflect(kb::ClassBuilder<BoardingSkip>& c);
};
