// Feedback on a hit: a red flash over the screen that fades in a third of a second, a jolt of the
// camera, a thud, and
// the health bar's colour going from green through amber to red as the health runs down.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Image;
class AudioSource;
}

class HitFeedback : public kb::Component {
public:
    kb::Ref<kb::Image> Flash;           // full-screen, not a raycast target
    kb::Ref<kb::Image> Healthbar;
    kb::Ref<kb::AudioSource> Hitsound;
    float Flashseconds = 0.35f;
    float Flashalpha = 0.45f;
    float Shakeseconds = 0.3f;          // the chase camera's jolt
    float Shakemetres = 0.25f;

    int Hits = 0;                       // read-out: hits seen this run

    void Start() override;
    void Update() override;

    static void reflect(kb::ClassBuilder<HitFeedback>& c);

private:
    int lastHealth_ = -1;
    float flashLeft_ = 0;
};
