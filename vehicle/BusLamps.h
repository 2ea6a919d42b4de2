// The bus's lamps: headlights, brake lamps lit while braking, left and right indicators and the
// hazard lights blinking together at 1.5 Hz with a tick on each flash. Lamps are the MeshRenderers
// of the bus model's lamp nodes ("lamp_head", "lamp_brake", "lamp_indicator_L/R"), found below the
// bus when it starts; a lit lamp glows in its colour through `emission`. The headlights' beams
// are the Lights on objects named "Headbeam" below the bus, on while the headlights are.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/reflect/Reflect.h"

namespace kb {

class AudioSource;
class BusController;
class Light;
class MeshRenderer;

class BusLamps : public Component {
public:
    Ref<AudioSource> tick;         // optional: the indicator relay's click
    float blinkHz = 1.5f;
    Color headColor{1, 0.95f, 0.8f, 1};
    Color brakeColor{1, 0.1f, 0.05f, 1};
    Color indicatorColor{1, 0.6f, 0, 1};

    // State (scripts and the HUD read it).
    bool headlights = false;
    bool leftIndicator = false;
    bool rightIndicator = false;
    bool hazards = false;
    bool blinkOn = false;          // the indicators' flash phase
    bool braking = false;

    void toggleHeadlights() { headlights = !headlights; }
    // An indicator switches the other off, as a stalk does.
    void toggleLeft() {
        leftIndicator = !leftIndicator;
        if (leftIndicator) rightIndicator = false;
    }
    void toggleRight() {
        rightIndicator = !rightIndicator;
        if (rightIndicator) leftIndicator = false;
    }
    void toggleHazards() { hazards = !hazards; }
    bool leftLit() const { return blinkOn && (leftIndicator || hazards); }
    bool rightLit() const { return blinkOn && (rightIndicator || hazards); }
    int lampCount() const;

    void Start() override;
    void Update() override;

    static void reflect(ClassBuilder<BusLamps>& c);

private:
    void findLamps();
    std::vector<MeshRenderer*> head_, brake_, left_, right_;
    std::vector<Light*> beams_;
    BusController* bus_ = nullptr;
    float phase_ = 0;
};

}  // namespace kb
