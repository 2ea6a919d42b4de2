// The HUD's bus switches: horn (H), headlights (L), left and right indicators (Q, E), hazards
// (X), the doors (F) and kneeling (K), as on-screen buttons with those keys. They work the current bus's lamps (added to the bus
// when it has none) and its horn; the HUD's lamp icons follow the lamps, each with its own shape
// and place, so none depends on colour alone.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class AudioSource;
class BusLamps;
class Image;
}  // namespace kb

class Buscontrols : public kb::Component {
public:
    kb::Ref<kb::AudioSource> Hornsound;   // used when the bus has no horn of its own
    kb::Ref<kb::AudioSource> Ticksound;   // the indicators' tick, handed to the bus's lamps
    kb::Ref<kb::Image> Lefticon;
    kb::Ref<kb::Image> Righticon;
    kb::Ref<kb::Image> Headlighticon;
    kb::Ref<kb::Image> Hazardicon;
    kb::Ref<kb::Image> Doorsicon;
    kb::Ref<kb::Image> Kneelicon;

    int Horns = 0;                        // read-out: horn presses this run

    void LateUpdate() override;

    void Horn();
    void Headlights();
    void Leftindicator();
    void Rightindicator();
    void Hazards();
    void Doors();
    void Kneel();

    static void reflect(kb::ClassBuilder<Buscontrols>& c);

private:
    kb::BusLamps* lamps();
};
