// Puts the template game into a state while its panel is shown, so the panel's buttons, which
// pass their names to the HUD's dispatcher, find the state their rows ask for (the HUD itself
// only ever sets None and GamePlay).
#pragma once

#include "engine/core/Component.h"
#include "engine/reflect/Reflect.h"
#include "template/StaticVAriables.h"

class StatePanel : public kb::Component {
public:
    eGAME_STATE State = eGAME_STATE::None;

    void OnEnable() override;

    static void reflect(kb::ClassBuilder<StatePanel>& c);
};
