// A junction's three-state light. It cycles on its own delayed calls and shows its state by
// switching exactly one of three trigger volumes on; the bus and the AI traffic read the light
// only through those volumes' tags ("Redsignal", "Greensignal", "Orangesignal").
#pragma once

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/reflect/Reflect.h"

namespace kb {
class Collider;
class Light;
}  // namespace kb

class CheckSignal : public kb::Component {
public:
    KB_MEMBER_ENUM_CLASS(CheckSignal, Signalenum, Red = 0, Green = 1, Orange = 2)

    Signalenum Trafficsignal = Signalenum::Red;  // the first state in scene data, then the current one
    kb::Ref<kb::Collider> Redsignal;
    kb::Ref<kb::Collider> Greensignal;
    kb::Ref<kb::Collider> Orangesignal;
    kb::Ref<kb::Light> Redlight;
    kb::Ref<kb::Light> Greenlight;
    kb::Ref<kb::Light> Orangelight;
    kb::Ref<kb::GameObject> Defaultgreen;
    kb::Ref<kb::GameObject> Defaultred;
    kb::Ref<kb::GameObject> Defaultorange;
    kb::Ref<kb::GameObject> Greenlightsingal;
    kb::Ref<kb::GameObject> Redlightsignal;
    kb::Ref<kb::GameObject> Orangelightsignal;

    static constexpr float kGreenSeconds = 40;
    static constexpr float kRedSeconds = 20;
    static constexpr float kOrangeSeconds = 10;

    void Start() override;

    static void reflect(kb::ClassBuilder<CheckSignal>& c);

private:
    void CheckGreensignalnow();
    void CheckRedsignalnow();
    void CheckOrangesignalnow();
    void enter(Signalenum state);
};

